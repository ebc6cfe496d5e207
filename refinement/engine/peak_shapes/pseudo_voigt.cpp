// The normalised pseudo-Voigt of the peak shapes (single precision).
#include "refinement/engine/peak_shapes/pseudo_voigt.h"

#include <cmath>

namespace bremtok::engine {

namespace {

float Gauss_Part(float x) { return Exp_Minus(2.7725887f * x); }
float Lorentz_Part(float x) { return Lorentz_Of(x); }

}  // namespace

float PV_Unit_Area(float eta, float x) { return PV_Area_Of(eta, Gauss_Part(x), Lorentz_Part(x)); }

float PV_Unit_Area_Neg_dX(float eta, float x) { return PV_Area_Neg_dX_Of(eta, Gauss_Part(x), Lorentz_Part(x)); }

float PV_Unit_Area_dEta(float x) { return PV_Area_dEta_Of(Gauss_Part(x), Lorentz_Part(x)); }

float PV_Unit_Height(float eta, float x) { return (1.0f - eta) * Gauss_Part(x) + eta * Lorentz_Part(x); }

float PV_Unit_Height_dEta(float x) { return Lorentz_Part(x) - Gauss_Part(x); }

void PV_To_HG_HL(float H, float eta, float& HG, float& HL)
{
    constexpr float pi = 3.14159265f;
    constexpr float two_over_pi = 2.0f / pi;
    const float phi = 2.0f * (eta / pi + (1.0f - eta) / 2.1289341f);
    const float beta = H / phi;
    float beta_g = beta, beta_l = 0.0f;
    // The same constant in the test and under the root, so that phi = 2/pi cannot give NaN.
    if (phi >= two_over_pi) {
        beta_g = beta * (0.642f + 1.4187f * std::sqrt(phi - two_over_pi) - 2.2043f * phi + 1.8706f * phi * phi);
        beta_l = beta * (2.0207f - 0.4803f * phi - 1.7756f * phi * phi);
    }
    HG = 2.0f * beta_g / 2.1289341f;
    HL = two_over_pi * beta_l;
}

}  // namespace bremtok::engine
