// The shape of one constant-wavelength peak at the cycle's parameters, for every routine that
// evaluates it point by point: position with the zero and displacement terms, mixing or Pearson VII
// exponent, the right-hand values of the split profile, the three-peak arguments and the two-term
// asymmetry factor.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The displacement term multiplies cos(2theta) instead of cos(theta): Job 1 or 3, Ilo 3 or -2.
bool Cos2T_Shift(Integer pattern);

// Where a peak of phase p in pattern n at Bragg angle tth (REFS(k, 2)) falls: pos = tth with Zero,
// the phase's zero and the displacement terms; their factors and d pos / d tth.
struct CW_Peak_Position_Terms {
    Real pos = 0.0f, dpos_dtth = 1.0f, disp_cos = 0.0f, disp_sin = 0.0f;
};
CW_Peak_Position_Terms CW_Peak_Position(Integer n, Integer p, Real tth);

// What the points of reflection k of pattern n need of its shape.
struct CW_Peak_Shape {
    Integer phase = 1, code = 0;
    Real tth = 0.0f;        // REFS(k, 2): the Bragg position with its shifts
    Real pos = 0.0f;        // tth with Zero, the phase's zero and the displacement terms
    Real dpos_dtth = 1.0f;  // d pos / d tth through the displacement terms
    Real disp_cos = 0.0f;   // the factor of SyCos: cos(theta), or cos(2theta) (Cos2T_Shift)
    Real disp_sin = 0.0f;   // the factor of SySin: sin(2theta)
    Real H = 0.0f;          // REFS(k, 1): FWHM, the left-hand one of the split profile
    Real HR = 0.0f;         // right-hand FWHM (code 11)
    Real eta = 0.0f;        // mixing, Pearson VII exponent m (code 6), left mixing (code 11)
    Real eta_right = 0.0f;  // code 11
    Real norm = 1.0f;       // code 11: the normalisation of the two halves
    Real tan_theta = 0.0f, tan_2theta = 0.0f;
    bool asym_on = false;   // the peak lies at or below AsyLim
    Real asym[4] = {0.0f, 0.0f, 0.0f, 0.0f};  // Asym1 to Asym4
};

// The shape of reflection k of pattern n, tan(theta) and tan(2theta) as the caller takes them:
// sets the phase's ETA_CUR, ETA_RIGHT and Pearson VII constants and the peak's part of the
// profile-argument block (Prof_Phase, Prof_Asym_On, Prof_H, Prof_H_Right, Prof_SL, Prof_DL,
// Prof_Pos, the three-peak triple). A Pearson VII exponent below 0.6 stops the program after
// its listing line.
CW_Peak_Shape Set_CW_Peak_Shape(Integer k, Integer n, Real tan_theta, Real tan_2theta);

// The asymmetry factor a = 1 - A of the peak at delta = x - pos, with Fa, Fb, dA/dz (z = delta
// / H); a factor that would be zero or negative is 1e-4 and floored is set, A then no longer
// depending on anything. Without asymmetry a = 1 and every output is 0.
struct Asymmetry_Terms {
    Real a = 1.0f, Fa = 0.0f, Fb = 0.0f, A = 0.0f, dA_dz = 0.0f, z = 0.0f;
    bool floored = false;
};
Asymmetry_Terms CW_Asymmetry(const CW_Peak_Shape& s, Real delta);
// Whether the factor below can differ from 1: the asymmetry on and a coefficient not 0.
inline bool CW_Has_Asymmetry(const CW_Peak_Shape& s)
{
    return s.asym_on && (s.asym[0] != 0.0f || s.asym[1] != 0.0f || s.asym[2] != 0.0f || s.asym[3] != 0.0f);
}
// Its factor a alone: 1 without the asymmetry on or with its four coefficients 0 (1 - 0 Fa - 0 Fb
// is 1 too), without the exponential.
Real CW_Asymmetry_Factor(const CW_Peak_Shape& s, Real delta);

}  // namespace bremtok::engine
