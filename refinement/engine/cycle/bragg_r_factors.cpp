// Bragg R-factors per phase by the Rietveld partition of the observed pattern.
#include "refinement/engine/cycle/bragg_r_factors.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cw_peak_shape.h"
#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/cycle/energy_pattern.h"
#include "refinement/engine/cycle/profile_function.h"
#include "refinement/engine/cycle/reflection_ordering.h"
#include "refinement/engine/cycle/tof_pattern.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/peak_shapes/pearson_vii.h"

namespace bremtok::engine {

namespace io = halvane::io;

namespace {

constexpr int Listing = 7;
// Used as a length: exp(-a t) falls to 1/4 at t = Ln4 / a, so Ln4 / a can be added to a peak width
// as the reach of an exponential tail of rate a.
constexpr Real Ln4 = 1.3862944f;

// The mixing or Pearson VII exponent of a time-of-flight or energy peak, as the 2theta shape has it.
void Set_Mixing(Integer i, Integer n, Integer p, Integer code, Real P0, Real H)
{
    // Used for abscissa kinds other than 0, with P0 the position before any zero shift. A code
    // without a case leaves ETA_CUR as it was. For code 6 at P0 = 50 the factors are 100 / 50 = 2
    // and 10000 / 2500 = 4, so the exponent is 2 par(15) + par(17) + 4 par(16). An exponent that
    // Set_Pearson_VII rejects is written to the listing before the job stops.
    Job_Model& m = Job();
    auto par = [&](Integer s) { return m.Phase_Params.Phase_Par(p, s, n); };
    Real& eta = m.Profile_Args.ETA_CUR(p, n);
    switch (code) {
        case 5:
        case 11:
        case 12: eta = par(15) * P0 + par(17) + par(33) * H; break;
        case 6:
            eta = par(15) * 100.0f / P0 + par(17) + par(16) * 10000.0f / (P0 * P0);
            if (!Set_Pearson_VII(eta, m.Profile_Args.PVII(p, n))) {
                io::Write_Formatted(Listing, "(//a,f6.2//)", {Pearson_VII_Listing_Text, eta});
                Error_Stop(Pearson_VII_Stop_Text, true);
            }
            break;
        case 7: eta = m.Reflections.GAM(i, n); break;
        default: break;
    }
}

// Running totals over the reflections of one phase: io and fo add up the observed intensities and
// amplitudes, dif and fdif the absolute observed minus calculated differences. Bragg_R_Factors
// divides the second pair by the first.
struct Phase_Sums {
    Real io = 0.0f, dif = 0.0f, fo = 0.0f, fdif = 0.0f;
};

// Shares the net observed pattern among overlapping reflections in proportion to their calculated
// part at each point. The observed intensity of a reflection is ic0 times the sum of omega (Y -
// background) / YC, the calculated one ic0 times the sum of omega. YC has no background in it, so
// the background is taken from Y alone. For phases with |Jbt| = 2 the pass also rewrites FF, so
// running it twice on the same pattern is not neutral.
void Phase_Reflections(Integer n, Integer kp, Integer nref, Phase_Sums& sums)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Pattern_Reflections& rf = m.Reflections;
    Profile_Arguments& a = m.Profile_Args;
    auto par = [&](Integer s) { return m.Phase_Params.Phase_Par(kp, s, n); };
    const Integer code = m.Phases.Npr(kp, n), uni = ps.Uni(n), npts = ps.NPTS(n);
    const Real wdt = ps.Wdt(n), threshold = 1.0e-6f * ps.Ymax(n);
    // With margin 0 only the peak position decides: a peak just outside an excluded region stays
    // in the sums although its tail reaches in. Dum = 3 widens the region by the peak's reach.
    const Real margin = m.Flags.Dum == 3 ? 1.0f : 0.0f;
    const Integer mr = m.Dimensions.MaxREFLX;
    const Real scale = par(1);
    const bool matching = std::abs(m.Phases.Jbt(kp)) == 2;
    const Partition_Sums& sums_kept = Kept_Partition_Sums(n);
    // Sums collected beforehand replace the point loop, for abscissa kind 0 only. They are indexed
    // by reflection number, so the reflections must not be renumbered between collecting and using
    // them.
    const Partition_Sums* kept = sums_kept.kept && uni == 0 ? &sums_kept : nullptr;

