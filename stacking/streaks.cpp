// The streak scan and its instrumental broadening.
#include "stacking/streaks.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/tch_widths.h"
#include "halvane/base/units.h"
#include "stacking/form_factors.h"
#include "stacking/intensity.h"
#include "stacking/layer_geometry.h"
#include "stacking/peak_profiles.h"
#include "stacking/quadrature.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// Flags by point number, so entry 0 is unused. They belong to the process and not to the model: a
// scan of another model replaces them, and CALC_STREAK reads them right after its own scan.
std::vector<char> beyond(MAX_SPEC + 1, 0);

void Say(std::string_view line) { io::Write_Formatted(io::Console_Out, "(a)", {line}); }

void Error_At(double l) { io::Write_Formatted(io::Console_Out, "(a,f10.5)", {" => ERROR encountered in streak integration at l = ", l}); }

// The points of streak s in the table: up to the next streak's first point, the last streak
// up to and including the last entry.
long long Table_Points(int s, const Stacking_Model& m)
{
    // Widened before the subtraction, so that extreme table entries cannot overflow an int. With
    // two streaks and streak_start 1, 101, 150, streak 1 has 100 points and streak 2 has 150 - 101
    // + 1 = 50.
    const long long d = static_cast<long long>(m.streak_start(s + 1)) - m.streak_start(s);
    return s < m.n_streaks ? d : d + 1;
}

// Tests only that the arrays are allocated and long enough, not what they hold; SCAN_STREAKS
// checks the entries streak by streak.
bool Table_Fits(const Stacking_Model& m)
{
    const auto fits = [&](const auto& a) { return a.allocated() && a.lower(1) <= 1 && a.upper(1) >= m.n_streaks; };
    return m.n_streaks >= 0 && fits(m.streak_h) && fits(m.streak_k) && fits(m.streak_l0) && fits(m.streak_l1) &&
           fits(m.streak_dl) && m.streak_start.allocated() && m.streak_start.lower(1) <= 1 &&
           m.streak_start.upper(1) >= m.n_streaks + 1;
}

}  // namespace

bool Streak_Point_Beyond(int p) { return p >= 1 && p <= MAX_SPEC && beyond[p] != 0; }

// Each streak is checked and then integrated before the next is looked at, so a stop leaves the
// points written so far in spectrum and the later ones at their former values.
void SCAN_STREAKS(Integrator FN, bool& ok, Stacking_Model& m)
{
    std::fill(beyond.begin(), beyond.end(), 0);
    if (m.n_streaks > 0 && !Table_Fits(m)) {
        Say(" => ERROR: the streak table does not hold every streak");
        ok = false;
        return;
    }
    // Q2 is (2 sin(theta) / lambda1)^2, which has its largest value where sin(theta) is 1.
    const double q2_max = std::pow(2.0 / m.lambda1, 2);
    for (int s = 1; s <= m.n_streaks; ++s) {
        const int h = m.streak_h(s), k = m.streak_k(s);
        const double l0 = m.streak_l0(s), l1 = m.streak_l1(s);
        double dl = m.streak_dl(s);
        if (l0 == l1) {
            Say(" => Illegal input: l0 equals l1");
            Error_At(l0);
            return;
        }
        if (dl != 0.0) {
            if (l1 > l0 && dl < 0.0) {
                Say(" => l1 is greater than l0. +ve dl assumed");
                dl = -dl;
            } else if (l1 < l0 && dl > 0.0) {
                Say(" => l0 is greater than l1. -ve dl assumed");
                dl = -dl;
            }
        } else {
            Say(" => Illegal zero value of dl entered");
            // The quotient takes its sign from the range, so it needs no correction. For l from 0
            // to 1 it gives 0.002 and 501 points, which streak_start must already provide for.
            dl = (l1 - l0) / 500.0;
            io::Write_Formatted(io::Console_Out, "(a,f10.5,a)", {" => A value of ", dl, " is assumed"});
        }
        // A product of the ends that is zero or negative means that the range touches or crosses l
        // = 0.
        const bool skip_origin = h == 0 && k == 0 && l0 * l1 <= 0.0 && m.rad_type == ELECTRON;
        if (skip_origin) {
            Say(" => Cannot scan the origin with electron radiation");
            Say(" => Origin will be skipped.");
        }
        for (const double lq : {l0, l1})
            if (Q2_Of(h, k, lq, m) > q2_max)
                io::Write_Formatted(io::Console_Out, "(1x,2i3,f10.5,a)", {h, k, lq, " exceeds 180 degree scattering angle!"});
        // Both ends count: l from 0 to 1 by 0.1 gives 11 points. Rounding absorbs the error of the
        // division and of the float ends, and the value stays a double until its range is known to
        // fit an integer.
        const double steps = std::round((l1 - l0) / dl + 1.0);
        const int first = m.streak_start(s);
        if (!(steps >= 1.0 && steps <= MAX_SPEC) || static_cast<long long>(steps) != Table_Points(s, m) || first < 1 ||
            first - 1 + steps > MAX_SPEC) {
            const int count = static_cast<int>(std::clamp(steps, -1e9, 1e9));
            const int table = static_cast<int>(std::clamp<long long>(Table_Points(s, m), -999999, 9999999));
            io::Write_Formatted(io::Console_Out, "(a,i4,a,i7,a,i7)",
                                {" => ERROR: streak", s, " has", count, " points, its table entries", table});
            ok = false;
            return;
        }
        const int N = static_cast<int>(steps);
        // Both depend on h and k alone, which are fixed along the rod, so they run once per streak
        // and ahead of its points.
        SET_ATOM_PHASES(h, k, m);
        SET_HK_MATRIX(h, k, m);
        for (int j = 1; j <= N; ++j) {
            // Computed from the index, so rounding does not build up along the streak. Point j
            // covers l to l + dl; the last one therefore starts at l1.
            const double l = l0 + (j - 1) * dl;
            const int p = first + j - 1;
            // A descending scan has a negative dl; the integrator still gets its limits in
            // ascending order.
            const double lo = std::min(l, l + dl), hi = std::max(l, l + dl);
            const double Q2 = Q2_Of(h, k, l + dl / 2.0, m);
            // The middle of the step decides. Past this limit the asin below would get an argument
            // above 1, and the flag keeps the placeholder angle of 180 degrees out of the
            // broadening.
            if (Q2 > q2_max) {
                m.spectrum(p) = 0.0;
                m.streak_2theta(p) = 180.0f;
                beyond[p] = 1;
                continue;
            }
            // The step that holds the origin has no electron form factor.
            double x = 0.0;
            // Both comparisons include zero, so steps of 0.1 that meet at the origin, -0.1 to 0
            // and 0 to 0.1, both keep intensity 0. They still get their 2 theta.
            if (!(skip_origin && lo <= 0.0 && hi >= 0.0)) {
                x = FN(h, k, lo, hi, ok, m);
                if (!ok) {
                    Error_At(l);
                    return;
                }
            }
            const double theta = std::asin(m.lambda1 / 2.0 * std::sqrt(Q2));
            // Polarisation of X-rays: the factor is 1 at 2 theta = 0 and 1/2 at 90 degrees.
            if (m.rad_type == X_RAY) {
                const double c = std::cos(2.0 * theta);
                x *= (1.0 + c * c) / 2.0;
            }
            m.spectrum(p) = x;
            m.streak_2theta(p) = static_cast<float>(2.0 * theta * RAD2DEG);
        }
    }
}

