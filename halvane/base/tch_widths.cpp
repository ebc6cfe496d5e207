// Thompson-Cox-Hastings width and mixing of the pseudo-Voigt and their derivatives.
#include "halvane/base/tch_widths.h"

#include <algorithm>
#include <cmath>

namespace halvane::profiles {

namespace {

// The widths are scaled by the larger one before the fifth powers are formed: repaired widths
// of 1e-10 would otherwise underflow S to 0 and give H = 0 and q = 0/0.
struct Scaled_Widths {
    float m = 0;  // max(|HG|, |HL|)
    float g = 0;  // HG / m
    float l = 0;  // HL / m
};

Scaled_Widths Scale(float HG, float HL)
{
    Scaled_Widths w;
    w.m = std::max(std::abs(HG), std::abs(HL));
    if (w.m > 0.0f) {
        w.g = HG / w.m;
        w.l = HL / w.m;
    }
    return w;
}

// S / m^5.
float Quintic(const Scaled_Widths& w)
{
    const float g = w.g, l = w.l;
    const float g2 = g * g, l2 = l * l;
    return g2 * g2 * g + 2.69269f * g2 * g2 * l + 2.42843f * g2 * g * l2 + 4.47163f * g2 * l2 * l +
           0.07842f * g * l2 * l2 + l2 * l2 * l;
}

float Eta_Of_Q(float q) { return std::max(q * (1.36603f - 0.47719f * q + 0.11116f * q * q), 1e-6f); }

float Deta_Dq(float q) { return 1.36603f - 0.95438f * q + 0.33348f * q * q; }

float Ratio(float HL, float H) { return H != 0.0f ? HL / H : 0.0f; }

// dH/dHG and dH/dHL with the caller's H: 0.2 dS/dHG / H^4, formed on the scaled widths.
void Width_Derivatives(float HG, float HL, float H, float& dH_dHG, float& dH_dHL)
{
    const Scaled_Widths w = Scale(HG, HL);
    const float h = w.m > 0.0f ? H / w.m : 0.0f;
    const float h4 = h * h * h * h;
    if (h4 == 0.0f) {
        dH_dHG = dH_dHL = 0.0f;
        return;
    }
    const float g = w.g, l = w.l;
    const float g2 = g * g, l2 = l * l;
    dH_dHG = (5.0f * g2 * g2 + 10.77076f * g2 * g * l + 7.28529f * g2 * l2 + 8.94326f * g * l2 * l +
              0.07842f * l2 * l2) * 0.2f / h4;
    dH_dHL = (2.69269f * g2 * g2 + 4.85686f * g2 * g * l + 13.41489f * g2 * l2 + 0.31368f * g * l2 * l +
              5.0f * l2 * l2) * 0.2f / h4;
}

}  // namespace

void TCH_FWHM_Eta(float HG, float HL, float& H, float& eta)
{
    const Scaled_Widths w = Scale(HG, HL);
    H = w.m * std::pow(Quintic(w), 0.2f);
    eta = Eta_Of_Q(Ratio(HL, H));
}

void TCH_FWHM_Eta_By_Mode(int mode, float HG, float HL, float& H, float& q, float* eta,
                          float* dH_dHG, float* dH_dHL, float* deta_dq)
{
    switch (mode) {
    case 0: {
        const Scaled_Widths w = Scale(HG, HL);
        H = w.m * std::pow(std::abs(Quintic(w)), 0.2f);
        q = Ratio(HL, H);
        if (eta) *eta = Eta_Of_Q(q);
        break;
    }
    case 1:
        if (dH_dHG && dH_dHL) Width_Derivatives(HG, HL, H, *dH_dHG, *dH_dHL);
        break;
    case 2:
        if (deta_dq) *deta_dq = Deta_Dq(q);
        break;
    default:
        break;
    }
}

void TCH_Derivatives(float HG, float HL, float H, float& dH_dHG, float& dH_dHL, float& deta_dHG,
                     float& deta_dHL)
{
    Width_Derivatives(HG, HL, H, dH_dHG, dH_dHL);
    if (H == 0.0f) {
        deta_dHG = deta_dHL = 0.0f;
        return;
    }
    const float q = HL / H;
    const float e = Deta_Dq(q);
    deta_dHG = -e * q * dH_dHG / H;
    deta_dHL = e * (1.0f - q * dH_dHL) / H;
}

}  // namespace halvane::profiles
