// The peak shapes and their closed-form derivatives.
#include "stacking/peak_profiles.h"

#include <cmath>

#include "halvane/base/tch_widths.h"

namespace bremtok::stacking {

namespace {

// Evaluates peak shapes in float, with closed-form derivatives on request. The symmetric shapes
// are built from Gauss and Lorentz, whose derivative helpers reuse the value already computed;
// PV_With_Der mixes them for both the plain and the Thompson-Cox-Hastings pseudo-Voigt. The
// Ikeda-Carpenter and split shapes get their value by calling the derivative routine without dpar,
// so one formula serves both. Each derivative routine sets value even when dpar is absent. Widths
// and decay constants are divided by without a check and must not be zero.
constexpr float FOUR_LN2 = 2.7725887f;
constexpr float G_NORM = 0.93943727f;
constexpr float L_NORM = 0.63661975f;
constexpr float SPV_A = 2.128934f;
constexpr float SPV_B = 1.0126586f;
constexpr float SPV_B4 = 0.25316465f;

// At x = H/2 the exponent is -ln 2, which gives half the peak height, so H is the full width at
// half maximum. The Lorentzian below gets there through 1 / (1 + 1).
float Gauss(float x, float H) { return G_NORM / H * std::exp(-FOUR_LN2 * x * x / (H * H)); }
float Lorentz(float x, float H) { return L_NORM / H / (1.0f + 4.0f * x * x / (H * H)); }

// The Gaussian and Lorentzian derivatives in x and H at their values g and l.
void Gauss_Der(float x, float H, float g, float& dx, float& dH)
{
    const float c = FOUR_LN2 / (H * H);
    dx = -2.0f * c * x * g;
    // H acts twice: the width in the exponent gives the positive term, the 1/H in front gives the
    // -1.
    dH = (2.0f * c * x * x - 1.0f) * g / H;
}

void Lorentz_Der(float x, float H, float l, float& dx, float& dH)
{
    // As l = a / (1 + b x^2), the quotient l / a stands for the denominator and nothing is
    // evaluated again. At x = H/2 the H derivative is 0, since b x^2 = 1 and l / a = 1/2.
    const float a = L_NORM / H, b = 4.0f / (H * H);
    dx = -2.0f * b * x * l * l / a;
    dH = (2.0f * b * x * x * l / a - 1.0f) * l / H;
}

// The pseudo-Voigt at (H, eta) with its x, H and eta derivatives.
float PV_With_Der(float x, float H, float eta, float& dx, float& dH, float& deta)
{
    const float g = Gauss(x, H), l = Lorentz(x, H);
    float gx, gH, lx, lH;
    Gauss_Der(x, H, g, gx, gH);
    Lorentz_Der(x, H, l, lx, lH);
    dx = (1.0f - eta) * gx + eta * lx;
    dH = (1.0f - eta) * gH + eta * lH;
    // The mixture is linear in eta, so this derivative is just the difference of the two shapes.
    deta = l - g;
    return (1.0f - eta) * g + eta * l;
}

// The total width of |S|^0.2 and the floored mixing.
void TCH_Width(float HG, float HL, float& H, float& eta)
{
    // The call also fills q, which is dropped; only H and eta go back.
    float q;
    halvane::profiles::TCH_FWHM_Eta_By_Mode(0, HG, HL, H, q, &eta, nullptr, nullptr, nullptr);
}

}  // namespace

float Back_To_Back_Profile_Value(float x, Profile_Par par)
{
    const float a = par(1), b = par(2);
    const float N = 0.5f * a * b / (a + b);
    return x < 0.0f ? N * std::exp(a * x) : N * std::exp(-b * x);
}

void Back_To_Back_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float a = par(1), b = par(2);
    value = Back_To_Back_Profile_Value(x, par);
    if (!dpar) return;
    // d ln N / d alpha and d ln N / d beta.
    const float na = b / (a * (a + b)), nb = a / (b * (a + b));
    // x stands only in the exponent of its own side, so the other constant acts through N alone.
    // For alpha = beta = 1 and x = -1, na is 0.5 and the alpha derivative is (0.5 - 1) times the
    // value. At x = 0 the right-hand branch applies.
    if (x < 0.0f) {
        dpar(1) = a * value;
        dpar(2) = value * (na + x);
        dpar(3) = value * nb;
    } else {
        dpar(1) = -b * value;
        dpar(2) = value * na;
        dpar(3) = value * (nb - x);
    }
}

