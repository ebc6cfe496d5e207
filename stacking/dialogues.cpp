// The sharp-rod test and the two console dialogues.
#include "stacking/dialogues.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/quadrature.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

void Say(std::string_view line) { io::Write_Formatted(io::Console_Out, "(1x,a)", {line}); }
void Raw(std::string_view line) { io::Write_Formatted(io::Console_Out, "(a)", {line}); }

double Theta_Of(double Q2, const Stacking_Model& m)
{
    // Bragg's law with Q2 as 1/d^2: sin(theta) = lambda/2 * sqrt(Q2). For lambda1 = 1.5 and Q2 =
    // 0.25 the sine is 0.375 and theta about 22 degrees. The clamps keep rounding just outside 0
    // to 1 from giving NaN.
    return std::asin(std::min(1.0, m.lambda1 / 2.0 * std::sqrt(std::max(Q2, 0.0))));
}

// One answer line of the dialogue: 0, Iostat_End, or a positive status for an unreadable one.
enum class Read { Ok, Bad, End };

template <class... T>
Read Read_Answer(int unit, T&... items)
{
    const int status = io::Read_List(unit, {items...});
    return status == 0 ? Read::Ok : status == io::Iostat_End ? Read::End : Read::Bad;
}

}  // namespace

bool SHARP_ROD_TEST(int h, int k, double dl, const Stacking_Model& m)
{
    bool ok = true;
    double l = 0.0, I0 = 0.0;
    for (;;) {
        I0 = PNTINT(h, k, l, ok, m);
        if (!ok) return false;
        // The first l whose intensity reaches 1e-4 becomes the reference; anything weaker counts
        // as dark.
        if (I0 >= 1e-4) break;
        l += dl;
        const double s = m.lambda1 / 2.0 * std::sqrt(Q2_Of(h, k, l, m));
        // An angle past 90 degrees ends the search dark; so does a step of 0, which never gets there.
        if (!(s < 1.0) || !(dl != 0.0)) return false;
    }
    const double theta = Theta_Of(Q2_Of(h, k, l, m), m);
    // The step is shortened where a full d_theta would carry the angle past half of th2_max.
    const double d = std::min(m.d_theta, m.th2_max / 2.0 - theta);
    const double q = 2.0 * std::sin(theta + d) / m.lambda1;
    // The square of l at the shifted angle: q * q is 1/d^2 there, and removing the part due to h
    // and k leaves c0 * l^2.
    const double lr = (q * q - m.a0 * h * h - m.b0 * k * k - m.d0 * h * k) / m.c0;
    const double l1 = l + 0.01 * std::sqrt(std::max(lr, 0.0));
    const double I1 = PNTINT(h, k, l1, ok, m);
    if (!ok) return false;
    // With I0 = 1, a neighbour of 0.4 makes the spot sharp, while exactly 0.5 does not.
    return 2.0 * I1 < I0;
}

