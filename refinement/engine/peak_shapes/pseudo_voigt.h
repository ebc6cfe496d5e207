// The normalised pseudo-Voigt of the peak shapes, with the library's Thompson-Cox-Hastings widths
// (single precision).
#pragma once

#include <cmath>

#include "halvane/base/tch_widths.h"

// Its templates also run on eight lanes, in registers of inline code only: the ABI note does not
// apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace bremtok::engine {

// exp(-a): where the single-precision result rounds to 0 (a above 104), 0 at once, without the
// library's underflow path, which costs as much as the exponential (half the points of a
// Gaussian 12 widths out lie there). The same number in every case.
inline float Exp_Minus(float a) { return a > 104.0f ? 0.0f : std::exp(-a); }

// The Thompson-Cox-Hastings forms are the library's.
using halvane::profiles::TCH_Derivatives;
using halvane::profiles::TCH_FWHM_Eta;
using halvane::profiles::TCH_FWHM_Eta_By_Mode;

// The unit-area pseudo-Voigt's formulas at x = (delta / H)^2 from its Gaussian part
// G = exp(-4 ln2 x) and Lorentzian part L = Lorentz_Of(x), at one point or eight lanes (eta a
// float): the routines below and the cycle's lanes compute by these.
template <class T>
[[gnu::always_inline]] inline T Lorentz_Of(T x)
{
    return 1.0f / (1.0f + 4.0f * x);
}
template <class E, class T>
[[gnu::always_inline]] inline T PV_Area_Of(E eta, T G, T L)
{
    return (1.0f - eta) * 0.93943727f * G + eta * 0.63661975f * L;
}
template <class E, class T>
[[gnu::always_inline]] inline T PV_Area_Neg_dX_Of(E eta, T G, T L)
{
    return 2.546479f * eta * L * L + (1.0f - eta) * 2.6046731f * G;
}
template <class T>
[[gnu::always_inline]] inline T PV_Area_dEta_Of(T G, T L)
{
    return 0.63661975f * L - 0.93943727f * G;
}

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