float Exponential_Profile_Value(float x, Profile_Par par)
{
    const float b = par(1);
    return x < 0.0f ? 0.0f : b * std::exp(-b * x);
}

void Exponential_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float b = par(1);
    value = Exponential_Profile_Value(x, par);
    if (!dpar) return;
    if (x < 0.0f) {
        dpar(1) = dpar(2) = 0.0f;
    } else {
        dpar(1) = -b * value;
        // Rise in height and faster decay cancel at x = 1 / b: with b = 2 and x = 0.5 the
        // derivative is 0.
        dpar(2) = value * (1.0f / b - x);
    }
}

float Gaussian_Profile_Value(float x, Profile_Par par) { return Gauss(x, par(1)); }

void Gaussian_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    value = Gauss(x, par(1));
    if (dpar) Gauss_Der(x, par(1), value, dpar(1), dpar(2));
}

float Hat_Profile_Value(float x, Profile_Par par)
{
    const float H = par(1);
    return x >= -0.5f * H && x <= 0.5f * H ? 1.0f / H : 0.0f;
}

void Hat_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float H = par(1);
    value = Hat_Profile_Value(x, par);
    if (!dpar) return;
    dpar(1) = 0.0f;
    // Inside the hat only the height 1/H depends on H: H = 2 gives a value of 0.5 and a derivative
    // of -0.25. The jumps at the two edges are not represented, neither here nor in d/dx.
    dpar(2) = value != 0.0f ? -1.0f / (H * H) : 0.0f;
}

float Ikeda_Carpenter_Profile_Value(float x, Profile_Par par)
{
    float v;
    Ikeda_Carpenter_Profile_Der(x, par, v);
    return v;
}

void Ikeda_Carpenter_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float a = par(1), b = par(2), R = par(3);
    // All four derivatives are cleared as well, so the caller's array keeps nothing from an
    // earlier point.
    if (x < 0.0f) {
        value = 0.0f;
        if (dpar)
            for (int i = 1; i <= 4; ++i) dpar(i) = 0.0f;
        return;
    }
    // K and the derivatives divide by powers of d, so alpha and beta must differ.
    const float d = a - b;
    const float Ea = std::exp(-a * x), Eb = std::exp(-b * x);
    // P is the series of e^(d x) up to its square term. B below is therefore Ea times the rest of
    // that series, which starts at (d x)^3 / 6 and balances the d^3 under K.
    const float P = 1.0f + d * x + 0.5f * d * d * x * x;
    const float K = 2.0f * R * b / (d * d * d);
    const float B = Eb - Ea * P;
    const float S = (1.0f - R) * x * x * Ea + K * B;
    const float c = 0.5f * a * a * a;
    value = c * S;
    if (!dpar) return;
    const float dP = x + d * x * x;  // dP/dd
    const float dS_dx = (1.0f - R) * (2.0f * x - a * x * x) * Ea + K * (-b * Eb + a * Ea * P - Ea * (d + d * d * x));
    // alpha enters through Ea, through d in K (K goes as d^-3, hence -3 K / d) and through P. For
    // beta the d terms change sign, and the factor b in K adds 2 R / d^3.
    const float dS_da = -(1.0f - R) * x * x * x * Ea - 3.0f * K / d * B + K * (x * Ea * P - Ea * dP);
    const float dS_db = (2.0f * R / (d * d * d) + 3.0f * K / d) * B + K * (-x * Eb + Ea * dP);
    const float dS_dR = -x * x * Ea + 2.0f * b / (d * d * d) * B;
    dpar(1) = c * dS_dx;
    // Product rule: c = a^3 / 2 has the derivative 1.5 a^2.
    dpar(2) = 1.5f * a * a * S + c * dS_da;
    dpar(3) = c * dS_db;
    dpar(4) = c * dS_dR;
}

