// The normalised pseudo-Voigt of the peak shapes, with the library's Thompson-Cox-Hastings widths
// (single precision).
#pragma once

#include <cmath>

#include "halvane/base/tch_widths.h"

namespace bremtok::engine {

// exp(-a): where the single-precision result rounds to 0 (a above 104), 0 at once, without the
// library's underflow path, which costs as much as the exponential (half the points of a
// Gaussian 12 widths out lie there). The same number in every case.
inline float Exp_Minus(float a) { return a > 104.0f ? 0.0f : std::exp(-a); }

// The Thompson-Cox-Hastings forms are the library's.
using halvane::profiles::TCH_Derivatives;
using halvane::profiles::TCH_FWHM_Eta;
using halvane::profiles::TCH_FWHM_Eta_By_Mode;

// x = (delta / H)^2. PV_Unit_Area(eta, x) / H is the unit-area pseudo-Voigt of FWHM H; eta is
// not clamped.
float PV_Unit_Area(float eta, float x);
float PV_Unit_Area_Neg_dX(float eta, float x);  // -d PV_Unit_Area / dx
float PV_Unit_Area_dEta(float x);
float PV_Unit_Height(float eta, float x);
float PV_Unit_Height_dEta(float x);

// Gaussian and Lorentzian FWHM of the Voigt with the FWHM and integral breadth of (H, eta).
void PV_To_HG_HL(float H, float eta, float& HG, float& HL);

}  // namespace bremtok::engine
