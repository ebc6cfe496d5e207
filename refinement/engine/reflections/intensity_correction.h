// The intensity-correction factor LP of a powder reflection: the Lorentz factor of the pattern
// kind, for constant wavelength the absorption, illumination and polarisation terms of the
// geometry Ilo, then the pattern's user correction (table or polynomial).
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// LP of a reflection of phase in pattern. x is sin^2 theta for angle patterns (Uni other than
// 1 and 2) and d otherwise; sin_theta and cos_theta serve the angle formulas only; position is
// 2 theta in degrees for angle patterns and the position on the pattern's scale otherwise;
// wavelength (1 or 2) selects muR. Returns false, with lp = 0, when the factor does not exist
// for these angles: sin^2 theta outside [1e-10, 1), a beam that leaves a flat sample through
// the face it cannot (Ilo 1 with 2 theta <= PSD, Ilo 4 with 2 theta + PSD >= 180), or a value
// that is no finite number.
//
// Cylinder absorption (Ilo 0, 3, -2): Iabscor 2 the low-absorption series, Iabscor 4 the exact
// transmission (Cylinder_Transmission). Flat plate in transmission with fixed incidence PSD
// (Ilo 4): A = exp(-mu/sin w) E(mu (1/sin w - 1/sin(2 theta + w))), E(z) = (e^z - 1)/z, the
// transmitted fraction per unit thickness, 1 at mu = 0.
bool Intensity_Correction_Factor(Integer phase, Integer pattern, Real x, Real sin_theta, Real cos_theta,
                                 Real position, Integer wavelength, Real& lp);

// The intensity factor of powder reflection k of pattern n at its current place, as the cycles
// move it: REFS(k, 3, n) = Position_Free_Factor(k, n) x LP with the arguments of
// Intensity_Correction_Factor. Where LP does not exist there, REFS(k, 3, n) keeps its last value.
void Follow_Intensity_Factor(Integer k, Integer n, Integer phase, Real x, Real sin_theta, Real cos_theta, Real position,
                             Integer wavelength);

// d ln LP / d(2 theta), per degree, of a reflection of a constant-wavelength pattern at
// sin^2 theta = sin2 and position (2 theta plus its shifts) as the Bragg angle moves: the central
// difference over 2 theta +- 0.05 degrees, which every geometry and user correction take alike;
// 0 where LP does not exist on both sides.
Real Intensity_Correction_Slope(Integer phase, Integer pattern, Real sin2, Real position, Integer wavelength);

// The pattern's user correction at a position: the table of Cor = 1 (Cor_Second the abscissae,
// Cor_Value the ordinates, linear between neighbours and beyond both ends along the end
// intervals), else the polynomial of Cor_Polynomial (Cor_Value(1..Cor_Count) the coefficients
// of position^0, position^1, ...), else 1. A table of one row gives its ordinate; an interval
// of zero width its left ordinate.
Real Pattern_User_Correction(Integer pattern, Real position);

}  // namespace bremtok::engine
