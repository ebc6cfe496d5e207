// Normalised peak shapes in single precision, each as a value and as a value with its partial
// derivatives: dpar(1) is d/dx, dpar(1 + i) d/dpar(i). Parameters and derivatives may be array
// sections of any stride; an absent dpar gives the value only. Widths are full widths at half
// maximum. The streak broadening and the powder-pattern simulator share them.
#pragma once

#include <cstddef>

namespace bremtok::stacking {

// par(i), i from 1, over a stride.
struct Profile_Par {
    const float* p = nullptr;
    std::ptrdiff_t stride = 1;
    Profile_Par(const float* first, std::ptrdiff_t step = 1) : p(first), stride(step) {}
    float operator()(int i) const { return p[(i - 1) * stride]; }
};

// dpar(i), i from 1, over a stride; a null pointer is an absent dpar.
struct Profile_Der {
    float* p = nullptr;
    std::ptrdiff_t stride = 1;
    Profile_Der() = default;
    Profile_Der(float* first, std::ptrdiff_t step = 1) : p(first), stride(step) {}
    explicit operator bool() const { return p != nullptr; }
    float& operator()(int i) const { return p[(i - 1) * stride]; }
};

// alpha, beta: N e^(alpha x) below 0, N e^(-beta x) from 0, N = alpha beta / (2 (alpha + beta)).
float Back_To_Back_Profile_Value(float x, Profile_Par par);
void Back_To_Back_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// beta: beta e^(-beta x) from 0, 0 below.
float Exponential_Profile_Value(float x, Profile_Par par);
void Exponential_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// H.
float Gaussian_Profile_Value(float x, Profile_Par par);
void Gaussian_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// H: 1/H on [-H/2, H/2], ends included.
float Hat_Profile_Value(float x, Profile_Par par);
void Hat_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// alpha, beta, R; 0 below 0.
float Ikeda_Carpenter_Profile_Value(float x, Profile_Par par);
void Ikeda_Carpenter_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// H.
float Lorentzian_Profile_Value(float x, Profile_Par par);
void Lorentzian_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// H, eta.
float PV_Profile_Value(float x, Profile_Par par);
void PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// H1, H2, eta1, eta2: the left side below 0, the right side from 0, one normaliser.
float Split_PV_Profile_Value(float x, Profile_Par par);
void Split_PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});
// HG, HL: the pseudo-Voigt of the Thompson-Cox-Hastings width and mixing (halvane/base/tch_widths).
float TCH_PV_Profile_Value(float x, Profile_Par par);
void TCH_PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar = {});

}  // namespace bremtok::stacking
