// The diffraction symmetry tests, the symmetry search and check, and the integration wedge.
#include "stacking/diffraction_symmetry.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"

namespace bremtok::stacking {

namespace io = halvane::io;
namespace text = halvane::text;

namespace {

constexpr double RAN_MODULUS = 4000000.0;
constexpr double RAN_SEED = 1618033.0;
// The reciprocal of RAN_MODULUS, which brings the table values into 0 to 1.
constexpr double RAN_SCALE = 2.5e-7;

// The generator state belongs to the whole process, not to a model: whoever passes a negative seed
// restarts the sequence for all callers.
double ran_table[56];  // 1-based
int ran_next = 0;
int ran_next_p = 0;
bool ran_ready = false;

// Draws for one point before a test gives up: with l_bound 0 no |l| above 0.01 ever comes.
constexpr int MAX_DRAWS = 10000;

void Say(std::string_view line) { io::Write_Formatted(io::Console_Out, "(1x,a)", {line}); }

std::string Symbol(const Stacking_Model& m) { return m.point_group.substr(0, text::Len_Trim(m.point_group)); }

void Set_Symbol(Stacking_Model& m, std::string_view symbol) { text::Assign(m.point_group, symbol); }

// The tolerance is relative to the angle. At 90 degrees, 1e-6 allows 0.00009 degrees, and the 5e-4
// used by TST_MIR allows 0.045.
bool Gamma_Is(const Stacking_Model& m, double angle, double rel) { return std::fabs(m.cell_gamma - angle) < angle * rel; }
bool Is_90(const Stacking_Model& m, double rel = 1e-6) { return Gamma_Is(m, PI / 2.0, rel); }
bool Is_120(const Stacking_Model& m, double rel = 1e-6) { return Gamma_Is(m, 2.0 * PI / 3.0, rel); }
// Half the sum is the mean edge, so the two edges may differ by one millionth of it.
bool A_Equals_B(const Stacking_Model& m) { return std::fabs(m.cell_a - m.cell_b) <= (m.cell_a + m.cell_b) * 5e-7; }

void At_Line(int h, int k, double l)
{
    io::Write_Formatted(io::Console_Out, "(1x,a,i3,a,i3,a,f7.2)", {"   at h,k,l = ", h, ",", k, ",", l});
}

// The random points of one test: h, k and l in the sampling bounds, within max_angle.
struct Point {
    int h = 0, k = 0;
    double l = 0.0;
};

enum class Draw_Rule { Any, Rot_Nonzero_L, Rot_Any_L, Mirror_K, Mirror_H, Mirror_HK };

// Holds references, so the seed runs on from one trial to the next and the bounds and wavelength
// are those of the model at the time of the draw.
struct Sampler {
    Stacking_Model& m;
    int& seed;
    int draws = 0;

    bool Next(double& r)
    {
        // Counts single random numbers, not points; Draw starts the count afresh for each point.
        if (++draws > MAX_DRAWS) return false;
        r = RAN_UNIFORM(seed);
        return true;
    }
    bool H(int& h)
    {
        double r = 0.0;
        if (!Next(r)) return false;
        // The random number is below 1, so truncation gives 0 to h_bound with equal chances. For
        // h_bound = 2, 0.3 gives 0 and 0.7 gives 2.
        h = static_cast<int>((m.h_bound + 1) * r);
        return true;
    }
    bool K(int& k)
    {
        double r = 0.0;
        if (!Next(r)) return false;
        k = static_cast<int>((m.k_bound + 1) * r);
        return true;
    }
    bool L(double& l, bool away_from_zero)
    {
        do {
            double r = 0.0;
            if (!Next(r)) return false;
            l = m.l_bound * r;
        } while (away_from_zero && std::fabs(l) <= 0.01);
        return true;
    }