    for (Integer i = 1; i <= nref; ++i) {
        const Irefs_Fields f = Unpack_Irefs(rf.IREFS(i, n));
        if (f.Phase != kp) continue;
        // Must come before the point loop: besides returning the limits it loads the shared
        // Profile_Args with the width, mixing and position of this reflection, and the loop adds
        // only Prof_X and Prof_Delta for each point.
        const Powder_Peak peak = Prepare_Powder_Peak(i, n);
        const CW_Peak_Shape& shape = peak.shape;
        const Real H = rf.REFS(i, 1, n), X0 = peak.pos, left = peak.left, right = peak.right;

        bool excluded = false;
        for (Integer j = 1; j <= std::min<Integer>(ps.Nex(n), IEXCL) && !excluded; ++j)
            excluded = ps.Excl_Low(j, n) - margin * left <= X0 && X0 <= ps.Excl_High(j, n) + margin * right;
        if (excluded) continue;

        Integer i1 = Pattern_Point_At(n, X0 - left), i2 = Pattern_Point_At(n, X0 + right);
        // i1 is held inside the pattern, i2 only from above. A peak wholly below the first point
        // gets i2 < i1, hence an empty loop and zero sums.
        i1 = std::min(std::max<Integer>(i1, 1), npts);
        i2 = std::min(i2, npts);
        const Real ic0 = rf.FF(i, n) * rf.CORR(i, n) * scale * rf.REFS(i, 3, n);
        Real s_omega = 0.0f, s_ratio = 0.0f;
        if (kept != nullptr) {
            s_omega = kept->omega[static_cast<std::size_t>(i)];
            s_ratio = kept->ratio[static_cast<std::size_t>(i)];
            // Empties the point loop, so that nothing is added on top of the kept sums.
            i2 = i1 - 1;
        }
        for (Integer j = i1; j <= i2; ++j) {
            const Integer kr = m.Points.KR(j, n);
            if (kr == 0 || kr == mr) continue;
            const Real x = m.Points.TXV(j, n), delta = x - X0;
            a.Prof_X = x;
            a.Prof_Delta = delta;
            // Code 11 has separate half-widths: points right of the peak are measured in units of
            // HR, the others in units of H, and the cut at wdt widths follows the same split.
            const Real width = code == 11 && delta > 0.0f ? shape.HR : H;
            const Real s = delta * delta / (width * width);
            if (s > wdt * wdt) continue;
            Real value = Profile_Value(n, code, s, X0);
            value *= CW_Asymmetry_Factor(shape, delta);
            const Real omega = Point_Step(n, j) * value;
            s_omega += omega;
            const Real yc = m.Points.YC(j, n);
            // Where YC is almost nothing against Ymax the quotient would blow up, so the point
            // counts as if observed equalled calculated. Elsewhere, Y = 120, background 20 and YC
            // = 50 give omega times 2.
            if (std::abs(yc) > threshold) s_ratio += omega * (m.Points.Y(j, n) - Background_At_Point(j, n)) / yc;
            else s_ratio += omega;
        }

        Real ic = ic0 * s_omega;
        // The floor keeps iobs positive when the net observed counts sum to a negative value; the
        // ratio then stays positive and FF cannot change sign.
        const Real iobs = std::max(ic0 * s_ratio, 1.0e-8f);
        Real ratio = 1.0f;
        // Example: iobs = 250 and ic = 200 give 1.25. A reflection with practically no calculated
        // intensity keeps ratio 1, so its FF is not scaled by a meaningless quotient.
        if (ic > 1.0e-8f) ratio = iobs / ic;
        else ic = 1.0e-8f;
        // Dividing by REFS(i, 3) and the scale leaves FF times CORR times the profile sum, so the
        // roots fo and fc still contain CORR.
        const Real norm = rf.REFS(i, 3, n) * scale;
        const Real fo = std::sqrt(std::abs(iobs / norm)), fc = std::sqrt(std::abs(ic / norm));
        sums.io += iobs;
        sums.dif += std::abs(iobs - ic);
        sums.fo += fo;
        sums.fdif += std::abs(fo - fc);
        if (!matching) continue;
        bool copied = false;
        // A reflection of a further wavelength takes FF from the nearest earlier entry with the
        // same phase, indices and IHKL, so both wavelengths share one value. This relies on i
        // ascending: entry e has already had its turn in this pass. Without such an entry the
        // reflection is scaled by its own ratio.
        if (f.Wavelength > 1 && uni == 0 && i >= 2) {
            for (Integer e = i - 1; e >= 1 && !copied; --e) {
                const Irefs_Fields g = Unpack_Irefs(rf.IREFS(e, n));
                if (g.Phase == kp && g.h == f.h && g.k == f.k && g.l == f.l && rf.IHKL(e, n) == rf.IHKL(i, n)) {
                    rf.FF(i, n) = rf.FF(e, n);
                    copied = true;
                }
            }
        }
        if (!copied) rf.FF(i, n) *= ratio;
    }
}

}  // namespace

