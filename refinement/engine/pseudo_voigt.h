// Profile functions of the refinement cycle: the Thompson-Cox-Hastings pseudo-Voigt.
#pragma once

namespace bremtok::engine {

// Total full width at half maximum H and mixing parameter eta (never below 1e-6) of a
// Thompson-Cox-Hastings pseudo-Voigt from its Gaussian and Lorentzian widths.
void TCH_FWHM_Eta(float HG, float HL, float& H, float& eta);

}  // namespace bremtok::engine
