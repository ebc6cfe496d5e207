// The reflection entry: position, widths, intensity factor and start values of one wavelength.
#include "refinement/engine/reflections/reflection_entry.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/format.h"
#include "halvane/base/integer_arith.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "halvane/fitting/tof/tof_profiles.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/reflections/bragg_shift.h"
#include "refinement/engine/reflections/intensity_correction.h"
#include "refinement/engine/reflections/preferred_orientation.h"
#include "refinement/engine/reflections/resolution_terms.h"
#include "refinement/engine/reflections/size_broadening.h"
#include "refinement/engine/reflections/strain_broadening.h"
#include "refinement/engine/structure_factors/structure_factors.h"

namespace bremtok::engine {

using halvane::tof::Erfc_Sp;

namespace {

constexpr Real Pi = 3.14159265f;
// For a Gaussian, FWHM squared = 8 ln 2 times the variance. The time-of-flight branch keeps a
// variance and converts both ways with this factor: a FWHM of 1 is a variance of about 0.180.
constexpr Real Eight_Ln2 = 5.54517744f;

// A polynomial width can go negative for some parameter values. Such a sum, and also a NaN, which
// fails the comparison, gives 0 instead of a NaN width.
Real Sqrt_Plus(Real v) { return v >= 0.0f ? std::sqrt(v) : 0.0f; }

// Total width and mixing of the Thompson-Cox-Hastings profile, the two widths kept from zero
// and below as the cycle keeps them.
void Total_Width(Real& HG, Real& HL, Real& H, Real& eta)
{
    // The floors are written back through the references, so a caller that stores HG and HL after
    // the call stores the floored widths. The time-of-flight branch stores its own terms before
    // the call, unfloored.
    HG = std::max(HG, 1.0e-10f);
    HL = std::max(HL, 1.0e-10f);
    TCH_FWHM_Eta(HG, HL, H, eta);
}

// 1/v, or 0 when v has no inverse: the cycle forms the coefficients anew from its own terms.
Real Inverse_Or_Zero(Real v)
{
    // The division comes before the test: a zero v gives infinity, and a tiny one such as 1e-39
    // overflows single precision, and both are then turned into 0.
    const Real r = 1.0f / v;
    return std::fabs(v) > 0.0f && std::isfinite(r) ? r : 0.0f;
}

// num / den when den is a positive number, else the floor of the start values.
Real Start_Value(Real num, Real den)
{
    // A zero, negative or NaN denominator ends at 0.001, and so does an overflowing quotient, so a
    // start value is always finite.
    const Real v = num / den;
    return den > 0.0f && std::isfinite(v) ? v : 0.001f;
}

// |Y - BK| at the observed point nearest to a position.
Real Net_Count_Near(Integer n, Real position)
{
    const Job_Model& m = Job();
    const Integer npts = m.Patterns.NPTS(n);
    // Without observed points there is no count to read. The callers raise the resulting numerator
    // to 0.001, so the 0 does not become a zero start value.
    if (npts < 1 || !m.Points.Y.allocated() || n > m.Points.Y.upper(2)) return 0.0f;
    const Integer top = std::min<Integer>(npts, static_cast<Integer>(m.Points.Y.upper(1)));
    Integer i = 1;
    const Real step = m.Patterns.Step(n);
    if (m.Patterns.Constant_Step(n) == 1 && step > 0.0f) {
        // Adding 1 makes the index 1-based and adding 0.5 rounds to the nearest point once the
        // cast truncates. With Thmin 10, step 0.02 and position 10.045, r is 3.75, giving point 3
        // at 10.04.
        const Real r = (position - m.Patterns.Thmin(n)) / step + 1.5f;
        // The clamp is done on the real value, because converting a real outside the integer range
        // is undefined. A non-finite r falls back to point 1.
        i = std::isfinite(r) ? static_cast<Integer>(std::clamp(r, 1.0f, static_cast<Real>(top))) : 1;
    } else {
        i = halvane::mathgen::Locate_Interval_N(std::span<const Real>(&m.Points.TXV(1, n), static_cast<std::size_t>(top)),
                                                top, position);
    }
    i = std::clamp(i, 1, top);
    return std::fabs(m.Points.Y(i, n) - m.Points.BK(i, n));
}

Real Par(Integer p, Integer slot, Integer n) { return Job().Phase_Params.Phase_Par(p, slot, n); }

// The preferred-orientation routine of the pattern's kind; CORR is 1 for the kinds that have none.
void Orientation_Factor(Integer n, Integer G, Integer c, Integer p, Real s, const std::array<Real, 3>& hkl,
                        const Quadratic_Form& M, Real sin2)
{
    // The routines multiply both CORR(c, n) and this argument; the local copy is discarded and
    // callers read CORR afterwards. The last argument 0 asks for no derivatives.
    Real out = 1.0f;
    // s is sin(theta)/lambda = 1/(2d), so h2 is 1/d^2. For d = 2, s = 0.25, h2 = 0.25 and s2 =
    // 0.0625.
    const Real h2 = 4.0f * s * s, s2 = s * s;
    switch (Job().Patterns.Uni(n)) {
        case 0: Preferred_Orientation_CW(n, G, c, p, h2, s2, hkl, M, sin2, out, 0); break;
        case 1: Preferred_Orientation_TOF(n, c, p, h2, s2, hkl, M, out, 0); break;
        case 2: Preferred_Orientation_Energy(n, c, p, h2, s2, hkl, M, out, 0); break;
        default: Job().Reflections.CORR(c, n) = 1.0f; break;
    }
}

}  // namespace

// Enter_Reflection relies on this not returning: its next statements store at an index that would
// lie beyond the tables.
void Too_Many_Reflections_Stop()
{
    const Integer max = Job().Dimensions.MaxREFLX;
    halvane::io::Write_Formatted(7, "(1x,i4,a)", {max, "  Too many reflections"});
    Write_Message_Value(" Too many reflections", max, 0.0f, 1);
    Error_Stop(" Too many reflections ", true);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);  // not reached
}