Partition_Sums& Kept_Partition_Sums(Integer n)
{
    // Built once and never resized, so references handed out stay valid. Slot 0 is spare for
    // pattern numbers from 1, and an n out of range is clamped to an end slot.
    static std::vector<Partition_Sums> kept(NPATT + 1);
    return kept[static_cast<std::size_t>(std::clamp<Integer>(n, 0, NPATT))];
}

void Start_Partition_Sums(Integer n)
{
    Partition_Sums& s = Kept_Partition_Sums(n);
    // The pattern's reflections, not MaxREFLX: pages for entries no reflection has are not taken.
    const std::size_t size = static_cast<std::size_t>(std::max<Integer>(Pattern_Reflection_Count(n), 0)) + 1;
    // From here on Phase_Reflections takes these sums instead of integrating, so they have to be
    // filled completely before the R-factors are computed. The arrays are zeroed because a
    // reflection that receives nothing must count as 0.
    s.kept = true;
    s.omega.assign(size, 0.0f);
    s.ratio.assign(size, 0.0f);
}

void Forget_Partition_Sums()
{
    // Only the flags are dropped; the arrays keep their storage until the next start reassigns
    // them.
    for (Integer n = 0; n <= NPATT; ++n) Kept_Partition_Sums(n).kept = false;
}

// Returns the shape, the corrected position and the reach to each side, and leaves the same peak
// in Profile_Args for Profile_Value. That state is shared, so preparing another reflection
// replaces it: finish one peak before starting the next.
Powder_Peak Prepare_Powder_Peak(Integer i, Integer n)
{
    Job_Model& m = Job();
    const Pattern_Setup& ps = m.Patterns;
    Pattern_Reflections& rf = m.Reflections;
    Profile_Arguments& a = m.Profile_Args;
    const Integer kp = Irefs_Phase(rf.IREFS(i, n));
    auto par = [&](Integer s) { return m.Phase_Params.Phase_Par(kp, s, n); };
    const Integer code = m.Phases.Npr(kp, n), uni = ps.Uni(n);
    const Real wdt = ps.Wdt(n);
    const Real H = rf.REFS(i, 1, n), P0 = rf.REFS(i, 2, n);
    Real left = wdt * H, right = left;
    Real X0 = P0;
    CW_Peak_Shape shape;
    a.Prof_H = H;
    if (uni == 0) {
        // P0 is 2theta in degrees here: t1 is tan(theta) and t2 tan(2theta). P0 = 60 gives 0.577
        // and 1.732.
        const Real t1 = std::tan(0.5f * P0 / 57.29578f), t2 = std::tan(P0 / 57.29578f);
        shape = Set_CW_Peak_Shape(i, n, t1, t2);
        X0 = shape.pos;
        if (code == 11) right = wdt * shape.HR;
    } else {
        a.Prof_Asym_On = false;
        shape.asym_on = false;
        shape.code = code;
        shape.H = H;
        if (code == 11) {
            a.ETA_RIGHT(kp, n) = par(50) * P0 + par(49);
            a.Prof_H_Right = shape.HR = rf.HALFL(i, n);
            right = wdt * rf.HALFL(i, n);
        }
        if (code == 7 || code == 12) {
            a.Prof_SL = par(41) + rf.SL_I(i, n);
            a.Prof_DL = par(42) + rf.DL_I(i, n);
        }
        Set_Mixing(i, n, kp, code, P0, H);
        const Real d = rf.REFS(i, 4, n);
        if (uni == 1) {
            a.Prof_Tof_1 = rf.REFS(i, 5, n);
            a.Prof_Tof_2 = rf.REFS(i, 6, n);
            a.Prof_Tof_3 = H;
            a.Prof_Tof_4 = rf.GAM(i, n);
            a.Prof_Tof_5 = m.Resolution.Beta1_i(n) + par(37);
            a.Prof_Tof_6 = d;
            X0 = TOF_Peak_Position(n, code, P0, d);
            if (code != 7) {
                // The exponential sides widen the window beyond wdt H, each by its own rate. With
                // H = 10, REFS(i, 5) = 0.5 and wdt = 4 the left reach is (2.77 + 10) 4 = 51.1
                // instead of 40. Code 7 keeps the symmetric reach.
                left = (Ln4 / rf.REFS(i, 5, n) + H) * wdt;
                right = wdt * (H + Ln4 / rf.REFS(i, 6, n));
            }
        } else if (uni == 2) {
            a.Prof_Tof_6 = 1.0f / d;
            X0 = Energy_Peak_Position(n, P0, 1.0f / (d * d));
        } else {
            X0 = P0 + m.Globals.Pattern_Par(1, n);
        }
        a.Prof_Pos = X0;
    }

    return {shape, X0, left, right};
}