    // False when the bound on draws is reached.
    bool Draw(Draw_Rule rule, Point& p)
    {
        draws = 0;
        for (;;) {
            switch (rule) {
            case Draw_Rule::Any:
                if (!H(p.h) || !K(p.k) || !L(p.l, false)) return false;
                break;
            case Draw_Rule::Rot_Nonzero_L:
            case Draw_Rule::Rot_Any_L:
                do {
                    if (!H(p.h) || !K(p.k)) return false;
                } while (p.h == 0 && p.k == 0);
                if (!L(p.l, rule == Draw_Rule::Rot_Nonzero_L)) return false;
                break;
            case Draw_Rule::Mirror_K:
                if (!H(p.h)) return false;
                // With k = 0 the mirror of kind 1 returns the same point, so the comparison would
                // prove nothing.
                do {
                    if (!K(p.k)) return false;
                } while (p.k == 0);
                if (!L(p.l, true)) return false;
                break;
            case Draw_Rule::Mirror_H:
            case Draw_Rule::Mirror_HK:
                if (!K(p.k)) return false;
                do {
                    // The same reason as for k: h = 0 is unchanged by the mirror of kind 2, and h
                    // = k by exchanging the two.
                    if (!H(p.h)) return false;
                } while (rule == Draw_Rule::Mirror_H ? p.h == 0 : p.h == p.k);
                if (!L(p.l, true)) return false;
                break;
            }
            // For a point beyond the reach of the wavelength asin yields NaN, the comparison is
            // false and another point is drawn, just as for one past max_angle.
            if (2.0 * std::asin(m.lambda1 / 2.0 * std::sqrt(Q2_Of(p.h, p.k, p.l, m))) <= m.max_angle) return true;
        }
    }
};

void No_Point(const char* routine)
{
    io::Write_Formatted(io::Console_Out, "(1x,a,a,a,i0,a)",
                        {"=> ", routine, ": no random point inside the sampling bounds in ", MAX_DRAWS, " draws"});
}

// One trial over the related points; false (ok false) when an intensity could not be computed.
bool Trial(const int (*hk)[2], int n, double l, bool& pass, bool& ok, Stacking_Model& m)
{
    double I[4];
    for (int i = 0; i < n; ++i) {
        I[i] = PNTINT(hk[i][0], hk[i][1], l, ok, m);
        if (!ok) return false;
    }
    double A = 0.0;
    for (int i = 0; i < n; ++i) A += I[i];
    A /= n;
    double V = 0.0;
    for (int i = 0; i < n; ++i) V += std::fabs(A - I[i]);
    V /= n;
    double D = m.tiny_intensity;
    // Strong points are compared relative to their mean, weak ones against the fixed
    // tiny_intensity, where a ratio would only measure noise. With tolerance 0.01, intensities 100
    // and 101 have mean 100.5 and deviate by 0.5, under the limit of 1.005, so they pass.
    if (!(A < m.tiny_intensity)) {
        D = m.tolerance * A;
        // Recorded even when the trial goes on to fail, which is why GET_SYM saves the value
        // before a test.
        m.largest_variation = std::max(m.largest_variation, V / A);
    }
    pass = true;
    for (int i = 0; i < n; ++i)
        if (!(std::fabs(A - I[i]) < D)) pass = false;
    return true;
}

void Tolerance_Line(double v, std::string_view lead)
{
    const std::string text = std::string(lead) + "with a tolerance ";
    // A variation of 0.01 prints as one part in 100 and 0.25 as one part in 4.0; the decimal
    // matters only for such coarse ratios.
    if (v > 1e-6 && v <= 0.1)
        io::Write_Formatted(io::Console_Out, "(1x,a,i6)", {text + "of one part in ", static_cast<int>(std::lround(1.0 / v))});
    else if (v > 0.1)
        io::Write_Formatted(io::Console_Out, "(1x,a,f4.1)", {text + "of one part in ", 1.0 / v});
    else
        Say(text + "better than one part in a million.");
}

}  // namespace

// A subtractive generator over a ring of 55 whole numbers: each draw is the difference of two
// entries, modulo RAN_MODULUS, and replaces one of them. A negative seed refills the ring and is
// set to 1, so later calls with the same variable continue the sequence. The same negative seed
// repeats the same points.
double RAN_UNIFORM(int& seed)
{
    if (seed < 0 || !ran_ready) {
        ran_ready = true;
        double mj = std::fmod(RAN_SEED - std::fabs(static_cast<double>(seed)), RAN_MODULUS);
        ran_table[55] = mj;
        double mk = 1.0;
        for (int i = 1; i <= 54; ++i) {
            // 21 and 55 have no common factor, so i from 1 to 54 reaches each of the entries 1 to
            // 54 once and never the unused entry 0.
            const int ii = (21 * i) % 55;
            ran_table[ii] = mk;
            double t = mj - mk;
            if (t < 0.0) t += RAN_MODULUS;
            mj = ran_table[ii];
            mk = t;
        }
        for (int pass = 1; pass <= 4; ++pass)
            for (int i = 1; i <= 55; ++i) {
                // Four mixing passes over the ring, needed because the starting values follow a
                // simple pattern. The partner lies 31 places ahead, wrapping round: entry 1 uses
                // 32 and entry 25 uses 1.
                ran_table[i] -= ran_table[1 + (i + 30) % 55];
                if (ran_table[i] < 0.0) ran_table[i] += RAN_MODULUS;
            }
        ran_next = 0;
        // The two positions keep the distance of 31 for good, since both advance by one and wrap
        // from 55 to 1.
        ran_next_p = 31;
        seed = 1;
    }
    if (++ran_next == 56) ran_next = 1;
    if (++ran_next_p == 56) ran_next_p = 1;
    double mj = ran_table[ran_next] - ran_table[ran_next_p];
    if (mj < 0.0) mj += RAN_MODULUS;
    ran_table[ran_next] = mj;
    return mj * RAN_SCALE;
}

// Compares the intensity at random points with that at their images under an n-fold rotation about
// the l axis. False with ok still true means that the symmetry was not found or could not be
// tested; ok turns false only when an intensity fails.
bool TST_ROT(int n, int& seed, bool& ok, Stacking_Model& m)
{
    if (n != 2 && n != 3 && n != 4) return false;
    if (m.n_sym_trials < 1) return false;
    Sampler sampler{m, seed};
    bool result = true;
    for (int trial = 1; trial <= m.n_sym_trials; ++trial) {
        Point p;
        if (!sampler.Draw(n == 3 ? Draw_Rule::Rot_Any_L : Draw_Rule::Rot_Nonzero_L, p)) {
            No_Point("TST_ROT");
            return false;
        }
        const int h = p.h, k = p.k;
        // The list serves the 4-fold test, and its first two entries the 2-fold one.
        int hk[4][2] = {{h, k}, {-h, -k}, {-k, h}, {k, -h}};
        int count = n == 2 ? 2 : 4;
        if (n == 3) {
            // Images under 120 degrees: (1, 0) goes to (-1, 1) and then to (0, -1).
            hk[1][0] = -h - k;
            hk[1][1] = h;
            hk[2][0] = k;
            hk[2][1] = -h - k;
            count = 3;
        }
        bool pass = false;
        if (!Trial(hk, count, p.l, pass, ok, m)) {
            io::Write_Record(io::Console_Out, " => ERROR in intensity calculation in TST_ROT");
            At_Line(p.h, p.k, p.l);
            return false;
        }
        // The remaining trials still run after a mismatch, so largest_variation covers all the
        // points.
        result = result && pass;
    }
    return result;
}

// Compares points with their mirror images: kind 1 reverses k, kind 2 reverses h and kind 3
// exchanges them. These mirrors are only formulated for cell angles of 90 and 120 degrees; at
// other angles the answer is false without a trial.
bool TST_MIR(int kind, int& seed, bool& ok, Stacking_Model& m)
{
    if (kind < 1 || kind > 3) return false;
    const bool is90 = Is_90(m, 5e-4), is120 = Is_120(m, 5e-4);
    if (!is90 && !is120) return false;
    if (m.n_sym_trials < 1) return false;
    static constexpr Draw_Rule rules[3] = {Draw_Rule::Mirror_K, Draw_Rule::Mirror_H, Draw_Rule::Mirror_HK};
    Sampler sampler{m, seed};
    bool result = true;
    for (int trial = 1; trial <= m.n_sym_trials; ++trial) {
        Point p;
        if (!sampler.Draw(rules[kind - 1], p)) {
            No_Point("TST_MIR");
            return false;
        }
        const int h = p.h, k = p.k;
        int hk[2][2] = {{h, k}, {k, h}};
        if (kind == 1) {
            // In the 120 degree cell the reflected index mixes with the other one: (1, 1) goes to
            // (2, -1) for kind 1 and to (-1, 2) for kind 2, all with the same h^2 + hk + k^2 of 3.
            hk[1][0] = is120 ? h + k : h;
            hk[1][1] = -k;
        } else if (kind == 2) {
            hk[1][0] = -h;
            hk[1][1] = is120 ? h + k : k;
        }
        bool pass = false;
        if (!Trial(hk, 2, p.l, pass, ok, m)) {
            Say("ERROR in intensity calculation in TST_MIR");
            At_Line(p.h, p.k, p.l);
            return false;
        }
        result = result && pass;
    }
    return result;
}

// Tests the 2-fold axis, then the higher axes and the mirrors the cell allows, and sets the symbol
// and returns the code of the group that fits. The tests rely on the sampling bounds, max_angle
// and tiny_intensity, which THRESH sets. On a failed intensity it returns 0 with ok false.
int GET_SYM(bool& ok, Stacking_Model& m)
{
    auto rot_error = [](int n) {
        Say("ERROR in GET_SYM: error returned by TST_ROT");
        io::Write_Formatted(io::Console_Out, "(1x,a,i2,a)", {"      while testing for ", n, "-fold axis."});
        return 0;
    };
    auto mir_error = [](const char* plane) {
        Say("ERROR in GET_SYM: error returned by TST_MIR");
        Say(std::string("   while testing for mirror about the ") + plane + " plane");
        return 0;
    };
    // A failed test leaves the largest variation of the tests that passed.
    auto kept = [&m](bool passed, double saved) {
        if (!passed) m.largest_variation = saved;
        return passed;
    };

    m.largest_variation = 0.0;
    // A negative seed restarts the generator, so repeated searches sample from the same sequence.
    int seed = -1;
    const bool d2 = TST_ROT(2, seed, ok, m);
    if (!ok) return rot_error(2);
    if (!d2) m.largest_variation = 0.0;

    const bool is90 = Is_90(m), is120 = Is_120(m);
    // Any other cell angle rules out the higher axes and vertical mirrors, leaving only the 2-fold
    // axis to decide.
    if (!is90 && !is120) {
        Set_Symbol(m, d2 ? "2/M(1)" : "-1");
        return d2 ? 2 : 1;
    }

    bool d3 = false, d4 = false, d6 = false;
    if (A_Equals_B(m)) {
        if (is120) {
            const double saved = m.largest_variation;
            d3 = kept(TST_ROT(3, seed, ok, m), saved);
            if (!ok) return rot_error(3);
        }
        // A 6-fold axis is never sampled directly; it is the 2-fold and the 3-fold together.
        d6 = d2 && d3;
        if (d2 && is90 && !d3) {
            const double saved = m.largest_variation;
            d4 = kept(TST_ROT(4, seed, ok, m), saved);
            if (!ok) return rot_error(4);
        }
    }
    double saved = m.largest_variation;
    m.h_mirror = kept(TST_MIR(1, seed, ok, m), saved);
    if (!ok) return mir_error("a - c");
    saved = m.largest_variation;
    m.k_mirror = kept(TST_MIR(2, seed, ok, m), saved);
    if (!ok) return mir_error("b - c");
    saved = m.largest_variation;
    m.hk_mirror = kept(TST_MIR(3, seed, ok, m), saved);
    if (!ok) return mir_error("b - c");

    struct Choice {
        int code;
        const char* symbol;
    };
    // A 3-fold crystal may have only the exchange mirror, with both h_mirror and k_mirror false;
    // it still has to be recognised as -3M.
    const bool mirror = m.h_mirror || m.hk_mirror;
    Choice c{2, "2/M(1)"};
    // When only one of the two mirrors holds, the pair is settled before the higher axes are
    // looked at. With a 2-fold axis the mirror is dropped and the axis kept; without one the
    // mirror alone gives code 3.
    if (m.h_mirror != m.k_mirror)
        c = d2 ? Choice{2, "2/M(1)"} : Choice{3, "2/M(2)"};
    else if (d6)
        c = mirror ? Choice{10, "6/MMM"} : Choice{9, "6/M"};
    else if (d4)
        c = mirror ? Choice{8, "4/MMM"} : Choice{7, "4/M"};
    else if (d3)
        c = mirror ? Choice{6, "-3M"} : Choice{5, "-3"};
    else if (!d2)
        c = Choice{1, "-1"};
    else if (mirror && is90)
        c = Choice{4, "MMM"};
    Set_Symbol(m, c.symbol);
    return c.code;
}

// Checks a given group against the cell and then against the computed intensities. A cell that
// cannot have the symmetry starts a new search by GET_SYM. Codes outside 1 to 10, such as 11 for
// axial integration, return at once.
void CHK_SYM(bool& ok, Stacking_Model& m)
{
    const int code = m.sym_group_no;
    if (code < 1 || code > 10) return;

    const bool needs_ab = code >= 5;
    const bool needs_90 = code == 4 || code == 7 || code == 8;
    const bool needs_120 = code == 5 || code == 6 || code == 9 || code == 10;
    const bool ab_fails = needs_ab && !A_Equals_B(m);
    // The angle is only judged when the edges agree, so a single message is printed.
    const bool angle_fails = !ab_fails && ((needs_90 && !Is_90(m)) || (needs_120 && !Is_120(m)));
    if (ab_fails || angle_fails) {
        if (ab_fails) {
            io::Write_Formatted(io::Console_Out, "(1x,a,f7.3,a,f7.3,a)",
                                {"The cell a and b dimensions, ", m.cell_a, " Angstroms by ", m.cell_b, " Angstroms,"});
            Say("   are inconsistent with point group symmetry '" + Symbol(m) + "'");
        } else {
            io::Write_Formatted(io::Console_Out, "(1x,a,f7.3,a)", {"The cell angle of", m.cell_gamma * RAD2DEG, " degrees,"});
            Say(" is inconsistent with point group symmetry '" + Symbol(m) + "'");
        }
        Say("Re-evaluating diffraction symmetry");
        m.symmetry_given = false;
        if (ab_fails) m.largest_variation = 0.0;
        m.sym_group_no = GET_SYM(ok, m);
        if (!ok) {
            Say("ERROR in CHK_SYM");
            return;
        }
        Say("Diffraction point symmetry is found to be '" + Symbol(m) + "'");
        Tolerance_Line(m.tolerance, "  ");
        return;
    }

    int seed = -1;
    // The verdict of the rotation test is not used: only a failed intensity stops the check, and a
    // poor fit shows in the tolerance printed at the end. mir works alike but also stores its
    // verdict, which SET_SYM_WEDGE reads for code 3.
    auto rot = [&](int n) {
        TST_ROT(n, seed, ok, m);
        return ok;
    };
    auto mir = [&](int kind, bool& flag) {
        flag = TST_MIR(kind, seed, ok, m);
        return ok;
    };
    bool done = true;
    // Except for code 1, the tests raise largest_variation from its value on entry, so it has to
    // be 0 beforehand, as Set_Up_Symmetry leaves it.
    switch (code) {
    case 1: m.largest_variation = 0.0; break;
    case 2: done = rot(2); break;
    case 3: done = mir(1, m.h_mirror) && mir(2, m.k_mirror); break;
    case 4: done = rot(2) && mir(1, m.h_mirror) && mir(2, m.k_mirror); break;
    case 5:
    case 6: done = rot(3) && mir(1, m.h_mirror) && mir(3, m.hk_mirror); break;
    case 7: done = rot(4); break;
    // The exchange mirror is tried only when the first mirror fails; otherwise hk_mirror keeps its
    // former value.
    case 8: done = rot(4) && mir(1, m.h_mirror) && (m.h_mirror || mir(3, m.hk_mirror)); break;
    case 9: done = rot(2) && rot(3); break;
    case 10: done = rot(2) && rot(3) && mir(1, m.h_mirror) && (m.h_mirror || mir(3, m.hk_mirror)); break;
    default: break;
    }
    if (!done) {
        Say("ERROR in CHK_SYM");
        return;
    }
    Say("=> The diffraction data fits the point group symmetry '" + Symbol(m) + "'");
    Tolerance_Line(m.largest_variation, "   ");
}

// Finds how many orders lie within max_angle, shortening lambda1 until h and k both reach at least
// 2. With max_angle of 45 degrees, sqrt(a0) = 0.2 and lambda1 = 2, 0.765 / 0.4 gives 1; halving to
// 1 gives 3. The shortened wavelength stays in the model, so the caller must restore it.
void SET_SYM_BOUNDS(Stacking_Model& m)
{
    const double s = 2.0 * std::sin(m.max_angle / 2.0);
    double hb = 0.0, kb = 0.0;
    // A cell too large for two orders at any wavelength would halve for ever.
    for (int halvings = 0;; ++halvings) {
        hb = std::trunc(s / (m.lambda1 * std::sqrt(m.a0)));
        kb = std::trunc(s / (m.lambda1 * std::sqrt(m.b0)));
        if (!(hb < 2.0) && !(kb < 2.0)) break;
        if (halvings == 64) break;
        m.lambda1 /= 2.0;
    }
    // The negated comparison sends NaN and infinity to 10 too, so the conversions to int below are
    // always in range.
    auto capped = [](double x) { return !(x <= 10.0) ? 10.0 : (x < 0.0 ? 0.0 : x); };
    m.h_bound = static_cast<int>(capped(hb));
    m.k_bound = static_cast<int>(capped(kb));
    m.l_bound = capped(std::trunc(s / (std::sqrt(m.c0) * m.lambda1)));
}

void THRESH(bool& ok, Stacking_Model& m)
{
    // Has to come first, since the bounds are computed from max_angle.
    m.max_angle = PI / 4.0;
    SET_SYM_BOUNDS(m);
    int seed = -1;
    Sampler sampler{m, seed};
    double sum = 0.0;
    for (int i = 1; i <= m.n_sym_trials; ++i) {
        Point p;
        if (!sampler.Draw(Draw_Rule::Any, p)) {
            No_Point("THRESH");
            break;
        }
        sum += PNTINT(p.h, p.k, p.l, ok, m);
        if (!ok) {
            Say("ERROR in intensity calculation in THRESH");
            At_Line(p.h, p.k, p.l);
            return;
        }
    }
    // One hundred-thousandth of the mean intensity. A sum of 5000 over 25 trials gives 0.002, and
    // points whose mean is below that are compared absolutely in Trial.
    m.tiny_intensity = m.n_sym_trials > 0 ? sum * 1e-5 / m.n_sym_trials : 0.0;
}

int SET_SYM_WEDGE(Stacking_Model& m)
{
    struct Row {
        double start_h, start_k, end_h, end_k, multiplicity, edge;
        bool skip_end;
    };
    // The wedge angle times the multiplicity makes a full turn: 45 degrees by 8 for code 8, 30 by
    // 12 for code 10. The two edges together count once: either both at half weight, or the start
    // in full with the end skipped.
    static constexpr Row rows[11] = {
        {1, 0, 1, 0, 1, 1, true},    // 1 (and 11)
        {1, 0, -1, 0, 2, 1, true},   // 2
        {1, 0, -1, 0, 2, 0.5, false},  // 3 with the h mirror
        {1, 0, 0, 1, 4, 0.5, false},   // 4
        {1, 0, -1, 1, 3, 1, true},     // 5
        {1, 0, 0, 1, 6, 0.5, false},   // 6
        {1, 0, 0, 1, 4, 1, true},      // 7
        {1, 0, 1, 1, 8, 0.5, false},   // 8
        {1, 0, 0, 1, 6, 1, true},      // 9
        {1, 0, 1, 1, 12, 0.5, false},  // 10
        {0, 1, 0, -1, 2, 0.5, false},  // 3 with the k mirror
    };
    auto set = [&m](const Row& r) {
        m.wedge_start_vec = {r.start_h, r.start_k};
        m.wedge_end_vec = {r.end_h, r.end_k};
        m.wedge_multiplicity = r.multiplicity;
        m.wedge_edge_factor = r.edge;
        m.skip_end_edge = r.skip_end;
    };
    const int code = m.sym_group_no;
    if (code == 1 || code == 11) {
        set(rows[0]);
    } else if (code == 3) {
        // Code 3 needs exactly one vertical mirror to place its half plane, so the flags must be
        // set before this call. With both or neither, the group itself is changed to 1.
        if (m.h_mirror && !m.k_mirror) {
            set(rows[2]);
        } else if (m.k_mirror && !m.h_mirror) {
            set(rows[10]);
        } else {
            io::Write_Record(io::Console_Out, " => Stakrin is confused about vertical mirrors.");
            io::Write_Record(io::Console_Out, " => To be safe, symmetry is being set to -1");
            m.sym_group_no = 1;
            Set_Symbol(m, "-1");
            set(rows[0]);
        }
    } else if (code >= 2 && code <= 10) {
        set(rows[code - 1]);
    }
    return m.sym_group_no;
}

double Azimuth(double h, double k, const Stacking_Model& m)
{
    // Angle of (h, k) from the h axis in the reciprocal plane, with d0 / 2 as the product of the
    // two axes; a common factor is left out of both arguments. With a0 = b0 = d0 = 1, (0, 1) lies
    // at 60 degrees and (1, 1) at 30.
    return std::atan2(k * std::sqrt(m.a0 * m.b0 - m.d0 * m.d0 / 4.0), h * m.a0 + k * m.d0 / 2.0);
}

void Set_Up_Symmetry(bool& ok, Stacking_Model& m)
{
    // The sampling computes intensities: the stacking must be recursive or a sequence of layers,
    // and every atom needs the type of its scattering factor.
    if (!m.recursive_stacking && !((m.explicit_sequence || m.generate_sequence) && Layer_Count(m) >= 1)) {
        io::Write_Record(io::Console_Out, " => ERROR: The stacking is neither recursive nor a sequence of layers");
        ok = false;
        return;
    }
    for (int u = 1; u <= m.n_unique_layers; ++u)
        for (int a = 1; a <= m.n_layer_atoms(u); ++a)
            if (m.atom_type(a, u) < 1 || m.atom_type(a, u) > std::min(m.n_atom_types, MAX_TA)) {
                io::Write_Formatted(io::Console_Out, "(a,i0,a,i0,a)",
                                    {" => ERROR: Atom ", a, " of layer ", u, " has no scattering-factor type"});
                ok = false;
                return;
            }
    m.n_sym_trials = 25;
    m.largest_variation = 0.0;
    // THRESH may halve lambda1 repeatedly while it looks for sampling bounds, so the real
    // wavelength is put back on success and on failure.
    const double lambda = m.lambda1;
    THRESH(ok, m);
    if (!ok) {
        m.lambda1 = lambda;
        return;
    }
    if (m.sym_group_no == 11) io::Write_Record(io::Console_Out, " => Axial integration only selected.");
    m.lambda1 = lambda;
    const int g = m.sym_group_no;
    // SET_SYM_WEDGE may still turn code 3 into 1, but both are in this list, so l_mirror stays
    // right.
    m.l_mirror = !(g == 1 || g == 3 || g == 5 || g == 6 || g == 11);
    SET_SYM_WEDGE(m);
    m.wedge_start = Azimuth(m.wedge_start_vec[0], m.wedge_start_vec[1], m);
    m.wedge_end = Azimuth(m.wedge_end_vec[0], m.wedge_end_vec[1], m);
    // The code is read again because SET_SYM_WEDGE may have changed it to 1. The table gives codes
    // 1 and 11 equal start and end vectors, a wedge of no width, so the full turn is set here.
    if (m.sym_group_no == 1 || m.sym_group_no == 11) {
        m.wedge_start = -PI;
        m.wedge_end = PI;
    }
}

}  // namespace bremtok::stacking
