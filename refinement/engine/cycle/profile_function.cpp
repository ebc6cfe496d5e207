// The profile dispatcher: every profile code on the shape functions, values and logarithmic derivatives.
#include "refinement/engine/cycle/profile_function.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "halvane/base/integer_arith.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/peak_shapes/axial_divergence.h"
#include "refinement/engine/peak_shapes/pseudo_voigt.h"
#include "refinement/engine/peak_shapes/tof_peak_shapes.h"

namespace bremtok::engine {

namespace {

// Evaluates one peak shape at one point, chosen by an integer code, with inputs read from the
// shared block Job().Profile_Args and side results left there. The caller fills that block first,
// and x must agree with Prof_Delta, because codes 4 and 11 use both. Profile_Function gives the
// value with its slope, Profile_Value takes shorter paths for codes 5, 7 and 12, and
// Profile_Code4_Derivative rebuilds the three-peak geometry so that its derivatives match the
// value of code 4.
constexpr float Gauss_Norm = 0.93943727f;  // 2 sqrt(ln 2 / pi): unit area at FWHM 1
// With x = (delta / H)^2, half a width from the centre is x = 0.25, and exp(-4 ln 2 * 0.25) = 0.5,
// the half height.
constexpr float Gauss_Exp = 2.7725887f;    // 4 ln 2
constexpr float Lorentz_Norm = 0.63661975f;  // 2 / pi

// The numerical profile (code 8): the tables of Profile_Work, Numprof_X(1..Numprof_Points) the
// abscissae in units of the FWHM, Numprof_Positions(1..Numprof_Columns) the reference angles and
// Numprof_Value(a, b) the value at abscissa a of table b.
float Numerical_Profile(const Profile_Work_Tables& w, float u, float t, float& dlog)
{
    dlog = 0.0f;
    const int nu = std::min<int>(w.Numprof_Points, NPR);
    const int nt = std::clamp<int>(w.Numprof_Columns, 1, INPR);
    // Interpolation needs two abscissae, so a shorter table counts as zero everywhere.
    if (nu < 2) return 0.0f;
    int b = 1;
    float s = 0.0f;
    if (nt > 1) {
        // Between two reference angles; outside them the nearer table is taken whole.
        b = std::min(halvane::mathgen::Locate_Interval_N(std::span<const float>(w.Numprof_Positions.data(), INPR), nt, t),
                     nt - 1);
        const float t0 = w.Numprof_Positions(b), t1 = w.Numprof_Positions(b + 1);
        // The clamp keeps s within 0 to 1, so the tables are blended but never extrapolated.
        // Reference angles 20 and 60 with t = 30 give s = 0.25, a quarter of table b + 1 and three
        // quarters of table b. Equal angles would divide by zero and take table b alone.
        s = t1 != t0 ? std::clamp((t - t0) / (t1 - t0), 0.0f, 1.0f) : 0.0f;
    }
    const int a = halvane::mathgen::Locate_Interval_N(std::span<const float>(w.Numprof_X.data(), NPR), nu, u);
    // The last abscissa has no right neighbour to interpolate to, so the profile is zero from
    // there on.
    if (a >= nu) return 0.0f;
    const float u0 = w.Numprof_X(a), u1 = w.Numprof_X(a + 1);
    float q0 = w.Numprof_Value(a, b), q1 = w.Numprof_Value(a + 1, b);
    if (nt > 1) {
        q0 = s * w.Numprof_Value(a, b + 1) + (1.0f - s) * q0;
        q1 = s * w.Numprof_Value(a + 1, b + 1) + (1.0f - s) * q1;
    }
    const float slope = u1 != u0 ? (q1 - q0) / (u1 - u0) : 0.0f;
    const float value = q0 + (u - u0) * slope;
    // With x = u^2, d/dx is slope / (2u). A slope of -0.8 at u = 0.5 and value 0.4 gives -0.5 *
    // -0.8 / 0.2 = 2. Close to the centre or for a vanishing value the quotient would blow up, and
    // dlog stays 0.
    if (std::abs(u) > 1e-5f && value > 1e-5f) dlog = -0.5f * slope / (u * value);
    return value;
}

// (1 + c x)^(-3/2): the reciprocal square root refined by one Newton step, cubed.
float Power_Minus_Three_Halves(float w)
{
    // w must be positive; code 3 passes 1 plus a multiple of a square, so at least 1. For w = 4, r
    // = 0.5 is left unchanged by the Newton step and the result is 0.125.
    float r = 1.0f / std::sqrt(w);
    r = r * (1.5f - 0.5f * w * r * r);
    return r * r * r;
}

struct Three_Peaks {
    float u = 0, up = 0, um = 0;  // reduced distances of the centre and the side peaks
    float wp = 0, wm = 0, wc = 0;  // weights
    float eta = 0;
};

// Used by both the value and the derivatives of code 4, so the two cannot disagree on distances,
// weights or eta. Prof_H must not be zero.
Three_Peaks Code4_Geometry(const Profile_Arguments& a, Integer pattern)
{
    Three_Peaks g;
    const float h = a.Prof_H;
    g.u = a.Prof_Delta / h;
    g.up = (a.Prof_Delta + a.Prof_Offset) / h;
    g.um = (a.Prof_Delta - a.Prof_Offset) / h;
    g.wp = a.Prof_W_Plus;
    g.wm = a.Prof_W_Minus;
    // The centre takes what the side peaks leave, so the weights sum to 1: 0.2 and 0.1 leave 0.7.
    // The derivatives by w+ and w- rely on this.
    g.wc = 1.0f - g.wp - g.wm;
    g.eta = a.ETA_CUR(a.Prof_Phase, pattern);
    return g;
}

}  // namespace

Real Profile_Function(Integer pattern, Integer code, Real x, Real t)
{
    Job_Model& m = Job();
    Profile_Arguments& a = m.Profile_Args;
    // Cleared first, so a code that sets no slope, or finds a value too small to divide by, does
    // not leave the slope of the previous peak.
    a.Prof_Dlog = 0.0f;
    const float h = a.Prof_H;
    switch (code) {
        case 0:
            a.Prof_Dlog = Gauss_Exp;
            return Gauss_Norm * Exp_Minus(Gauss_Exp * x) / h;
        case 1: {
            const float w = 1.0f + 4.0f * x;
            a.Prof_Dlog = 4.0f / w;
            return Lorentz_Norm / w / h;
        }
        case 2: {
            // At x = 0.25 w is 1.41421 and 1 / w^2 is 0.5, so the width at half height is H. The
            // slope constant is twice the factor of x, from the square.
            const float w = 1.0f + 1.6568543f * x;
            a.Prof_Dlog = 3.3137085f / w;
            return 0.81944966f / (w * w) / h;
        }
        case 3: {
            // At x = 0.25 w is 1.5874, and its power -3/2 is 0.5. The slope constant is 1.5 times
            // the factor of x.
            const float w = 1.0f + 2.3496041f * x;
            a.Prof_Dlog = 3.5244062f / w;
            return 0.76642096f * Power_Minus_Three_Halves(w) / h;
        }
        case 4: {
            const Three_Peaks g = Code4_Geometry(a, pattern);
            const float xp = g.up * g.up, xm = g.um * g.um;
            const float v = g.wp * PV_Unit_Area(g.eta, xp) + g.wc * PV_Unit_Area(g.eta, x) +
                            g.wm * PV_Unit_Area(g.eta, xm);
            // Each term is the derivative by that peak's own reduced square, so the quotient is
            // not the slope along x alone.
            if (v != 0.0f)
                a.Prof_Dlog = (g.wp * PV_Unit_Area_Neg_dX(g.eta, xp) + g.wc * PV_Unit_Area_Neg_dX(g.eta, x) +
                               g.wm * PV_Unit_Area_Neg_dX(g.eta, xm)) / v;
            return v / h;
        }
        case 5: {
            const float eta = a.ETA_CUR(a.Prof_Phase, pattern);
            const float v = PV_Unit_Area(eta, x);
            if (v != 0.0f) a.Prof_Dlog = PV_Unit_Area_Neg_dX(eta, x) / v;
            return v / h;
        }
        case 6: {
            // Prof_Dlog is the logarithmic derivative itself, m C' / w with C' = PVII_4W2, so that
            // the per-point width and position derivatives are those of this value.
            const float mexp = a.ETA_CUR(a.Prof_Phase, pattern);
            const Pearson_VII_Constants& c = a.PVII(a.Prof_Phase, pattern);
            // Chosen so that x = 0.25 gives w = 2^(1/m) and w^(-m) = 0.5. An exponent of 1 gives
            // 4, the Lorentzian of code 1. The norm and slope come from the stored constants,
            // which must therefore belong to the same exponent.
            const float cp = 4.0f * (std::exp2(1.0f / mexp) - 1.0f);
            const float w = 1.0f + cp * x;
            a.Prof_Dlog = c.PVII_4MW2 / w;
            return c.PVII_NORM / std::pow(w, mexp) / h;
        }
        case 7:
        case 12: {
            float value = 0.0f;
            // The routine is given H itself, so its value is returned without the division by H
            // that the simpler codes make.
            Axial_Asymmetry_PseudoVoigt(a.ETA_CUR(a.Prof_Phase, pattern), h, a.Prof_SL, a.Prof_DL, a.Prof_X,
                                        a.Prof_Pos, a.Prof_dPos, a.Prof_dH, a.Prof_dEta, a.Prof_dSL, a.Prof_dDL,
                                        value, static_cast<bool>(a.Prof_Asym_On), static_cast<bool>(a.Prof_Asym_Mode));
            return value;
        }
        case 8:
            // Takes the signed distance and not x, so the tables may describe an asymmetric peak.
            return Numerical_Profile(m.Profile_Work, a.Prof_Delta / h, t, a.Prof_Dlog) / h;
        case 9:
        case 10: {
            float value = 0.0f;
            Tof_Back_To_Back(a.Prof_Delta, a.Prof_Tof_1, a.Prof_Tof_2, a.Prof_Tof_3, a.Prof_Tof_4,
                             static_cast<bool>(a.Tof_Lorentz_On), value, nullptr);
            return value;
        }
        case 11: {
            const float etal = a.ETA_CUR(a.Prof_Phase, pattern), etar = a.ETA_RIGHT(a.Prof_Phase, pattern);
            // The centre counts as left. Both shapes have height 1 there, so the halves join
            // whatever their two etas are.
            const float eta = a.Prof_Delta <= 0.0f ? etal : etar;
            // Half the area of each side's unit-height pseudo-Voigt, added. With both etas 0 and
            // equal widths this is 1.064467 H, the inverse of Gauss_Norm / H. Since h enters only
            // here, x must already be reduced by the width of the side the point lies on.
            const float norm = 0.25f * ((1.0126586f * etal + 2.128934f) * h + (1.0126586f * etar + 2.128934f) * a.Prof_H_Right);
            const float l = 1.0f / (1.0f + 4.0f * x);
            const float g = Exp_Minus(Gauss_Exp * x);
            const float v = eta * l + (1.0f - eta) * g;
            if (std::abs(v) > 1e-6f) a.Prof_Dlog = (4.0f * eta * l * l + Gauss_Exp * (1.0f - eta) * g) / v;
            return v / norm;
        }
        case 13: {
            float value = 0.0f;
            Tof_Ikeda_Carpenter(a.Prof_Delta, a.Prof_Tof_6, a.Prof_Tof_1, a.Prof_Tof_2, a.Prof_Tof_3, a.Prof_Tof_4,
                                a.Prof_Tof_5, m.Globals.Pattern_Par(9, pattern), static_cast<bool>(a.Tof_Lorentz_On),
                                value, nullptr);
            return value;
        }
        default:
            Error_Stop(" Illegal profile function request", true);
            return 0.0f;
    }
}

Real Profile_Value(Integer pattern, Integer code, Real x, Real t)
{
    if (code == 5) {  // the pseudo-Voigt without its slope
        Profile_Arguments& a = Job().Profile_Args;
        a.Prof_Dlog = 0.0f;
        return PV_Unit_Area(a.ETA_CUR(a.Prof_Phase, pattern), x) / a.Prof_H;
    }
    if (code != 7 && code != 12) return Profile_Function(pattern, code, x, t);
    Profile_Arguments& a = Job().Profile_Args;
    a.Prof_Dlog = 0.0f;
    return Axial_Asymmetry_PseudoVoigt_Value(a.ETA_CUR(a.Prof_Phase, pattern), a.Prof_H, a.Prof_SL, a.Prof_DL, a.Prof_X,
                                             a.Prof_Pos, static_cast<bool>(a.Prof_Asym_On),
                                             static_cast<bool>(a.Prof_Asym_Mode));
}

void Profile_Code4_Derivative(Integer pattern, Integer which, Real& out)
{
    const Profile_Arguments& a = Job().Profile_Args;
    const Three_Peaks g = Code4_Geometry(a, pattern);
    // The distances are rebuilt from Prof_Delta, so the block must still hold the same point as
    // when the value was taken.
    const float x = g.u * g.u, xp = g.up * g.up, xm = g.um * g.um;
    const float h = a.Prof_H;
    switch (which) {
        case 1:
            out = g.wp * PV_Unit_Area_dEta(xp) + g.wc * PV_Unit_Area_dEta(x) + g.wm * PV_Unit_Area_dEta(xm);
            break;
        // Raising w+ takes the same amount from the centre, hence the difference of the two
        // shapes.
        case 2: out = PV_Unit_Area(g.eta, xp) - PV_Unit_Area(g.eta, x); break;
        case 3: out = PV_Unit_Area(g.eta, xm) - PV_Unit_Area(g.eta, x); break;
        case 4:
            // The offset enters up with a plus and um with a minus, so the two terms have opposite
            // signs.
            out = 2.0f * (g.um * g.wm * PV_Unit_Area_Neg_dX(g.eta, xm) - g.up * g.wp * PV_Unit_Area_Neg_dX(g.eta, xp)) / h;
            break;
        case 5:  // each peak moves with the position: d x_i / d Pos = -2 u_i / H
            out = 2.0f *
                  (g.wp * g.up * PV_Unit_Area_Neg_dX(g.eta, xp) + g.wc * g.u * PV_Unit_Area_Neg_dX(g.eta, x) +
                   g.wm * g.um * PV_Unit_Area_Neg_dX(g.eta, xm)) / h;
            break;
        case 6:  // d x_i / d H = -2 x_i / H
            // Covers only the change of the reduced distances; the factor 1 / H of the returned
            // value needs its own term.
            out = 2.0f *
                  (g.wp * xp * PV_Unit_Area_Neg_dX(g.eta, xp) + g.wc * x * PV_Unit_Area_Neg_dX(g.eta, x) +
                   g.wm * xm * PV_Unit_Area_Neg_dX(g.eta, xm)) / h;
            break;
        default: break;
    }
}

}  // namespace bremtok::engine