void CALC_STREAK(std::string_view, std::string_view, bool& ok, Stacking_Model& m)
{
    io::Write_Record(io::Console_Out, "");
    SCAN_STREAKS(m.streak_adapt == 1 ? Integrator(AGLQ16) : Integrator(GLQ16), ok, m);
    if (m.unbroaden) {
        for (int i = 1; i <= MAX_SPEC; ++i) m.broadened_spectrum(i) = m.spectrum(i);
        return;
    }
    // The broadening adds into broadened_spectrum, so every point it may reach is cleared first,
    // up to the larger of n_spec_points and the last streak point. This happens even when there is
    // no streak to spread.
    int last = std::min(std::max(m.n_spec_points, 0), MAX_SPEC);
    if (m.n_streaks > 0 && Table_Fits(m)) last = std::max(last, std::min(m.streak_start(m.n_streaks + 1), MAX_SPEC));
    for (int i = 1; i <= last; ++i) m.broadened_spectrum(i) = 0.0;
    if (m.n_streaks <= 0 || !Table_Fits(m)) return;
    // Gs is added to a squared width and so carries RAD2DEG twice, Ls to a plain width and carries
    // it once. Both are finite only for non-zero pv_dg and pv_dl.
    const float Gs = static_cast<float>(2.772588722239781 * m.lambda1 * m.lambda1 * RAD2DEG * RAD2DEG / (PI * m.pv_dg * m.pv_dg));
    const float Ls = static_cast<float>(2.0 * m.lambda1 * RAD2DEG / (PI * m.pv_dl));
    for (int s = 1; s <= m.n_streaks; ++s) {
        // The scan can return before it has checked every streak, so the limits are held inside
        // the tables again here.
        const int a = std::max(m.streak_start(s), 1);
        const int b = static_cast<int>(std::min<long long>(m.streak_start(s) + Table_Points(s, m) - 1, MAX_SPEC));
        for (int k = a; k <= b; ++k) {
            if (beyond[k]) continue;
            const float th = static_cast<float>(m.streak_2theta(k) * 0.5 * DEG2RAD);
            const float c = std::cos(th), t = std::tan(th);
            // The widths are those at the source point k and serve for all points p it is spread
            // over. The work grows with the square of the streak's length.
            m.streak_hg = static_cast<float>(std::sqrt((m.pv_u * t + m.pv_v) * t + Gs / (c * c) + m.pv_w));
            m.streak_hl = m.pv_x * t + Ls / c;
            halvane::profiles::TCH_FWHM_Eta(m.streak_hg, m.streak_hl, m.streak_h_eta[0], m.streak_h_eta[1]);
            const double source = m.spectrum(k);
            for (int p = a; p <= b; ++p) {
                if (beyond[p]) continue;
                const float v = PV_Profile_Value(m.streak_2theta(p) - m.streak_2theta(k), m.streak_h_eta.data());
                m.broadened_spectrum(p) += static_cast<double>(v) * source;
            }
        }
    }
}

}  // namespace bremtok::stacking
