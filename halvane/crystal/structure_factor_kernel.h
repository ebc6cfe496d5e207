// The operator-by-atom sums of structure factors, the innermost loop of the engine's cycles and
// of the library's reflection-list tables: phases in cycles reduced exactly, sine and cosine and
// the anisotropic exponential by branch-free polynomials, so that the atom loop vectorises; one
// code compiled per instruction set.
#pragma once

#include <cstdint>
#include <string_view>

#include "halvane/base/vector_exp.h"

namespace halvane::sf_kernel {

// Per reflection, one entry per operator s (structure of arrays).
struct Operator_Terms {
    int n = 0;
    const float* h[3] = {};  // components of h R_s
    const float* ht = nullptr;  // h . t_s, in cycles
    const float* q[6] = {};  // h1^2, h2^2, h3^2, 2 h1 h2, 2 h1 h3, 2 h2 h3 of h R_s
};

// Atoms without a shape over which every operator runs. Sums are written, not added:
// Cr = sum T cos, Sr = sum T sin; derivative sums dC[p] = sum h_p T sin and dS[p] = sum h_p T cos
// for the positions p = 0..2, dC[3 + b] = sum q_b T cos and dS[3 + b] = sum q_b T sin for the
// six betas, with T = exp(-sum q_b beta_b) (1 for an isotropic block).
struct Atom_Block {
    int n = 0;
    const float* x[3] = {};
    const float* beta[6] = {};  // read only with Aniso
    float* Cr = nullptr;
    float* Sr = nullptr;  // with Sine
    float* dC[9] = {};
    float* dS[9] = {};  // with Sine
};

enum Kernel_Flags : int { Sine = 1, Aniso = 2, Position_Derivatives = 4, Beta_Derivatives = 8 };

void Accumulate(const Operator_Terms& ops, const Atom_Block& atoms, int flags);

// Per atom j: T = exp(-biso_j s2), fT = f(species_j) T, f2T = f''(species_j) T, w = occ_j fT,
// w2 = occ_j f2T; f and f'' tabulated by species index 0 to 16.
struct Weight_Terms {
    int n = 0;
    float s2 = 0.0f;
    const float* biso = nullptr;
    const float* occ = nullptr;
    const std::int32_t* species = nullptr;
    const float* f = nullptr;
    const float* fpp = nullptr;
    float* w = nullptr;
    float* w2 = nullptr;
    float* fT = nullptr;
    float* f2T = nullptr;
};
void Weights(const Weight_Terms& t);

// What a phase's atoms need, in one pass over their columns: plain (every species 0 to 16 and
// no operator range), a non-zero beta, refined positions, refined betas of atoms with N_t >= 2,
// and the highest species index.
struct Atom_Scan {
    int n = 0;
    const std::int32_t* species = nullptr;
    const std::int32_t* in = nullptr;
    const std::int32_t* fin = nullptr;
    const std::int32_t* n_t = nullptr;
    const float* beta[6] = {};
    const std::int32_t* pos_number[3] = {};   // null: not looked at
    const std::int32_t* beta_number[6] = {};  // null: not looked at
    bool plain = false, any_beta = false, pos_refined = false, beta_refined = false;
    std::int32_t top_species = 0;
};
void Scan_Atoms(Atom_Scan& s);

// The phase sums of atoms without a shape (Ci = Si = 0): out = {FCr, FSr, F2Cr, F2Sr}, summed in
// 16 interleaved partial sums (the same order in every build).
void Phase_Sums(int n, const float* w, const float* w2, const float* cr, const float* sr, bool sine, float out[4]);

// The derivatives of F^2 by atom of a phase whose atoms need no shape (Ci = Si = 0), from the
// gradient of F^2 over the phase sums (g = dF^2/dFCr, dF^2/dFSr, dF^2/dF2Cr, dF^2/dF2Sr), the
// weights of Weights and the sums of Accumulate: v holds 11 columns of n, the positions (with
// Positions), Biso, Occ and the six betas (with Betas).
struct Value_Terms {
    int n = 0;
    bool sine = false, positions = false, betas = false;
    float s2 = 0.0f;
    float g[4] = {};
    const float* w = nullptr;
    const float* w2 = nullptr;
    const float* fT = nullptr;
    const float* f2T = nullptr;
    const float* Cr = nullptr;
    const float* Sr = nullptr;
    const float* dC[9] = {};
    const float* dS[9] = {};
    float* v = nullptr;
};
void Derivative_Values(const Value_Terms& t);

// out[i] = exp(-g[i] scale) for i < n, by Exp_Minus (the same value a float gets from it); n a
// multiple of eight runs in whole vectors.
void Exp_Minus_Scaled(int n, const float* g, float scale, float* out);

// Whether each of the columns of n 32-bit words equals its copy in kept (column c at c n),
// compared bit for bit.
bool Same_Columns(int n, int columns, const std::uint32_t* const* cols, const std::uint32_t* kept);

// The instruction set the dispatcher chose ("avx512", "avx2" or "default").
const char* Kernel_Target();

// Switches to the named build; false (nothing changed) when the processor lacks it.
bool Use_Kernel_Target(std::string_view target);

// The helpers below have internal linkage: each instruction-set build keeps its own copy, so
// the linker never hands one build's code to another.
namespace detail {

// Taylor coefficients: Sin_Cos[n] of x^n in sin(2 pi x) (odd n) and cos(2 pi x) (even n).
consteval double Taylor(int n, double scale)
{
    double c = 1.0;
    for (int i = 1; i <= n; ++i) c *= scale / i;
    return c;
}
template <int N>
struct Coefficients {
    float c[N];
};
consteval Coefficients<14> Sin_Cos_Table()
{
    Coefficients<14> t{};
    for (int n = 0; n < 14; ++n)
        t.c[n] = static_cast<float>(((n / 2) % 2 ? -1.0 : 1.0) * Taylor(n, 6.283185307179586476925286766559));
    return t;
}
inline constexpr Coefficients<14> Sin_Cos = Sin_Cos_Table();
inline constexpr float Round_Magic = 12582912.0f;  // 1.5 * 2^23: adding and removing it rounds to an integer

}  // namespace detail

namespace detail {

// Comparisons and selections on the bit patterns: integer operations never trap, so the
// compiler may run both sides of a choice and the loops vectorise (a floating-point comparison
// would keep them scalar unless trapping math were switched off).
static inline std::uint32_t Bits(float x) { return __builtin_bit_cast(std::uint32_t, x); }
static inline float Float(std::uint32_t b) { return __builtin_bit_cast(float, b); }
static inline std::uint32_t Mask(bool c) { return 0u - static_cast<std::uint32_t>(c); }
static inline float Select(std::uint32_t mask, float a, float b) { return Float((Bits(a) & mask) | (Bits(b) & ~mask)); }
static inline std::uint32_t Magnitude_Bits(float x) { return Bits(x) & 0x7FFFFFFFu; }

}  // namespace detail

// sin(2 pi t) and cos(2 pi t) for |t| < 2^22: t is reduced to [-1/4, 1/4] exactly, then
// polynomials of degree 13 and 12 (within about one unit in the last place).
static inline void Sincos_Cycles(float t, float& s, float& c)
{
    using namespace detail;
    const float* const K = Sin_Cos.c;
    const float r = t - ((t + Round_Magic) - Round_Magic);
    const std::uint32_t flip = Mask(Magnitude_Bits(r) > Bits(0.25f));
    const float x = Select(flip, __builtin_copysignf(0.5f, r) - r, r);
    const float x2 = x * x;
    s = x * (K[1] + x2 * (K[3] + x2 * (K[5] + x2 * (K[7] + x2 * (K[9] + x2 * (K[11] + x2 * K[13]))))));
    const float cc = 1.0f + x2 * (K[2] + x2 * (K[4] + x2 * (K[6] + x2 * (K[8] + x2 * (K[10] + x2 * K[12])))));
    c = Float(Bits(cc) ^ (flip & 0x80000000u));
}

}  // namespace halvane::sf_kernel
