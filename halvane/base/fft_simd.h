// Short float vectors for the FFT kernels and the profile loops (compiler vector extensions):
// eight lanes, lowered to whatever the target has; each lane computes exactly what the scalar
// code would.
#pragma once

#include <cstring>

// The vectors live in registers of inline functions only: the ABI note does not apply (this
// header is included by the FFT sources and the profile loops only).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace halvane::fft::simd {

using V = float __attribute__((vector_size(32)));
using VI = int __attribute__((vector_size(32)));
inline constexpr int Width = 8;

[[gnu::always_inline]] inline V Load(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store(float* p, V v) { std::memcpy(p, &v, sizeof v); }

[[gnu::always_inline]] inline V Splat(float x) { return V{x, x, x, x, x, x, x, x}; }

// (a, b, c, d, ...) -> (b, a, d, c, ...): real and imaginary parts of interleaved complex values exchanged.
[[gnu::always_inline]] inline V Swap_Pairs(V v)
{
#if defined(__clang__)
    return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
#else
    return __builtin_shuffle(v, VI{1, 0, 3, 2, 5, 4, 7, 6});
#endif
}

#if defined(__clang__)
#define BREMTOK_SHUFFLE2(a, b, ...) __builtin_shufflevector(a, b, __VA_ARGS__)
#else
#define BREMTOK_SHUFFLE2(a, b, ...) __builtin_shuffle(a, b, ::halvane::fft::simd::VI{__VA_ARGS__})
#endif

// One perfect shuffle of eight vectors: (r_k, r_k+4) zipped into (b_2k, b_2k+1).
[[gnu::always_inline]] inline void Zip8(V& r0, V& r1, V& r2, V& r3, V& r4, V& r5, V& r6, V& r7)
{
    const V b0 = BREMTOK_SHUFFLE2(r0, r4, 0, 8, 1, 9, 2, 10, 3, 11);
    const V b1 = BREMTOK_SHUFFLE2(r0, r4, 4, 12, 5, 13, 6, 14, 7, 15);
    const V b2 = BREMTOK_SHUFFLE2(r1, r5, 0, 8, 1, 9, 2, 10, 3, 11);
    const V b3 = BREMTOK_SHUFFLE2(r1, r5, 4, 12, 5, 13, 6, 14, 7, 15);
    const V b4 = BREMTOK_SHUFFLE2(r2, r6, 0, 8, 1, 9, 2, 10, 3, 11);
    const V b5 = BREMTOK_SHUFFLE2(r2, r6, 4, 12, 5, 13, 6, 14, 7, 15);
    const V b6 = BREMTOK_SHUFFLE2(r3, r7, 0, 8, 1, 9, 2, 10, 3, 11);
    const V b7 = BREMTOK_SHUFFLE2(r3, r7, 4, 12, 5, 13, 6, 14, 7, 15);
    r0 = b0;
    r1 = b1;
    r2 = b2;
    r3 = b3;
    r4 = b4;
    r5 = b5;
    r6 = b6;
    r7 = b7;
}

// Transposes the 8 x 8 matrix held in r[0..7] (row k in r[k]): three perfect shuffles.
[[gnu::always_inline]] inline void Transpose8(V* r)
{
    V r0 = r[0], r1 = r[1], r2 = r[2], r3 = r[3], r4 = r[4], r5 = r[5], r6 = r[6], r7 = r[7];
    Zip8(r0, r1, r2, r3, r4, r5, r6, r7);
    Zip8(r0, r1, r2, r3, r4, r5, r6, r7);
    Zip8(r0, r1, r2, r3, r4, r5, r6, r7);
    r[0] = r0;
    r[1] = r1;
    r[2] = r2;
    r[3] = r3;
    r[4] = r4;
    r[5] = r5;
    r[6] = r6;
    r[7] = r7;
}

// Transposes four vectors of four complex values (its own inverse).
[[gnu::always_inline]] inline void Transpose4(V& a, V& b, V& c, V& d)
{
#if defined(__clang__)
    const V t0 = __builtin_shufflevector(a, b, 0, 1, 8, 9, 4, 5, 12, 13);
    const V t1 = __builtin_shufflevector(a, b, 2, 3, 10, 11, 6, 7, 14, 15);
    const V t2 = __builtin_shufflevector(c, d, 0, 1, 8, 9, 4, 5, 12, 13);
    const V t3 = __builtin_shufflevector(c, d, 2, 3, 10, 11, 6, 7, 14, 15);
    a = __builtin_shufflevector(t0, t2, 0, 1, 2, 3, 8, 9, 10, 11);
    c = __builtin_shufflevector(t0, t2, 4, 5, 6, 7, 12, 13, 14, 15);
    b = __builtin_shufflevector(t1, t3, 0, 1, 2, 3, 8, 9, 10, 11);
    d = __builtin_shufflevector(t1, t3, 4, 5, 6, 7, 12, 13, 14, 15);
#else
    using simd::VI;
    const V t0 = __builtin_shuffle(a, b, VI{0, 1, 8, 9, 4, 5, 12, 13});
    const V t1 = __builtin_shuffle(a, b, VI{2, 3, 10, 11, 6, 7, 14, 15});
    const V t2 = __builtin_shuffle(c, d, VI{0, 1, 8, 9, 4, 5, 12, 13});
    const V t3 = __builtin_shuffle(c, d, VI{2, 3, 10, 11, 6, 7, 14, 15});
    a = __builtin_shuffle(t0, t2, VI{0, 1, 2, 3, 8, 9, 10, 11});
    c = __builtin_shuffle(t0, t2, VI{4, 5, 6, 7, 12, 13, 14, 15});
    b = __builtin_shuffle(t1, t3, VI{0, 1, 2, 3, 8, 9, 10, 11});
    d = __builtin_shuffle(t1, t3, VI{4, 5, 6, 7, 12, 13, 14, 15});
#endif
}

// Eight interleaved complex values (u, w) split into their real and imaginary parts.
[[gnu::always_inline]] inline V Real_Parts(V u, V w) { return BREMTOK_SHUFFLE2(u, w, 0, 2, 4, 6, 8, 10, 12, 14); }
[[gnu::always_inline]] inline V Imag_Parts(V u, V w) { return BREMTOK_SHUFFLE2(u, w, 1, 3, 5, 7, 9, 11, 13, 15); }

// One complex value, the scalar tail of kernels written for V: the same operations lane by lane.
struct Z {
    float r, i;
};
inline Z operator+(Z a, Z b) { return {a.r + b.r, a.i + b.i}; }
inline Z operator-(Z a, Z b) { return {a.r - b.r, a.i - b.i}; }
inline Z operator*(Z a, Z b) { return {a.r * b.r, a.i * b.i}; }

template <class T> T Ld(const float* p);
template <> [[gnu::always_inline]] inline V Ld<V>(const float* p) { return simd::Load(p); }
template <> inline Z Ld<Z>(const float* p) { return {p[0], p[1]}; }
[[gnu::always_inline]] inline void St(float* p, V v) { simd::Store(p, v); }
inline void St(float* p, Z z)
{
    p[0] = z.r;
    p[1] = z.i;
}
[[gnu::always_inline]] inline V Swap(V v) { return simd::Swap_Pairs(v); }
inline Z Swap(Z z) { return {z.i, z.r}; }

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
    [[gnu::always_inline]] static V Ld(const float* p) { return Load(p); }
    [[gnu::always_inline]] static void St(float* p, V v) { Store(p, v); }
    [[gnu::always_inline]] static V K(float x) { return Splat(x); }
};

}  // namespace halvane::fft::simd

// Hot kernels are also built for AVX2 and chosen at run time where the platform can.
#if defined(__GNUC__) && !defined(__clang__) && defined(__x86_64__) && defined(__linux__)
#define BREMTOK_FFT_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define BREMTOK_FFT_CLONES
#endif
