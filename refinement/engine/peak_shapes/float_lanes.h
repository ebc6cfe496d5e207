// Eight float lanes and four double lanes (compiler vector extensions) for the profile loops:
// each lane computes what the scalar code would (their exponential is halvane/base/vector_exp.h,
// within 1 ulp of expf).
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

}  // namespace bremtok::engine::lanes