float Lorentzian_Profile_Value(float x, Profile_Par par) { return Lorentz(x, par(1)); }

void Lorentzian_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    value = Lorentz(x, par(1));
    if (dpar) Lorentz_Der(x, par(1), value, dpar(1), dpar(2));
}

float PV_Profile_Value(float x, Profile_Par par)
{
    const float H = par(1), eta = par(2);
    return (1.0f - eta) * Gauss(x, H) + eta * Lorentz(x, H);
}

void PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    if (!dpar) {
        value = PV_Profile_Value(x, par);
        return;
    }
    value = PV_With_Der(x, par(1), par(2), dpar(1), dpar(2), dpar(3));
}

float Split_PV_Profile_Value(float x, Profile_Par par)
{
    float v;
    Split_PV_Profile_Der(x, par, v);
    return v;
}

void Split_PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float H1 = par(1), H2 = par(2), e1 = par(3), e2 = par(4);
    const bool left = x < 0.0f;
    const float H = left ? H1 : H2, eta = left ? e1 : e2;
    // D is the area under the two unscaled halves, each with its own width and mixing. With H1 =
    // H2 = H and both mixings 1 it is pi H / 2, which gives the plain Lorentzian. Both sides share
    // D, so they meet at the same height at x = 0.
    const float D = 0.25f * (H1 * (SPV_A + SPV_B * e1) + H2 * (SPV_A + SPV_B * e2));
    const float u = x * x / (H * H);
    const float E = std::exp(-FOUR_LN2 * u), L = 1.0f / (1.0f + 4.0f * u);
    value = ((1.0f - eta) * E + eta * L) / D;
    if (!dpar) return;
    // Of the numerator: d/dx, d/dH and d/deta of the side in use.
    const float n_x = (1.0f - eta) * E * (-2.0f * FOUR_LN2 * x / (H * H)) - eta * L * L * 8.0f * x / (H * H);
    const float n_H = (1.0f - eta) * E * (2.0f * FOUR_LN2 * u / H) + eta * L * L * 8.0f * u / H;
    const float n_eta = L - E;
    const float D_H1 = 0.25f * (SPV_A + SPV_B * e1), D_H2 = 0.25f * (SPV_A + SPV_B * e2);
    const float D_e1 = SPV_B4 * H1, D_e2 = SPV_B4 * H2;
    dpar(1) = n_x / D;
    // Quotient rule on numerator / D. The parameters of the side not in use still have a
    // derivative, because they change D and with it the height of the whole peak.
    dpar(2) = ((left ? n_H : 0.0f) - value * D_H1) / D;
    dpar(3) = ((left ? 0.0f : n_H) - value * D_H2) / D;
    dpar(4) = ((left ? n_eta : 0.0f) - value * D_e1) / D;
    dpar(5) = ((left ? 0.0f : n_eta) - value * D_e2) / D;
}

float TCH_PV_Profile_Value(float x, Profile_Par par)
{
    float H, eta;
    TCH_Width(par(1), par(2), H, eta);
    return (1.0f - eta) * Gauss(x, H) + eta * Lorentz(x, H);
}

void TCH_PV_Profile_Der(float x, Profile_Par par, float& value, Profile_Der dpar)
{
    const float HG = par(1), HL = par(2);
    float H, eta;
    TCH_Width(HG, HL, H, eta);
    if (!dpar) {
        value = (1.0f - eta) * Gauss(x, H) + eta * Lorentz(x, H);
        return;
    }
    float dx, dH, deta;
    value = PV_With_Der(x, H, eta, dx, dH, deta);
    float dH_dHG, dH_dHL, deta_dHG, deta_dHL;
    halvane::profiles::TCH_Derivatives(HG, HL, H, dH_dHG, dH_dHL, deta_dHG, deta_dHL);
    dpar(1) = dx;
    // Chain rule: HG and HL act on the shape only through H and eta. The x derivative passes
    // unchanged, as neither depends on x.
    dpar(2) = dH * dH_dHG + deta * deta_dHG;
    dpar(3) = dH * dH_dHL + deta * deta_dHL;
}

}  // namespace bremtok::stacking