// Works on entries first + 1 to first + count, so first = 10 and count = 3 touch 11, 12 and 13.
// Enter_Reflection leaves the multiplicity out of both factors, so each range must be scaled
// exactly once; a second call would multiply by it again.
void Scale_By_Multiplicity(Integer n, Integer first, Integer count)
{
    Pattern_Reflections& rf = Job().Reflections;
    for (Integer c = first + 1; c <= first + count; ++c) {
        const Real mult = static_cast<Real>(rf.MLT(c, n));
        rf.REFS(c, 3, n) *= mult;
        rf.Position_Free_Factor(c, n) *= mult;
    }
}

// Tries to store one reflection behind the count already entered. Every rejection comes before
// count advances, so after a false result the next offer reuses the same slot. From there on the
// order matters: the instrumental, strain and size terms feed the widths, and the widths and CORR
// feed the start values.
bool Enter_Reflection(const Reflection_Offer& r, Integer& count)
{
    Job_Model& m = Job();
    const Integer n = r.pattern, p = r.phase, G = r.wavelength == 2 ? 2 : 1;
    const Pattern_Setup& ps = m.Patterns;
    const auto& glb = m.Globals.Pattern_Par;
    const Resolution_Tables& res = m.Resolution;
    const Integer uni = ps.Uni(n);
    // The negated comparison also rejects NaN. Everything below divides by s or by quantities
    // derived from it.
    if (!(r.s > 0.0f) || !std::isfinite(r.s)) return false;
    // With s = 1/(2d), d is the spacing and x = 1/d: s = 0.25 gives d = 2 and x = 0.5.
    const Real s = r.s, d = 0.5f / s, x = 2.0f * s;
    const Real lambda = G == 2 ? ps.Lambda2(n) : ps.Lambda1(n);
    const Quadratic_Form M = Metric_Form(p, n);
    const Real h = r.hkl_real[0], k = r.hkl_real[1], l = r.hkl_real[2];
    const Real q = 4.0f * s * s;
    const Integer c = count + 1;

    // 1. Position.
    Real sin2 = 0.0f, sin_t = 0.0f, cos_t = 1.0f, tan_t = 0.0f, tth = 0.0f;
    Real P = 0.0f, T = 0.0f, zero = glb(1, n) + res.Zero_i(n), shift = 0.0f;
    switch (uni) {
        case 0: {
            sin2 = s * s * lambda * lambda;
            // At sin2 of 1 or more the wavelength cannot reach this spacing, and cos_t would be
            // zero or undefined. The lower limit keeps tan_t away from zero, which profile 11
            // divides by squared. For s = 0.25 and lambda = 1.54, sin2 is 0.148 and the reflection
            // lies near 45.3 degrees.
            if (sin2 < 1.0e-10f || sin2 >= 1.0f || !std::isfinite(sin2)) return false;
            sin_t = std::sqrt(sin2);
            cos_t = std::sqrt(1.0f - sin2);
            tan_t = sin_t / cos_t;
            tth = 2.0f * std::asin(sin_t) * 180.0f / Pi;
            Bragg_Shift(n, c, G, h, k, l, p, tan_t, shift, q, M);
            P = tth + shift;
            const Real s2t = 2.0f * sin_t * cos_t, c2t = 1.0f - 2.0f * sin2;
            const bool cos2 = ps.Job(n) == 1 || ps.Job(n) == 3 || ps.Ilo(n) == 3 || ps.Ilo(n) == -2;
            T = glb(3, n) * s2t + glb(2, n) * (cos2 ? c2t : cos_t);
            break;
        }
        case 1:
            Bragg_Shift(n, c, G, h, k, l, p, d, shift, q, M);
            if (ps.Npr(n) == 10) {
                // nu weighs two calibrations against each other. It is 0.5 where 1/d equals the
                // crossover value; with a positive second factor it tends to 1 at short d and to 0
                // at long d.
                const Real nu = 0.5f * Erfc_Sp((glb(7, n) + res.xcross_i(n) - 1.0f / d) * (glb(8, n) + res.wcross_i(n)));
                const Real ztherm = glb(4, n) + res.Zerot_i(n);
                P = nu * (zero + ps.Dtt1_Total(n) * d) + (1.0f - nu) * (ztherm + ps.Dtt1t_Total(n) * d - ps.Dtt2t_Total(n) / d);
                // The zero is already blended into P with weight nu, so it is cleared to keep Pf
                // from counting it twice.
                zero = 0.0f;
                T = shift;
            } else {
                P = ps.Dtt1_Total(n) * d;
                T = ps.Dtt2_Total(n) * d * d + shift;
            }
            break;
        case 2:
            Bragg_Shift(n, c, G, h, k, l, p, x, shift, q, M);
            P = ps.Dtt1_Total(n) * x;
            T = ps.Dtt2_Total(n) * x * x + shift;
            break;
        case 3: P = 2.0f * Pi * x; break;
        case 4: P = x; break;
        default: return false;
    }
    // Pf, with zero and shifts included, is the place in the observed pattern: it is tested
    // against the window and used to find the nearest count. The table later receives P alone.
    const Real Pf = zero + T + P;
    if (!std::isfinite(Pf)) return false;
    if (!r.keep_outside_window && (Pf < r.lower || Pf > r.upper)) return false;

    // 2. Intensity-correction factor, and the packed code, before anything is stored.
    // Q and 1/d carry no scattering angle: their reflections have no angle factor.
    Real LP = 1.0f;
    // A failure here or in the packing below must reject the reflection while count and the table
    // entries set here are still untouched.
    if (uni <= 2 && !Intensity_Correction_Factor(p, n, uni == 0 ? sin2 : d, sin_t, cos_t, P, G, LP)) return false;
    Integer code = 0;
    if (!Pack_Irefs({r.hkl[0], r.hkl[1], r.hkl[2], G, p}, code)) return false;
    Pattern_Reflections& rf = m.Reflections;
    // The index is checked against the real extent of IREFS as well as the declared maximum.
    if (c > m.Dimensions.MaxREFLX || !rf.IREFS.allocated() || c > rf.IREFS.upper(1) || n > rf.IREFS.upper(2))
        Too_Many_Reflections_Stop();
    count = c;

    // 3, 4. Code, multiplicity, candidate number and the special reflections.
    rf.IREFS(c, n) = code;
    rf.MLT(c, n) = r.mult;
    rf.IHKL(c, n) = r.ivk;
    rf.SPEC_REF(c, n) = false;
    rf.ICOD(c, n) = 0;
    const auto& special = m.Phase_Params.Special_Hkl;
    if (m.Phases.Nsp_Ref(p, n) > 0 && special.allocated() && p <= special.upper(3) && n <= special.upper(4)) {
        Integer before = 0;
        for (Integer q2 = 1; q2 < p; ++q2) before += m.Phases.Nsp_Ref(q2, n);
        const Integer top = std::min<Integer>(m.Phases.Nsp_Ref(p, n), static_cast<Integer>(special.upper(2)));
        for (Integer j = 1; j <= top; ++j) {
            // The sum of absolute differences is zero only when h, k, l and the candidate number
            // all agree.
            if (std::abs(r.hkl[0] - special(1, j, p, n)) + std::abs(r.hkl[1] - special(2, j, p, n)) +
                    std::abs(r.hkl[2] - special(3, j, p, n)) + std::abs(r.ivk - special(4, j, p, n)) ==
                0) {
                rf.SPEC_REF(c, n) = true;
                // Each special reflection owns five consecutive parameter slots, counted after
                // those of all earlier phases. With base 100, two special reflections in earlier
                // phases and j = 3, the code is 100 + 10 + 10 + 1 = 121. If an entry is repeated,
                // the last match wins.
                rf.ICOD(c, n) = m.Phase_Params.Phase_Par_Base(p) + 5 * before + 5 * (j - 1) + 1;
            }
        }
    }

    // 5, 6. Instrumental terms.
    rf.GGI(c, n) = rf.CCI(c, n) = rf.ALFI(c, n) = rf.BETI(c, n) = 0.0f;
    if (ps.Res(n) != 0) {
        // The resolution terms take a variable and its square: tan(theta) for constant wavelength,
        // the position itself for energy.
        if (uni == 0) Resolution_Parameters(n, G, c, P, tan_t * tan_t, tan_t, cos_t);
        else if (uni == 2) Resolution_Parameters(n, G, c, P, P * P, P, 1.0f);
        else if (uni == 1 && (res.Sig_Gam_Table(n) || res.Alf_Bet_Table(n))) Interpolate_Resolution_Table(n, c, d);
    }

    // 7. Strain and size terms.
    Real Es = 0.0f, Ez = 0.0f;
    STRAIN(n, c, h, k, l, p, Es, q, M);
    Size_Broadening(n, c, G, h, k, l, p, Ez, q, M);

    // 8. Layer broadening along a stacking axis, and the layer multiplicity.
    const Integer axis = m.Phases.Layer_Axis(p), order = m.Phases.Layer_Order(p);
    Real L = 0.0f;
    Integer layer_mult = 1;
    if (axis >= 1 && axis <= 3) {
        // The indices may be fractional, so the test for lying along the axis uses the nearest
        // integers, while the broadening keeps the real index.
        const long ih = std::lround(h), ik = std::lround(k), il = std::lround(l);
        const auto& star = m.Phases.Phase_Cell(p).Recip_Lengths;
        const bool along = axis == 1 ? (ik == 0 && il == 0) : axis == 2 ? (ih == 0 && il == 0) : (ih == 0 && ik == 0);
        const Real index = axis == 1 ? h : axis == 2 ? k : l;
        const long iindex = axis == 1 ? ih : axis == 2 ? ik : il;
        if (!along) L = index * star[axis - 1] * star[axis - 1] / x;
        else if (order > 0 && iindex % order == 0) layer_mult = order;
    }

    // 9. Widths.
    const Integer npr = m.Phases.Npr(p, n);
    const Real Lw = (r.generated && npr != 7) ? 0.0f : L;
    const bool second_uvw = G == 2 && ps.Ratio_Negative(n) == 1;
    // The second wavelength has its own U, V, W in slots 43 to 45 when Ratio_Negative is 1;
    // otherwise both share slots 3 to 5.
    const Real U = Par(p, second_uvw ? 43 : 3, n), V = Par(p, second_uvw ? 44 : 4, n), W = Par(p, second_uvw ? 45 : 5, n);
    const Real X = Par(p, 15, n), Y = Par(p, 16, n), gausiz = Par(p, 34, n);
    const Real xi = r.generated ? Par(p, 33, n) : 0.0f;
    // xi divides the strain so that the two widths add up to sqrt(Es). For Es = 0.04 and xi = 0.25
    // the Gaussian part is 0.0225, a width of 0.15, and the Lorentzian width is 0.05.
    const Real strain_g = r.generated ? (1.0f - xi) * (1.0f - xi) * Es : Es;
    const Real strain_l = r.generated ? xi * std::sqrt(std::fabs(Es)) : 0.0f;
    Real Dr = 0.0f;
    switch (uni) {
        case 0: {
            const Real SL = Lw * (360.0f / Pi) * lambda / cos_t;
            if (npr == 7) {
                Real HG = Sqrt_Plus(SL * SL + rf.GGI(c, n) + V * tan_t + W + (U + strain_g) * tan_t * tan_t +
                                    gausiz / (cos_t * cos_t));
                Real HL = (X + strain_l) * tan_t + rf.CCI(c, n) + (Ez + Y) / cos_t;
                Real H, eta;
                Total_Width(HG, HL, H, eta);
                rf.HALFG(c, n) = HG;
                rf.HALFL(c, n) = HL;
                rf.REFS(c, 1, n) = H;
                rf.GAM(c, n) = eta;
            } else {
                Real Q = SL * SL + V * tan_t + W + gausiz / (cos_t * cos_t) + (U + Es) * tan_t * tan_t;
                // For profile 11 the term in 1/tan^2 belongs to this width up to 90 degrees; above
                // that, slot 42 adds its counterpart to the other width, HALFL.
                if (npr == 11 && Pf <= 90.0f) Q += Par(p, 41, n) / (tan_t * tan_t);
                rf.REFS(c, 1, n) = Sqrt_Plus(Q);
                Dr = r.density * cos_t * sin2;
            }
            break;
        }
        case 1: {
            const Real LT = Lw * ps.Dtt1_Total(n) * d;
            const Real sig2 = res.Sig2_i(n) + Par(p, 3, n) + Par(p, 34, n), sig1 = res.Sig1_i(n) + Par(p, 4, n);
            const Real sig0 = res.Sig0_i(n) + Par(p, 5, n);
            const Real gam2 = res.Gam2_i(n) + Par(p, 46, n), gam1 = res.Gam1_i(n) + Par(p, 47, n) + Par(p, 49, n);
            const Real gam0 = res.Gam0_i(n) + Par(p, 48, n);
            const Real lorstr = Par(p, 33, n);
            // Here the sum is a variance, a polynomial in d^2, so the layer width LT is squared
            // and divided by 8 ln 2 before it is added.
            const Real sigma2 = LT * LT / Eight_Ln2 + sig0 + d * d * (sig2 * d * d + sig1 + (1.0f - lorstr) * (1.0f - lorstr) * Es) +
                                rf.GGI(c, n);
            const Real gamma = d * (lorstr * std::sqrt(std::fabs(Es)) + gam1) + d * d * (gam2 + Ez) + gam0 + rf.CCI(c, n);
            // For time of flight HALFG holds the variance, not a FWHM as in the other kinds; only
            // the total width below is formed from its square root.
            rf.HALFG(c, n) = sigma2;
            rf.HALFL(c, n) = gamma;
            Real HG = Sqrt_Plus(Eight_Ln2 * sigma2), HL = gamma, H, eta;
            Total_Width(HG, HL, H, eta);
            rf.REFS(c, 1, n) = H;
            rf.GAM(c, n) = eta;
            Dr = r.density / (d * d * d * d);
            if (npr == 7) {
                rf.REFS(c, 5, n) = rf.REFS(c, 6, n) = 0.0f;
            } else {
                // The rise and decay terms of the phase count only for its own profiles 8 and above.
                const bool own = npr >= 8;
                auto term = [&](Real inst, Integer slot) { return own ? inst + Par(p, slot, n) : 0.0f; };
                const Real a0 = term(res.Alph0_i(n), 14), a1 = term(res.Alph1_i(n), 36);
                const Real b0 = term(res.Beta0_i(n), 35), b1 = term(res.Beta1_i(n), 37);
                const Real a0t = term(res.Alph0t_i(n), 60), a1t = term(res.Alph1t_i(n), 62);
                const Real b0t = term(res.Beta0t_i(n), 61), b1t = term(res.Beta1t_i(n), 63);
                switch (ps.Npr(n)) {
                    case 9:
                        rf.REFS(c, 5, n) = a0 + a1 / d + rf.ALFI(c, n);
                        rf.REFS(c, 6, n) = b0 + b1 / (d * d * d * d) + rf.BETI(c, n);
                        break;
                    case 13:
                        rf.REFS(c, 5, n) = Inverse_Or_Zero(a0 + a1 * glb(9, n) * d) + rf.ALFI(c, n);
                        rf.REFS(c, 6, n) = Inverse_Or_Zero(b0) + rf.BETI(c, n);
                        break;
                    case 10: {
                        // The same nu as in the position, so rise and decay change over at the
                        // same spacing as the calibration.
                        const Real nu = 0.5f * Erfc_Sp((glb(7, n) + res.xcross_i(n) - 1.0f / d) * (glb(8, n) + res.wcross_i(n)));
                        rf.REFS(c, 5, n) = Inverse_Or_Zero(nu * (a0 + a1 * d) + (1.0f - nu) * (a0t - a1t / d));
                        rf.REFS(c, 6, n) = Inverse_Or_Zero(nu * (b0 + b1 * d) + (1.0f - nu) * (b0t - b1t / d));
                        break;
                    }
                    default: break;
                }
            }
            break;
        }
        case 2:
            if (npr == 7) {
                Real HG = Sqrt_Plus(W + gausiz + P * (V + P * (U + strain_g)) + rf.GGI(c, n));
                Real HL = Ez + Y + (X + strain_l) * P + rf.CCI(c, n);
                Real H, eta;
                Total_Width(HG, HL, H, eta);
                rf.HALFG(c, n) = HG;
                rf.HALFL(c, n) = HL;
                rf.REFS(c, 1, n) = H;
                rf.GAM(c, n) = eta;
            } else {
                rf.REFS(c, 1, n) = Sqrt_Plus(W + Ez + gausiz + P * (V + P * (U + Es)));
                Dr = r.density * x * x;
            }
            break;
        case 3:
        case 4:
            if (npr != 7) {
                const Real w = W + Ez + gausiz + x * (V + Es + U * x);
                // For Q the position is 2 Pi/d, so the width in 1/d is scaled alike; the magnitude
                // keeps it from going negative.
                rf.REFS(c, 1, n) = std::fabs(uni == 3 ? 2.0f * Pi * w : w);
            }
            break;
        default: break;
    }
    if (npr == 11 && (uni == 0 || uni == 2)) {
        const Real t = uni == 0 ? tan_t : P;
        Real R = Par(p, 46, n) * t * t + Par(p, 47, n) * t + Par(p, 48, n);
        if (Pf > 90.0f) R += Par(p, 42, n) / (t * t);
        rf.HALFL(c, n) = Sqrt_Plus(R);
    }

    // 10. Position, intensity factor, sin^2 theta or d.
    rf.REFS(c, 2, n) = P;
    rf.REFS(c, 4, n) = uni == 0 ? sin2 : d;
    const Phase_Setup& ph = m.Phases;
    // Holds the part of the intensity factor that does not depend on position, so that REFS(c, 3,
    // n) is LP times it. The multiplicity is still missing from both until Scale_By_Multiplicity
    // runs.
    rf.Position_Free_Factor(c, n) = static_cast<Real>(layer_mult);
    if (r.generated && ph.Nvk_Negative(p) == "Y" && ph.Eff_Moment(p))
        rf.Position_Free_Factor(c, n) *= static_cast<Real>(ph.Nvk(p));
    rf.REFS(c, 3, n) = LP * rf.Position_Free_Factor(c, n);

    // 11, 12. Start values.
    const Integer jbt = ph.Jbt(p), irf = ph.Irf(p, n);
    const Real wG = ps.Lambda_Weight(G, n);
    const Real mult = static_cast<Real>(r.mult);
    if (r.generated) {
        if (std::abs(jbt) != 2) return true;
        if (ph.Nat(p) > 0) {
            // The offset is the sum of Nat over the phases before p. This path returns without
            // calling Orientation_Factor, since FF comes from the structure factor and needs no
            // CORR.
            Integer offset = 0;
            for (Integer q2 = 1; q2 < p; ++q2) offset += ph.Nat(q2);
            Real f2 = 0.0f;
            Structure_Factors(n, c, p, ph.Nsym(p), ph.Nat(p), offset, ph.Cen(p), r.hkl_real, s * s, f2);
            rf.FF(c, n) = f2;
            return true;
        }
        // Must run before the start value below, which divides by the CORR it sets.
        Orientation_Factor(n, G, c, p, s, r.hkl_real, M, sin2);
        const Real local = uni == 0 ? r.density * sin2 * cos_t
                                    : (uni == 1 ? r.density / (d * d * d * d) : (uni == 2 ? r.density / (d * d) : 0.0f));
        // Peak height times width estimates the area, and the local density term is divided out
        // but never allowed below 1. A net count of 500, a width of 0.2 and a local term of 4 give
        // 25.
        const Real num = std::max(Net_Count_Near(n, Pf) * rf.REFS(c, 1, n) / std::max(1.0f, local), 0.001f);
        rf.FF(c, n) = Start_Value(num, LP * Par(p, 1, n) * rf.CORR(c, n) * mult);
        return true;
    }
    if (jbt == 2 || jbt == -2 || jbt == 3 || jbt == -3) {
        // Supplied amplitudes are squared because FF holds the squared structure factor. The later
        // cases of jbt 2 and 3 derive FF from an intensity instead and need the CORR set on the
        // next line.
        if (jbt == -3 || (jbt == -2 && irf == 2)) rf.FF(c, n) = r.F * r.F;
        Orientation_Factor(n, G, c, p, s, r.hkl_real, M, sin2);
        if (irf == 3) {
            rf.ASFA(c, n) = r.A;
            rf.BSFA(c, n) = r.B;
        }
        if (ph.Sol(p) == 1 && irf == 1) rf.FHASEN(c, n) = r.phase_angle;
        if (jbt == 3) rf.FF(c, n) = Start_Value(r.F * wG, mult * LP * rf.CORR(c, n));
        if (jbt == 2 && irf == 2) rf.FF(c, n) = Start_Value(r.F * wG, mult * LP * Par(p, 1, n) * rf.CORR(c, n));
        if ((jbt == 2 || jbt == -2) && irf == 1) {
            // Dr was set along with the width. It stays 0 for profile 7 at constant wavelength or
            // in energy, and the divisor is then 1.
            const Real num = std::max(Net_Count_Near(n, Pf) * rf.REFS(c, 1, n) / std::max(1.0f, Dr), 0.001f);
            rf.FF(c, n) = Start_Value(num * wG, mult * LP * Par(p, 1, n));
        }
        return true;
    }
    if (irf == 2) {
        // The supplied value replaces the factor stored above, layer multiplicity included, and
        // REFS is rebuilt so that it remains LP times this factor.
        rf.Position_Free_Factor(c, n) = r.F;
        rf.REFS(c, 3, n) = LP * r.F;
    }
    if (irf == 3) {
        rf.ASFA(c, n) = r.A;
        rf.BSFA(c, n) = r.B;
    }
    if (ph.Sol(p) == 1 && irf == 1) rf.FHASEN(c, n) = r.phase_angle;
    return true;
}

}  // namespace bremtok::engine
