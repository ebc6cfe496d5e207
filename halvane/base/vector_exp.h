// exp(-g) in single precision, one float or eight lanes at a time, for the loops that vectorise
// (the structure-factor kernel's Debye-Waller factors, the profiles' Gaussians): within 1 ulp of
// exp for |g| <= 87, the same operations in either form, so that a lane gives what a float gives.
#pragma once

#include <cstdint>

// The vectors live in registers of inline functions only: the ABI note does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace halvane::vector_exp {

using V8 = float __attribute__((vector_size(32)));
using I8 = std::int32_t __attribute__((vector_size(32)));
using U8 = std::uint32_t __attribute__((vector_size(32)));

// What exp(-g) gives beyond |g| = 87, where the power of two would leave the normal range:
// Held, the value at the bound (exp(87) for g < -87, exp(-87) for g > 87); Zero, for the
// profiles' g >= 0 alone (two operations less), 0 for g >= 87 and for NaN (a far tail, where
// expf itself goes subnormal).
enum class Beyond { Held, Zero };

// The helpers below and Exp_Minus have internal linkage: each instruction-set build of a caller
// keeps its own copy, so the linker never hands one build's code to another.
namespace detail {

template <class T>
struct Lane_Ints {
    using I = std::int32_t;
    using U = std::uint32_t;
};
template <>
struct Lane_Ints<V8> {
    using I = I8;
    using U = U8;
};

// Comparisons on the bit patterns: integer operations never trap, so a loop of floats through
// them vectorises (a floating-point comparison would keep it scalar under trapping maths).
[[gnu::always_inline]] static inline std::uint32_t Greater_Mask(std::uint32_t a, std::uint32_t b)
{
    return 0u - static_cast<std::uint32_t>(a > b);
}
[[gnu::always_inline]] static inline U8 Greater_Mask(U8 a, U8 b) { return __builtin_bit_cast(U8, a > b); }
[[gnu::always_inline]] static inline std::int32_t Truncate(float x) { return static_cast<std::int32_t>(x); }
[[gnu::always_inline]] static inline I8 Truncate(V8 x) { return __builtin_convertvector(x, I8); }
[[gnu::always_inline]] static inline float To_Float(std::int32_t k) { return static_cast<float>(k); }
[[gnu::always_inline]] static inline V8 To_Float(I8 k) { return __builtin_convertvector(k, V8); }
[[gnu::always_inline]] static inline float Zero_At_Limit(float g, float v, float limit) { return g < limit ? v : 0.0f; }
[[gnu::always_inline]] static inline V8 Zero_At_Limit(V8 g, V8 v, float limit) { return g < limit ? v : V8{}; }
// y where g < limit, else -limit (and for NaN).
[[gnu::always_inline]] static inline float Below_Limit(float g, float y, float limit) { return g < limit ? y : -limit; }
[[gnu::always_inline]] static inline V8 Below_Limit(V8 g, V8 y, float limit) { return g < limit ? y : V8{} - limit; }

}  // namespace detail

// exp(-g) for T = float or V8: -g held in [-87, 87] (Zero: g >= 0 cut at 87), ln2-reduced to
// |r| <= ln2 / 2 in two parts, a degree-7 polynomial, 2^k put into the exponent.
template <Beyond B = Beyond::Held, class T>
[[gnu::always_inline]] static inline T Exp_Minus(T g)
{
    using U = typename detail::Lane_Ints<T>::U;
    using I = typename detail::Lane_Ints<T>::I;
    constexpr float Limit = 87.0f;
    T y, half;  // half: 0.5 with the sign of y, so that k is rounded half away from zero
    if constexpr (B == Beyond::Zero) {
        y = detail::Below_Limit(g, -g, Limit);  // -87 at and above the limit, where 0 is given
        half = T{} - 0.5f;                      // y <= 0
    } else {
        const U bits = __builtin_bit_cast(U, -g);
        const U held = detail::Greater_Mask(bits & 0x7FFFFFFFu, U{} + __builtin_bit_cast(std::uint32_t, Limit));
        const U sign = bits & 0x80000000u;
        y = __builtin_bit_cast(T, (held & (sign | __builtin_bit_cast(std::uint32_t, Limit))) | (~held & bits));
        half = __builtin_bit_cast(T, sign | __builtin_bit_cast(std::uint32_t, 0.5f));
    }
    const I k = detail::Truncate(y * 1.44269504f + half);
    const T kf = detail::To_Float(k);
    const T r = (y - kf * 0.693359375f) - kf * -2.12194440e-4f;  // k 355/512 is exact
    T p = 1.9875691500e-4f * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const T v = p * (r * r) + r + 1.0f;
    const T scale = __builtin_bit_cast(T, (k + 127) << 23);
    if constexpr (B == Beyond::Zero) return detail::Zero_At_Limit(g, v * scale, Limit);
    else return v * scale;
}

}  // namespace halvane::vector_exp
