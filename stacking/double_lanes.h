// Four doubles side by side (compiler vector extensions) for the rod quadrature and its
// intensities, the vectors of the library's sine and cosine: each lane takes exactly the
// operations of the scalar code.
#pragma once

#include <cstdint>
#include <cstring>

#include "halvane/base/vector_sincos.h"
#include "stacking/complex_lu.h"

namespace bremtok::stacking::lanes {

using V4 = halvane::vector_sincos::V4;
using Mask = std::int64_t __attribute__((vector_size(32)));
inline constexpr int Width = 4;

struct Lane_Complex {
    V4 re, im;
};

[[gnu::always_inline]] inline V4 Splat(double x) { return V4{x, x, x, x}; }

[[gnu::always_inline]] inline V4 Load(const double* p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(double* p, V4 v) { std::memcpy(p, &v, sizeof v); }

// a where the mask is set, b elsewhere, bit for bit.
[[gnu::always_inline]] inline V4 Select(Mask m, V4 a, V4 b) { return (V4)(((Mask)a & m) | ((Mask)b & ~m)); }

[[gnu::always_inline]] inline Lane_Complex Splat(Complex z) { return {Splat(z.real()), Splat(z.imag())}; }

[[gnu::always_inline]] inline Lane_Complex Select(Mask m, Lane_Complex a, Lane_Complex b)
{
    return {Select(m, a.re, b.re), Select(m, a.im, b.im)};
}

[[gnu::always_inline]] inline Lane_Complex Mul(Lane_Complex a, Lane_Complex b)
{
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Division as multiplication by the reciprocal, as the scalar solves divide.
[[gnu::always_inline]] inline Lane_Complex Div(Lane_Complex a, Lane_Complex b)
{
    const V4 d = b.re * b.re + b.im * b.im;
    return Mul(a, Lane_Complex{b.re / d, -b.im / d});
}

[[gnu::always_inline]] inline Lane_Complex Add(Lane_Complex a, Lane_Complex b) { return {a.re + b.re, a.im + b.im}; }
[[gnu::always_inline]] inline Lane_Complex Sub(Lane_Complex a, Lane_Complex b) { return {a.re - b.re, a.im - b.im}; }

}  // namespace bremtok::stacking::lanes
