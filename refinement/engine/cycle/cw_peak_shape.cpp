// The shape of a constant-wavelength peak: position, mixing, split halves, three peaks, asymmetry.
#include "refinement/engine/cycle/cw_peak_shape.h"

#include <cmath>

#include "halvane/base/format.h"
#include "refinement/engine/job/irefs.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/peak_shapes/pearson_vii.h"

namespace bremtok::engine {

namespace {

// Turns a reflection's stored position and width into its profile shape at the current parameters,
// and supplies the asymmetry multiplier for a point at a given distance from the peak.
// Set_CW_Peak_Shape calls CW_Peak_Position and leaves its result in two places: the returned
// struct and the shared Profile_Args block, whose single set of peak values the next call
// overwrites. CW_Asymmetry works from the struct alone, so it stays valid for an earlier peak.
constexpr Real Deg = 57.2958f;  // the degrees of the positions' sines and cosines

}  // namespace

bool Cos2T_Shift(Integer n)
{
    const Pattern_Setup& p = Job().Patterns;
    return p.Job(n) == 1 || p.Job(n) == 3 || p.Ilo(n) == 3 || p.Ilo(n) == -2;
}

CW_Peak_Position_Terms CW_Peak_Position(Integer n, Integer p, Real tth)
{
    const Job_Model& m = Job();
    auto par = [&](Integer slot) { return m.Phase_Params.Phase_Par(p, slot, n); };
    const auto& glb = m.Globals.Pattern_Par;
    // The displacement terms on the Bragg angle with its shifts.
    const Real sysin = glb(3, n) + par(97), sycos = glb(2, n) + par(96);
    const Real two_t = tth / Deg;
    const bool cos2 = Cos2T_Shift(n);
    const Real c1 = cos2 ? std::cos(two_t) : std::cos(0.5f * two_t);
    // Both branches are slopes per degree: the angle inside is in radians, hence the division by
    // Deg, and the half angle brings the factor 0.5.
    const Real dc1 = cos2 ? -std::sin(two_t) / Deg : -0.5f * std::sin(0.5f * two_t) / Deg;
    CW_Peak_Position_Terms t;
    t.disp_cos = c1;
    t.disp_sin = std::sin(two_t);
    t.pos = tth + glb(1, n) + par(95) + sysin * t.disp_sin + sycos * c1;
    // With sysin = 0.1, sycos = 0 and tth = 60, the sine term moves the position by 0.0866 and the
    // slope by 0.1 * 0.5 / 57.2958 = 0.00087.
    t.dpos_dtth = 1.0f + sysin * std::cos(two_t) / Deg + sycos * dc1;
    return t;
}

CW_Peak_Shape Set_CW_Peak_Shape(Integer k, Integer n, Real tan_theta, Real tan_2theta)
{
    Job_Model& m = Job();
    const Pattern_Reflections& r = m.Reflections;
    Profile_Arguments& a = m.Profile_Args;
    CW_Peak_Shape s;
    s.phase = Irefs_Phase(r.IREFS(k, n));
    const Integer p = s.phase;
    s.code = m.Phases.Npr(p, n);
    auto par = [&](Integer slot) { return m.Phase_Params.Phase_Par(p, slot, n); };
    s.tth = r.REFS(k, 2, n);
    s.H = r.REFS(k, 1, n);
    s.tan_theta = tan_theta;
    s.tan_2theta = tan_2theta;

    const CW_Peak_Position_Terms at = CW_Peak_Position(n, p, s.tth);
    s.disp_cos = at.disp_cos;
    s.disp_sin = at.disp_sin;
    s.pos = at.pos;
    s.dpos_dtth = at.dpos_dtth;

    s.asym_on = s.tth <= m.Patterns.AsyLim(n);
    s.asym[0] = par(14);
    s.asym[1] = par(35);
    s.asym[2] = par(36);
    s.asym[3] = par(37);

    Real& eta_cur = a.ETA_CUR(p, n);
    switch (s.code) {
        case 5:
        case 11:
        case 12: eta_cur = par(15) * s.tth + par(17) + par(33) * s.H; break;
        case 6: {
            // For tth = 50, par(15) = 0.5, par(17) = 2 and par(16) = 0.25 the exponent is 1 + 2 +
            // 1 = 4.
            const Real mexp = 100.0f * par(15) / s.tth + par(17) + 10000.0f * par(16) / (s.tth * s.tth);
            eta_cur = mexp;
            if (!Set_Pearson_VII(mexp, a.PVII(p, n))) {
                halvane::io::Write_Formatted(7, "(//a,f6.2//)", {Pearson_VII_Listing_Text, mexp});
                Error_Stop(Pearson_VII_Stop_Text, true);
            }
            break;
        }
        // GAM must already hold this reflection's mixing when code 7 gets here.
        case 7: eta_cur = r.GAM(k, n); break;
        case 4:
            eta_cur = par(17);
            a.Prof_Offset = par(41) * tan_theta * 57.29578f;
            a.Prof_W_Minus = par(42) * tan_theta + par(16);
            a.Prof_W_Plus = par(15);
            break;
        // Other codes leave ETA_CUR as it was, and s.eta then takes that stored value.
        default: break;
    }
    s.eta = eta_cur;
    if (s.code == 11) {
        s.eta_right = a.ETA_RIGHT(p, n) = par(50) * s.tth + par(49);
        s.HR = r.HALFL(k, n);
        // The area of two half peaks of unit height: with both mixings 0 and both widths 1 it is
        // 0.25 * 2 * 2.128934 = 1.064467, the area of a Gaussian of unit FWHM.
        s.norm = 0.25f * ((1.0126586f * s.eta + 2.128934f) * s.H + (1.0126586f * s.eta_right + 2.128934f) * s.HR);
    }
    a.Prof_Phase = p;
    a.Prof_Asym_On = s.asym_on;
    a.Prof_H = s.H;
    a.Prof_H_Right = s.HR;
    a.Prof_Pos = s.pos;
    if (s.code == 7 || s.code == 12) {
        a.Prof_SL = r.SL_I(k, n) + par(41);
        a.Prof_DL = r.DL_I(k, n) + par(42);
    }
    return s;
}

Asymmetry_Terms CW_Asymmetry(const CW_Peak_Shape& s, Real delta)
{
    Asymmetry_Terms t;
    if (!s.asym_on) return t;
    t.z = delta / s.H;
    // Asymmetry_Fa_Fb's exponential, which dFa needs too.
    const Real e = std::exp(-t.z * t.z);
    // Fa and Fb are odd in z: what one side of the peak loses the other gains, and at the centre
    // the factor is 1. At z = 1 both are 2/e = 0.736.
    t.Fa = 2.0f * t.z * e;
    t.Fb = (4.0f * t.z * t.z - 3.0f) * t.Fa;
    // Both tangents are divisors, so they must not be 0 for a peak with asym_on.
    const Real ca = 1.0f / s.tan_theta, cb = 1.0f / s.tan_2theta;
    t.A = (s.asym[0] * t.Fa + s.asym[1] * t.Fb) * ca + (s.asym[2] * t.Fa + s.asym[3] * t.Fb) * cb;
    t.a = 1.0f - t.A;
    if (t.a <= 0.0f) {
        t.a = 1.0e-4f;
        // Returning here keeps dA_dz at 0, which matches a factor held constant.
        t.floored = true;
        return t;
    }
    const Real dFa = 2.0f * e * (1.0f - 2.0f * t.z * t.z);
    const Real dFb = 8.0f * t.z * t.Fa + (4.0f * t.z * t.z - 3.0f) * dFa;
    t.dA_dz = (s.asym[0] * dFa + s.asym[1] * dFb) * ca + (s.asym[2] * dFa + s.asym[3] * dFb) * cb;
    return t;
}

Real CW_Asymmetry_Factor(const CW_Peak_Shape& s, Real delta)
{
    if (!CW_Has_Asymmetry(s)) return 1.0f;
    return CW_Asymmetry(s, delta).a;
}

}  // namespace bremtok::engine