bool POINT(const Stacking_Model& m)
{
    const int unit = m.control_unit;
    // Turns true only once an intensity has been computed. From then on the end of the input, or
    // an answer other than yes, is a normal finish.
    bool ok = false;
    for (;;) {
        io::Write_Record(io::Console_Out, "");
        int h = 0, k = 0;
        double l = 0.0, Q2 = 0.0;
        for (;;) {
            Say("Enter h, k, l : ");
            const Read r = Read_Answer(unit, h, k, l);
            if (r == Read::End) return ok;
            if (r == Read::Bad) continue;
            Q2 = Q2_Of(h, k, l, m);
            if (Q2 < 0.0) {
                io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"ERROR: In POINT(), 1/d**2 = ", Q2});
                return false;
            }
            // 4 / lambda1^2 is where sin(theta) reaches 1; for lambda1 = 1.5 that is Q2 of about
            // 1.78.
            if (Q2 > 4.0 / (m.lambda1 * m.lambda1)) {
                io::Write_Formatted(io::Console_Out, "(1x,2i3,g12.5,a)", {h, k, l, " exceeds 180 degree scattering angle!"});
                Raw(" Re-enter. . . ");
                continue;
            }
            if (h == 0 && k == 0 && m.rad_type == ELECTRON && Q2 <= 0.0001) {
                Raw(" Cannot integrate across the origin for electron radiation");
                Raw(" Re-enter. . .");
                continue;
            }
            break;
        }
        Complex f[MAX_L], s[MAX_L];
        // These two calls depend on the rod (h, k) alone; l first enters with the form factors.
        SET_ATOM_PHASES(h, k, m);
        SET_HK_MATRIX(h, k, m);
        CALC_FORM_FACTORS(f, Q2, l, m);
        double I = 0.0;
        if (m.recursive_stacking) {
            I = INTENS(f, h, k, l, ok, m);
            if (ok) {
                SET_HKL_MATRIX(h, k, l, m);
                if (m.infinite_stacking) {
                    // GET_S gets the negated form factors in s, and the same array is printed
                    // below as the average wavefunctions. Both solvers come after SET_HKL_MATRIX,
                    // which is given the l of this point.
                    for (int i = 0; i < m.n_layers; ++i) s[i] = -f[i];
                    ok = GET_S(f, s, h, k, l, m);
                } else {
                    ok = GET_S2(f, s, h, k, l, m);
                }
            }
        } else {
            I = INTEN2(f, h, k, l, ok, m);
        }
        if (!ok) return false;
        const double theta = Theta_Of(Q2, m);
        if (m.rad_type == X_RAY) {
            const double c = std::cos(2.0 * theta);
            // Polarisation factor of an unpolarised X-ray beam: 1 at 2 theta = 0 and 0.5 at 90
            // degrees. Other radiations keep the bare intensity.
            I *= (1.0 + c * c) / 2.0;
        }
        io::Write_Formatted(io::Console_Out, "(1x,a,g12.5,a)", {"2theta = ", 2.0 * theta * RAD2DEG, " degrees"});
        // The spacing is left out at Q2 = 0, where it would be infinite.
        if (Q2 > 0.0) io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"d = ", 1.0 / std::sqrt(Q2)});
        if (Q2 >= 0.0) io::Write_Formatted(io::Console_Out, "(1x,a,g12.5)", {"1/d = ", std::sqrt(Q2)});
        io::Write_Record(io::Console_Out, "");
        Raw(" Layer scattering factors");
        for (int u = 1; u <= m.n_unique_layers; ++u) {
            // The first layer type of fundamental layer u carries its form factor.
            Complex fu{};
            for (int i = 1; i <= m.n_layers; ++i)
                if (m.fund_layer(i) == u) {
                    fu = f[i - 1];
                    break;
                }
            io::Write_Formatted(io::Console_Out, "(1x,a,i2,a,g14.7,a,g14.7,a)", {"f(", u, ") = (", fu.real(), ",", fu.imag(), ")"});
        }
        io::Write_Record(io::Console_Out, "");
        if (m.recursive_stacking) {
            Raw(" Average scattered wavefunctions");
            for (int i = 1; i <= m.n_layers; ++i)
                io::Write_Formatted(io::Console_Out, "(1x,a,i2,a,g14.7,a,g14.7,a)", {"psi(", i, ") = (", s[i - 1].real(), ",", s[i - 1].imag(), ")"});
            // The crystal wavefunction belongs to an explicit sequence; none is summed here.
            io::Write_Formatted(io::Console_Out, "(1x,a,a,g14.7,a,g14.7,a)", {"Crystal wavefunction", " psi = (", 0.0, ",", 0.0, ")"});
        }
        io::Write_Record(io::Console_Out, "");
        io::Write_Formatted(io::Console_Out, "(1x,a,2i3,g12.5,a,g14.7)", {"Intensity at ", h, k, l, " = ", I});
        Raw("Another point? (y/n)");
        std::string answer;
        if (io::Read_Record(unit, answer) != 0) return ok;
        // Only the first character counts, so an answer with a leading blank ends the dialogue.
        if (answer.empty() || (answer[0] != 'y' && answer[0] != 'Y')) return ok;
    }
}

