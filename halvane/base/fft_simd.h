// Short float vectors for the FFT kernels (compiler vector extensions): eight lanes, lowered to
// whatever the target has; each lane computes exactly what the scalar code would.
#pragma once

#include <cstring>

// The vectors live in registers of inline functions only: the ABI note does not apply (this
// header is included by the FFT sources only).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace halvane::fft::simd {

using V = float __attribute__((vector_size(32)));
using VI = int __attribute__((vector_size(32)));
inline constexpr int Width = 8;

inline V Load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, V v) { std::memcpy(p, &v, sizeof v); }

inline V Splat(float x) { return V{x, x, x, x, x, x, x, x}; }

// (a, b, c, d, ...) -> (b, a, d, c, ...): real and imaginary parts of interleaved complex values exchanged.
inline V Swap_Pairs(V v)
{
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
#else
    return __builtin_shuffle(v, VI{1, 0, 3, 2, 5, 4, 7, 6});
#endif
}

// Loads and stores of one lane type, so that one kernel body serves vectors and the scalar tail.
template <class T>
struct Lane;

template <>
struct Lane<float> {
    static constexpr int W = 1;
    static float Ld(const float* p) { return *p; }
    static void St(float* p, float v) { *p = v; }
    static float K(float x) { return x; }
};

template <>
struct Lane<V> {
    static constexpr int W = Width;
    static V Ld(const float* p) { return Load(p); }
    static void St(float* p, V v) { Store(p, v); }
    static V K(float x) { return Splat(x); }
};

}  // namespace halvane::fft::simd

// Hot kernels are also built for AVX2 and chosen at run time where the platform can.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define BREMTOK_FFT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BREMTOK_FFT_CLONES
#endif
