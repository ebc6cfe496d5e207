// Thompson-Cox-Hastings width and mixing of the pseudo-Voigt that stands for a Voigt, with their
// derivatives (single precision): one copy for the refinement engine, the stacking engine and
// every other peak-shape user.
#pragma once

namespace halvane::profiles {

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

}  // namespace halvane::profiles
