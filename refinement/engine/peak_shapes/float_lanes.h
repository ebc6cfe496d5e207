// Eight float lanes and four double lanes (compiler vector extensions) for the profile loops,
// and an exponential in them: each lane computes what the scalar code would, but for the
// exponential, within 1 ulp of expf.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "halvane/base/fft_simd.h"

namespace bremtok::engine::lanes {

// The eight float lanes are the FFT kernels'.
using V8 = halvane::fft::simd::V;
using I8 = halvane::fft::simd::VI;
using V4 = float __attribute__((vector_size(16)));
using D4 = double __attribute__((vector_size(32)));
constexpr std::size_t Lanes = halvane::fft::simd::Width;
using halvane::fft::simd::Splat;
[[gnu::always_inline]] inline V8 Load8(const float* p) { return halvane::fft::simd::Load(p); }
[[gnu::always_inline]] inline D4 Load4(const double* p)
{
    D4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
[[gnu::always_inline]] inline V8 Abs(V8 v) { return v < 0.0f ? -v : v; }
[[gnu::always_inline]] inline bool Any(I8 m)
{
    std::uint64_t w[4];
    std::memcpy(w, &m, sizeof m);
    return (w[0] | w[1] | w[2] | w[3]) != 0;
}
[[gnu::always_inline]] inline D4 Low(V8 v) { return __builtin_convertvector(V4{v[0], v[1], v[2], v[3]}, D4); }
[[gnu::always_inline]] inline D4 High(V8 v) { return __builtin_convertvector(V4{v[4], v[5], v[6], v[7]}, D4); }
[[gnu::always_inline]] inline double Sum(const D4 (&a)[2])
{
    const D4 v = a[0] + a[1];
    return (v[0] + v[1]) + (v[2] + v[3]);
}

// exp(-g) for g >= 0, lane by lane: g ln2-reduced to |r| <= ln2 / 2 in two parts, a degree-6
// polynomial, the power of two put into the exponent; below exp(-87) (where expf itself goes
// subnormal, far under any profile's resolution) 0.
[[gnu::always_inline]] inline V8 Exp_Minus_Lanes(V8 g)
{
    const V8 y = g < 87.0f ? -g : Splat(-87.0f);  // keeps k and the exponent in range
    const I8 k = __builtin_convertvector(y * 1.44269504f - 0.5f, I8);
    const V8 kf = __builtin_convertvector(k, V8);
    const V8 r = (y - kf * 0.693359375f) - kf * -2.12194440e-4f;
    V8 p = 1.9875691500e-4f * r + 1.3981999507e-3f;
    p = p * r + 8.3334519073e-3f;
    p = p * r + 4.1665795894e-2f;
    p = p * r + 1.6666665459e-1f;
    p = p * r + 5.0000001201e-1f;
    const V8 v = p * (r * r) + r + 1.0f;
    const I8 bits = (k + 127) << 23;
    V8 scale;
    std::memcpy(&scale, &bits, sizeof scale);
    return g < 87.0f ? v * scale : Splat(0.0f);
}
}  // namespace bremtok::engine::lanes
