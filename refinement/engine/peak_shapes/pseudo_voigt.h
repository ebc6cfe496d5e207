// Thompson-Cox-Hastings widths and the normalised pseudo-Voigt of the peak shapes (single precision).
#pragma once

#include <cmath>

namespace bremtok::engine {

// exp(-a): where the single-precision result rounds to 0 (a above 104), 0 at once, without the
// library's underflow path, which costs as much as the exponential (half the points of a
// Gaussian 12 widths out lie there). The same number in every case.
inline float Exp_Minus(float a) { return a > 104.0f ? 0.0f : std::exp(-a); }

// Total FWHM H and mixing eta of the pseudo-Voigt that stands for a Voigt of Gaussian FWHM HG
// and Lorentzian FWHM HL; eta is floored at 1e-6.
void TCH_FWHM_Eta(float HG, float HL, float& H, float& eta);

// Mode 0: H (fifth root of |S|) and q = HL/H, and eta when present. Mode 1: dH/dHG and dH/dHL
// with the caller's H, only when both are present. Mode 2: d eta/dq with the caller's q, when
// present. Any other mode does nothing.
void TCH_FWHM_Eta_By_Mode(int mode, float HG, float HL, float& H, float& q, float* eta,
                          float* dH_dHG, float* dH_dHL, float* deta_dq);

// The four partial derivatives at (HG, HL) with the caller's H; the eta derivatives are those
// of the unfloored cubic.
void TCH_Derivatives(float HG, float HL, float H, float& dH_dHG, float& dH_dHL, float& deta_dHG,
                     float& deta_dHL);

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