// Asks until an interval is acceptable, folds it onto l >= 0, then sums FN over slices of equal
// angle, weighting each slice for polarisation when the radiation is X-ray. ok is only ever set to
// false here, so the caller must pass it in true.
void INTEGRATE_INTERVAL(Integrator FN, bool& ok, const Stacking_Model& m)
{
    const int unit = m.control_unit;
    const double q2_max = std::pow(2.0 / m.lambda1, 2);
    int h = 0, k = 0;
    double l0 = 0.0, l1 = 0.0;
    for (;;) {
        Say("Enter h, k, l0, l1: ");
        const Read r = Read_Answer(unit, h, k, l0, l1);
        if (r == Read::End) {
            ok = false;
            return;
        }
        if (r == Read::Bad) continue;
        if (l1 == l0) {
            Say("Illegal input: l1 equals l0");
            continue;
        }
        // A product of 0 is refused as well, so for electrons an interval on the (0, 0) rod may
        // not even start or end at the origin.
        if (h == 0 && k == 0 && m.rad_type == ELECTRON && l0 * l1 <= 0.0) {
            Say("Cannot integrate across the origin for electron radiation");
            Say("Re-enter. . . ");
            continue;
        }
        // 1/d^2 grows with the size of l along a rod, so testing the two ends covers every l
        // between them.
        const bool over0 = Q2_Of(h, k, l0, m) > q2_max, over1 = Q2_Of(h, k, l1, m) > q2_max;
        if (over0 || over1) {
            if (over0) io::Write_Formatted(io::Console_Out, "(1x,2i3,g12.5,a)", {h, k, l0, " exceeds 180 degree scattering angle!"});
            if (over1) io::Write_Formatted(io::Console_Out, "(1x,2i3,g12.5,a)", {h, k, l1, " exceeds 180 degree scattering angle!"});
            continue;
        }
        break;
    }
    // Friedel mates keep every integrated l non-negative; bounds of either order are folded alike.
    const double lo = std::min(l0, l1), hi = std::max(l0, l1);
    struct Pass {
        int h, k;
        double lower, upper;
    };
    Pass passes[2];
    int n_passes = 1;
    // An interval from -0.5 to 1.5 becomes (-h, -k) from 0 to 0.5 and (h, k) from 0 to 1.5. One
    // from -2 to -1 becomes (-h, -k) from 1 to 2, with the bounds exchanged so that lower stays
    // below upper.
    if (hi <= 0.0) {
        passes[0] = {-h, -k, -hi, -lo};
    } else if (lo < 0.0) {
        passes[0] = {-h, -k, 0.0, -lo};
        passes[1] = {h, k, 0.0, hi};
        n_passes = 2;
    } else {
        passes[0] = {h, k, lo, hi};
    }
    // Slices are 0.001 degrees of theta wide, so their width in l varies along the rod.
    const double dtheta = 0.001 * DEG2RAD;
    double total = 0.0;
    for (int p = 0; p < n_passes; ++p) {
        const Pass& ps = passes[p];
        // Done once per pass, since the second pass runs along the opposite rod and needs its own
        // preparation.
        SET_ATOM_PHASES(ps.h, ps.k, m);
        SET_HK_MATRIX(ps.h, ps.k, m);
        const double th_lo = Theta_Of(Q2_Of(ps.h, ps.k, ps.lower, m), m);
        const double th_up = Theta_Of(Q2_Of(ps.h, ps.k, ps.upper, m), m);
        // Counts the last partial slice too. A span of 0.0023 degrees gives 3.3, rounded to 3: two
        // full slices and one of 0.0003. A span of 0.0027 gives 3.7, rounded to 4, and the fourth
        // slice is dropped by the width test in the loop.
        const double steps = std::round((th_up - 1e-14 - th_lo) / dtheta + 1.0);
        const long n = static_cast<long>(std::clamp(steps, 0.0, 1e6));
        const double hk = Q2_Of(ps.h, ps.k, 0.0, m);
        double la = ps.lower;
        for (long i = 0; i < n; ++i) {
            const double tha = th_lo + i * dtheta;
            const double w = std::min(dtheta, th_up - tha);
            // A rounded-up count gives no step past the upper bound.
            if (w <= 0.0) break;
            const double thb = tha + w;
            const double sb = std::sin(thb);
            // Turns the end angle of the slice back into l, using 1/d^2 = (2 sin(theta) /
            // lambda)^2 less the share of h and k. The floor of 0 catches a small negative
            // difference near l = 0.
            double lb = std::sqrt(std::max((q2_max * sb * sb - hk) / m.c0, 0.0));
            if (i == n - 1 || thb >= th_up) lb = std::max(lb, la);
            double x = FN(ps.h, ps.k, la, std::max(lb, la), ok, m);
            if (!ok) return;
            if (m.rad_type == X_RAY) {
                // The factor is taken at the middle of the slice and treated as constant over it.
                const double c = std::cos(2.0 * (tha + w / 2.0));
                x *= (1.0 + c * c) / 2.0;
            }
            total += x;
            // The next slice starts exactly where this one ended, so the slices leave no gap and
            // never overlap.
            la = std::max(lb, la);
        }
    }
    io::Write_Formatted(io::Console_Out, "(1x,a,g15.8)", {"Integrated intensity = ", total});
}

void INTERVAL_DIALOGUE(bool& ok, const Stacking_Model& m)
{
    const int unit = m.control_unit;
    bool done = false;
    for (;;) {
        int choice = 0;
        Read r;
        do {
            io::Write_Record(io::Console_Out, "");
            Say("INTEGRATING INTENSITY IN AN INTERVAL ALONG l. . .");
            Say("Enter 1 for adaptive quadrature.");
            r = Read_Answer(unit, choice);
            if (r == Read::End) {
                // With no interval finished there is no result to report, so the end of the input
                // counts as a failure; after one it is a normal exit.
                if (!done) ok = false;
                return;
            }
        } while (r == Read::Bad);
        // Any number other than 1 selects GLQ16, without a message.
        INTEGRATE_INTERVAL(choice == 1 ? Integrator(AGLQ16) : Integrator(GLQ16), ok, m);
        if (!ok) return;
        done = true;
        int again = 1;
        do {
            Say("Enter 1 to integrate another interval.");
            // Set back before each attempt, so that nothing from an unreadable line carries over.
            again = 1;
            r = Read_Answer(unit, again);
            if (r == Read::End) return;
        } while (r == Read::Bad);
        if (again != 1) return;
    }
}

}  // namespace bremtok::stacking
