// Pseudo-Voigt with the axial-divergence asymmetry of a constant-wavelength peak (single precision).
#pragma once

#include <array>
#include <cstddef>
#include <span>

// Its templates also run on eight lanes, in registers of inline code only: the ABI note does not
// apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace bremtok::engine {

// The 14 Gauss-Legendre rules: rule k (1-based) has Quad_Points[k-1] points and occupies
// entries Quad_Offset[k-1] + 1 .. Quad_Offset[k-1] + Quad_Points[k-1]/2 of the tables.
inline constexpr std::array<int, 14> Quad_Points = {6, 10, 20, 40, 60, 80, 100, 150, 200, 300, 400, 600, 800, 1000};
inline constexpr std::array<int, 14> Quad_Offset = {0, 3, 8, 18, 38, 68, 108, 158, 233, 333, 483, 683, 983, 1383};

// Positive abscissas (ascending) and weights of each rule, entries 0..1883; entry 0 is 0.
extern std::array<float, 1884> Quad_Nodes;
extern std::array<float, 1884> Quad_Weights;
extern bool Quad_Ready;

// Geometry of the last peak, shared by the point and the array routine. Angles in degrees.
struct Asymmetry_Cache {
    bool valid = false;   // false until the first peak is computed
    bool mapped = false;  // S_L and D_L were read as sum and difference
    float key_x0 = 0, key_SL = 0, key_DL = 0;
    float S = 0, D = 0, sum_SD = 0, cos_x0 = 0;
    float phi_min = 0;   // 2phi_min
    float phi_infl = 0;  // inflection angle of the weight regions
    float cos_i = 0;     // cos(2phi_i)
    int rule = 0;        // 1..14
    int points = 0, half_points = 0;
    // The analytic normalisation (integral of W over 2phi in radians, divided by 2D) and its
    // derivatives by S and D. The profile's own S and D derivatives normalise by the
    // quadrature sums instead, so that they are the derivatives of the profile as computed.
    float norm = 0, dnorm_dS = 0, dnorm_dD = 0;
    bool sd_derivatives = false;  // false when D <= 0 leaves dP/dS and dP/dD undefined
};
extern Asymmetry_Cache Asym_Cache;

void Init_Asymmetry_Quadrature();

// Area-normalised Gaussian, Lorentzian and pseudo-Voigt of FWHM H at x for a peak at x0, with
// the position derivatives taken by x0. The Gaussian is 0 beyond 6 FWHM.
//
// Their formulas, at delta = x - x0 of one point or eight lanes (T float or lanes::V8), which the
// routines below and the cycle's lanes compute by: exp_minus(g) gives exp(-g), and for one point
// is not called beyond 6 FWHM.
template <class T>
struct Peak_Terms {
    T value, d_x0, d_H;
};
template <class T, class Exp>
[[gnu::always_inline]] inline Peak_Terms<T> Gauss_Terms(T delta, float H, const Exp& exp_minus)
{
    // Products with the reciprocals instead of divisions: one division a peak in the lanes,
    // within an ulp or two of the quotients.
    const float inv_H = 1.0f / H;
    const auto far = (delta < 0.0f ? -delta : delta) * inv_H > 6.0f;
    const T u = 1.6651093f * delta * inv_H;
    const T g = u * u;
    const T G = far ? T{} : 0.93943727f * exp_minus(g) * inv_H;
    return {G, far ? T{} : 5.545178f * delta * G * (inv_H * inv_H), far ? T{} : (2.0f * g - 1.0f) * G * inv_H};
}
template <class T>
[[gnu::always_inline]] inline Peak_Terms<T> Lorentz_Terms(T delta, float H)
{
    const T d4 = 4.0f * delta * delta, id = 1.0f / (H * H + d4), id2 = id * id;
    return {0.63661975f * H * id, 5.092958f * H * delta * id2, 0.63661975f * (d4 - H * H) * id2};
}
template <class T>
struct Pseudo_Voigt_Terms {
    T P, dP_dx0, dP_dH, dP_deta;
};
template <class T, class Exp>
[[gnu::always_inline]] inline Pseudo_Voigt_Terms<T> PV_Terms(T delta, float eta, float H, const Exp& exp_minus)
{
    const Peak_Terms<T> g = Gauss_Terms(delta, H, exp_minus), l = Lorentz_Terms(delta, H);
    return {(1.0f - eta) * g.value + eta * l.value, (1.0f - eta) * g.d_x0 + eta * l.d_x0,
            (1.0f - eta) * g.d_H + eta * l.d_H, l.value - g.value};
}

void Gauss_With_Derivs(float x, float x0, float H, float& dG_dx0, float& dG_dH, float& G);
void Lorentz_With_Derivs(float x, float x0, float H, float& dL_dx0, float& dL_dH, float& L);
void PseudoVoigt_With_Derivs(float x, float x0, float eta, float H, float& dP_dx0, float& dP_dH,
                             float& dP_deta, float& P);

// Terms of the analytic normalisation; angles in radians.
float Asym_Arcsin_Term(float a, float b);
float Asym_Log_Term(float a);

// Profile at the point x (2theta, degrees) of a peak at x0 with FWHM H, mixing eta and the
// axial-divergence parameters S_L and D_L (read as sum and difference when sum_mode is set or
// D_L < 1e-6), and its derivatives. Without use_asym it is the plain pseudo-Voigt. dP_dx0 moves
// the pseudo-Voigt under a fixed weight function (it is -dP/dx), the least-squares position
// derivative; it leaves out the slow change of the weight function with the angle. With
// S_L = D_L = 0 (D = 0) dP_dSL and dP_dDL are 0.
void Axial_Asymmetry_PseudoVoigt(float eta, float H, float S_L, float D_L, float x, float x0,
                                 float& dP_dx0, float& dP_dH, float& dP_deta, float& dP_dSL,
                                 float& dP_dDL, float& P, bool use_asym, bool sum_mode);

// Axial_Asymmetry_PseudoVoigt with use_asym at up to eight points x[0..count) of one peak, the
// points in lanes: the same numbers, the peak's set-up and sums once for all of them.
struct Axial_Point_Terms {
    float P, dP_dx0, dP_dH, dP_deta, dP_dSL, dP_dDL;
};
void Axial_Asymmetry_PseudoVoigt_Points(float eta, float H, float S_L, float D_L, const float* x, std::size_t count,
                                        float x0, bool sum_mode, Axial_Point_Terms* out);
// Their P alone (out[0..count)), the same bits without the derivative sums.
void Axial_Asymmetry_PseudoVoigt_Point_Values(float eta, float H, float S_L, float D_L, const float* x,
                                              std::size_t count, float x0, bool sum_mode, float* out);

// The P of Axial_Asymmetry_PseudoVoigt alone, the same value without the derivative sums.
float Axial_Asymmetry_PseudoVoigt_Value(float eta, float H, float S_L, float D_L, float x, float x0, bool use_asym,
                                        bool sum_mode);

// y[i] = the profile at x[i] (no derivatives); y must be at least as long as x.
void Axial_Asymmetry_PseudoVoigt_Array(std::span<const float> x, std::span<float> y, float x0,
                                       float eta, float H, float S_L, float D_L);

}  // namespace bremtok::engine