// The result is not limited to 1..NPTS for a constant step; callers clamp it. Adding 1.5 before
// truncation rounds to the nearest 1-based point: Thmin = 10, Step = 0.5, x = 11.2 give 3.9, so
// point 3 at 11.0. The clamp keeps the integer conversion in range, and a NaN, which passes
// through it, becomes 0.
Integer Pattern_Point_At(Integer n, Real x)
{
    const Job_Model& m = Job();
    const Pattern_Setup& p = m.Patterns;
    if (p.Constant_Step(n) == 1) {
        const Real v = std::clamp((x - p.Thmin(n)) / p.Step(n) + 1.5f, -1.0e9f, 1.0e9f);
        return std::isfinite(v) ? static_cast<Integer>(v) : 0;
    }
    const Integer npts = p.NPTS(n);
    return halvane::mathgen::Locate_Interval_N(std::span<const Real>(&m.Points.TXV(1, n), static_cast<std::size_t>(npts)),
                                               npts, x);
}

Real Point_Step(Integer n, Integer j)
{
    const Job_Model& m = Job();
    const auto& x = m.Points.TXV;
    const Integer npts = m.Patterns.NPTS(n);
    // The step is the distance to the next point. The last point may use a stored abscissa beyond
    // NPTS, but only if it is larger, since leftover values there need not ascend; otherwise it
    // takes the step before it, and a lone point gets 0.
    if (j < npts || (j + 1 <= x.extent(1) && x(j + 1, n) > x(j, n))) return x(j + 1, n) - x(j, n);
    return npts >= 2 ? x(j, n) - x(j - 1, n) : 0.0f;
}

void Bragg_R_Factors(bool list, Integer pass)
{
    Job_Model& m = Job();
    Profile_Arguments& a = m.Profile_Args;
    const Integer nph = std::min<Integer>(m.Flags.Nph, NPHT);
    for (Integer n = 1; n <= std::min<Integer>(m.Flags.N_Patterns, NPATT); ++n) {
        if (m.Flags.Pattern_Flag(n) == 0) continue;
        if (list) io::Write_Formatted(Listing, "(/a,i3)", {" => ---------> Pattern#", n});
        Write_Message_Value(" => ---------> Pattern#", n, 0.0f, 1);
        const Integer nref = Pattern_Reflection_Count(n);
        if (nph < 1) {
            // The same value the phase loop would leave behind for zero phases.
            a.Prof_Phase = 1;
            continue;
        }
        // The loop counter is itself shared state that the profile routines see, which is why kp
        // holds a copy for use inside the body.
        for (a.Prof_Phase = 1; a.Prof_Phase <= nph; ++a.Prof_Phase) {
            const Integer kp = a.Prof_Phase;
            const bool contributes = m.Phases.Contributes(kp, n) != 0;
            // With Cry = 4 even a phase that does not contribute to the pattern goes to
            // Xtal_R_Factors; otherwise Irf must be 4 in absolute value and the phase must
            // contribute.
            if ((std::abs(m.Phases.Irf(kp, n)) == 4 && contributes) || m.Flags.Cry == 4) {
                Xtal_R_Factors(n, kp, 0, pass);
                continue;
            }
            if (!contributes) continue;
            Phase_Sums sums;
            Phase_Reflections(n, kp, nref, sums);
            a.Prof_Phase = kp;  // the shapes of the phase's reflections set it too
            // The divisor is at least 1, so a phase without counted reflections gives 0 rather
            // than 0/0. Sums io = 1000 and dif = 50 give 5 percent.
            const Real rb = 100.0f * sums.dif / std::max(1.0f, sums.io);
            const Real rfac = 100.0f * sums.fdif / std::max(1.0f, sums.fo);
            m.Phases.R_Bragg(kp, n) = rb;
            const Integer jbt = std::abs(m.Phases.Jbt(kp));
            if (list) io::Write_Formatted(Listing, "(a,i3)", {" => Phase:", kp});
            Write_Message_Value(" => Phase:", kp, 0.0f, 1);
            if (jbt == 1 || jbt == 5) {
                if (list) io::Write_Formatted(Listing, "(a,g10.3)", {" => Magnetic R-factor:", rb});
                Write_Message_Value(" => Magnetic R-factor:", 0, rb, 2);
            } else {
                if (list) {
                    io::Write_Formatted(Listing, "(a,g10.3)", {" =>    Bragg R-factor:", rb});
                    io::Write_Formatted(Listing, "(a,g10.3)", {" =>    RF-factor     :", rfac});
                }
                Write_Message_Value(" =>    Bragg R-factor:", 0, rb, 2);
                Write_Message_Value(" =>    RF-factor     :", 0, rfac, 2);
            }
        }
    }
}

}  // namespace bremtok::engine
