// sin and cos of a double, one value or four lanes at a time, for the loops that vectorise (the
// stacking phases along a rod): within 1 ulp of the library's sin and cos, the same operations
// in either form, so that a lane gives what a double gives. |x| up to 2^20 is reduced by pi/2 in
// three parts; beyond it, and for infinities and NaN, the library's sin and cos are taken.
#pragma once

#include <cmath>
#include <cstdint>

#include "halvane/base/half_pi_parts.h"

// The vectors live in registers of inline functions only: the ABI note does not apply.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace halvane::vector_sincos {

using V4 = double __attribute__((vector_size(32)));
using U4 = std::uint64_t __attribute__((vector_size(32)));

namespace detail {

template <class T>
struct Lane_Bits {
    using U = std::uint64_t;
};
template <>
struct Lane_Bits<V4> {
    using U = U4;
};

// All bits set where a < b, on bit patterns (no floating-point comparison to trap).
[[gnu::always_inline]] static inline std::uint64_t Less_Mask(std::uint64_t a, std::uint64_t b)
{
    return 0u - static_cast<std::uint64_t>(a < b);
}
[[gnu::always_inline]] static inline U4 Less_Mask(U4 a, U4 b) { return __builtin_bit_cast(U4, a < b); }

// 1/n!, rounded once (n! for n <= 20 is exact in a double).
constexpr double Inverse_Factorial(int n)
{
    double f = 1.0;
    for (int i = 2; i <= n; ++i) f *= i;
    return 1.0 / f;
}

constexpr double Limit = 1048576.0;         // 2^20: k stays below 2^20, k HALF_PI_1 and k HALF_PI_2 exact
constexpr double Shift = 6755399441055744.0;  // 1.5 2^52: adding it rounds to an integer, held in the low bits

// sin and cos of r + rr for |r| <= pi/4 (and a little beyond, from the rounding of k), rr below
// half an ulp of r: Taylor series to r^17 and r^18, whose remainders lie below 1e-19, with rr
// taken to first order.
template <class T>
[[gnu::always_inline]] static inline void Kernel(T r, T rr, T& s, T& c)
{
    const T r2 = r * r;
    T ps = r2 * -Inverse_Factorial(17) + Inverse_Factorial(15);
    ps = ps * r2 - Inverse_Factorial(13);
    ps = ps * r2 + Inverse_Factorial(11);
    ps = ps * r2 - Inverse_Factorial(9);
    ps = ps * r2 + Inverse_Factorial(7);
    ps = ps * r2 - Inverse_Factorial(5);
    ps = ps * r2 + Inverse_Factorial(3);
    T pc = r2 * Inverse_Factorial(18) - Inverse_Factorial(16);
    pc = pc * r2 + Inverse_Factorial(14);
    pc = pc * r2 - Inverse_Factorial(12);
    pc = pc * r2 + Inverse_Factorial(10);
    pc = pc * r2 - Inverse_Factorial(8);
    pc = pc * r2 + Inverse_Factorial(6);
    pc = pc * r2 - Inverse_Factorial(4);
    // 1 - r^2/2 rounded, and what its rounding dropped added back.
    const T half = 0.5 * r2, w = 1.0 - half;
    s = r + ((rr - rr * half) - r * r2 * ps);
    c = w + ((((1.0 - w) - half) - r2 * r2 * pc) - r * rr);
}

// sin x and cos x for |x| <= Limit: x = k pi/2 + r + rr, then the quadrant k mod 4 swaps and signs.
template <class T>
[[gnu::always_inline]] static inline void Reduced(T x, T& s, T& c)
{
    using U = typename Lane_Bits<T>::U;
    const T t = x * TWO_OVER_PI + Shift;
    const T k = t - Shift;
    const T a = x - k * HALF_PI_1, b = k * HALF_PI_2;  // both exact
    const T r1 = a - b;
    const T e = ((a - r1) - b) - k * HALF_PI_3;  // what r1 leaves of x - k pi/2
    const T r = r1 + e, rr = (r1 - r) + e;
    T sr, cr;
    Kernel(r, rr, sr, cr);
    const U q = __builtin_bit_cast(U, t);
    const U odd = U{} - (q & 1u);  // all bits set in quadrants 1 and 3
    const U sb = __builtin_bit_cast(U, sr), cb = __builtin_bit_cast(U, cr);
    const U sin_sign = (q & 2u) << 62, cos_sign = ((q + 1u) & 2u) << 62;
    // Below 2^-27, sin x is x (its sign kept) and cos x is 1, rounded.
    const U xb = __builtin_bit_cast(U, x);
    const U tiny = Less_Mask(xb & 0x7FFFFFFFFFFFFFFFu, U{} + 0x3E40000000000000u);
    const U one = U{} + 0x3FF0000000000000u;
    const U sv = ((odd & cb) | (~odd & sb)) ^ sin_sign, cv = ((odd & sb) | (~odd & cb)) ^ cos_sign;
    s = __builtin_bit_cast(T, (tiny & xb) | (~tiny & sv));
    c = __builtin_bit_cast(T, (tiny & one) | (~tiny & cv));
}

}  // namespace detail

// s = sin x, c = cos x.
[[gnu::always_inline]] static inline void Sin_Cos(double x, double& s, double& c)
{
    if (!(std::fabs(x) <= detail::Limit)) {
        s = std::sin(x);
        c = std::cos(x);
        return;
    }
    detail::Reduced(x, s, c);
}

[[gnu::always_inline]] static inline void Sin_Cos(V4 x, V4& s, V4& c)
{
    detail::Reduced(x, s, c);
    // Lanes past the limit, infinities and NaN (their magnitudes' bits lie above the limit's).
    const U4 beyond = detail::Less_Mask(U4{} + __builtin_bit_cast(std::uint64_t, detail::Limit),
                                        __builtin_bit_cast(U4, x) & 0x7FFFFFFFFFFFFFFFu);
    if ((beyond[0] | beyond[1] | beyond[2] | beyond[3]) == 0) return;
    for (int i = 0; i < 4; ++i)
        if (beyond[i] != 0) {
            s[i] = std::sin(x[i]);
            c[i] = std::cos(x[i]);
        }
}

}  // namespace halvane::vector_sincos
