// Singleton's mixed-radix FFT over one dimension of a column-major array, FFT_ND over several
// dimensions and the function forms FFT_1D, FFT_Array2 ... FFT_Array7.
//
// Layout of a pass: the flat array is a run of slabs of nspan elements; inside a slab the
// dimension's n positions lie jc = nspan/n apart, each followed by its jc sub-elements. Every
// factor and the reordering act inside one slab, so a slab is finished before the next one is
// touched (it stays in cache). The rotation factors are computed once per pass by the
// recurrence of the algorithm into tables (the same values, in the same order, as inside the
// loops), which lets the loops run over contiguous elements.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "halvane/base/fft.h"
#include "halvane/base/fft_bluestein.h"
#include "halvane/base/fft_simd.h"
#include "halvane/base/fft_stockham.h"

namespace halvane::fft {

namespace {

using I64 = std::int64_t;

constexpr float C72 = 0.309017f;     // cos 72 degrees
constexpr float S72 = 0.95105654f;   // sin 72 degrees
constexpr float S120 = 0.8660254f;   // sin 120 degrees
constexpr float Rad = 3.1415927f;
// A prime factor from this one on is transformed by a chirp-z convolution (O(p log p)) in
// place of the direct sums (O(p^2)), which keeps every length at O(n log n).
constexpr int Chirp_Min_Factor = 200;
// Elements moved at once along a cycle of the square-free reordering.
constexpr I64 Reorder_Segment = 1024;

// One advance of a rotation factor by the step (cd, sd), held on the unit circle.
inline void Advance(float& c, float& s, float cd, float sd)
{
    const float cp = c - (cd * c + sd * s);
    const float sp = (sd * c - cd * s) + s;
    const float f = 2.0f - (cp * cp + sp * sp);
    c = f * cp;
    s = f * sp;
}

// ---- butterflies on interleaved data: element k of a leg is (x[2k], x[2k+1]) ----------------
// One kernel body serves a vector of four complex values (V) and a single one (Z, the tail);
// both compute, lane by lane, exactly the scalar operations of the algorithm. A rotation by
// (c, s) is x (c, c) + swap(x) (-s, s): the real part xr c - xi s, the imaginary xr s + xi c.

using simd::V;
constexpr I64 CW = simd::Width / 2;  // complex values in a vector

using simd::Z;
using simd::Ld;
using simd::St;
using simd::Swap;
// R with its first complex lane taken from Y.
[[gnu::always_inline]] inline V First_From(V r, V y)
{
#if defined(__clang__)
    return __builtin_shufflevector(r, y, 8, 9, 2, 3, 4, 5, 6, 7);
#else
    return __builtin_shuffle(r, y, simd::VI{8, 9, 2, 3, 4, 5, 6, 7});
#endif
}

using simd::Transpose4;

// The pair (a, b) in every complex lane.
template <class T> T Pair(float a, float b);
template <> [[gnu::always_inline]] inline V Pair<V>(float a, float b) { return V{a, b, a, b, a, b, a, b}; }
template <> inline Z Pair<Z>(float a, float b) { return {a, b}; }

template <class T>
[[gnu::always_inline]] inline T Rot(T x, T cc, T ss)
{
    return x * cc + Swap(x) * ss;
}

// Rotation tables hold, for every t, cc = (c, c) and ss = (-s, s): TS = 1 reads them element
// by element, TS = 0 takes the pair at t for every element (a run of jc sharing one rotation).
template <class T, int TS>
[[gnu::always_inline]] inline T Tw(const float* tab, I64 i)
{
    if constexpr (TS == 1)
        return Ld<T>(tab + 2 * i);
    else
        return Pair<T>(tab[0], tab[1]);
}

// Runs body<V> over groups of four elements and body<Z> over the rest.
template <class Body>
[[gnu::always_inline]] inline void For_Each(I64 L, Body&& body)
{
    I64 i = 0;
    for (; i + CW <= L; i += CW) body.template operator()<V>(i);
    for (; i < L; ++i) body.template operator()<Z>(i);
}

[[gnu::always_inline]] inline void R2_Plain(float* __restrict x0, float* __restrict x1, I64 L)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        const T a = Ld<T>(x0 + 2 * i), b = Ld<T>(x1 + 2 * i);
        St(x1 + 2 * i, a - b);
        St(x0 + 2 * i, a + b);
    });
}

template <int TS>
[[gnu::always_inline]] inline void R2_Rot(float* __restrict x0, float* __restrict x1, I64 L,
                                          const float* __restrict tw, I64 T2)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        const T a = Ld<T>(x0 + 2 * i), b = Ld<T>(x1 + 2 * i);
        St(x0 + 2 * i, a + b);
        St(x1 + 2 * i, Rot(a - b, Tw<T, TS>(tw, i), Tw<T, TS>(tw + T2, i)));
    });
}

template <bool Forward, bool Rotate, int TS>
[[gnu::always_inline]] inline void R4(float* __restrict x0, float* __restrict x1, float* __restrict x2,
                                      float* __restrict x3, I64 L, const float* __restrict tw, I64 T2)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        const T X0 = Ld<T>(x0 + 2 * i), X1 = Ld<T>(x1 + 2 * i), X2 = Ld<T>(x2 + 2 * i), X3 = Ld<T>(x3 + 2 * i);
        const T P02 = X0 + X2, D02 = X0 - X2, P13 = X1 + X3, D13 = X1 - X3;
        St(x0 + 2 * i, P02 + P13);
        const T Y2 = P02 - P13;
        const T E = Swap(D13) * Pair<T>(1.0f, -1.0f);  // (Im, -Re) of x1 - x3
        const T Y1 = Forward ? D02 + E : D02 - E;
        const T Y3 = Forward ? D02 - E : D02 + E;
        if constexpr (Rotate) {
            St(x1 + 2 * i, Rot(Y1, Tw<T, TS>(tw, i), Tw<T, TS>(tw + T2, i)));
            St(x2 + 2 * i, Rot(Y2, Tw<T, TS>(tw + 2 * T2, i), Tw<T, TS>(tw + 3 * T2, i)));
            St(x3 + 2 * i, Rot(Y3, Tw<T, TS>(tw + 4 * T2, i), Tw<T, TS>(tw + 5 * T2, i)));
        } else {
            St(x1 + 2 * i, Y1);
            St(x2 + 2 * i, Y2);
            St(x3 + 2 * i, Y3);
        }
    });
}

// The whole span of a radix-4 factor with jc = 1: t = 0 .. T-1, the first without rotation
// (its lane is taken unrotated), the others rotated.
template <bool Forward>
[[gnu::always_inline]] inline void R4_Line(float* __restrict x0, float* __restrict x1, float* __restrict x2,
                                           float* __restrict x3, I64 T, const float* __restrict tw)
{
    const I64 T2 = 2 * T;
    For_Each(T, [&]<class W>(I64 i) __attribute__((always_inline)) {
        const W X0 = Ld<W>(x0 + 2 * i), X1 = Ld<W>(x1 + 2 * i), X2 = Ld<W>(x2 + 2 * i), X3 = Ld<W>(x3 + 2 * i);
        const W P02 = X0 + X2, D02 = X0 - X2, P13 = X1 + X3, D13 = X1 - X3;
        St(x0 + 2 * i, P02 + P13);
        const W Y2 = P02 - P13;
        const W E = Swap(D13) * Pair<W>(1.0f, -1.0f);
        const W Y1 = Forward ? D02 + E : D02 - E;
        const W Y3 = Forward ? D02 - E : D02 + E;
        W R1 = Rot(Y1, Ld<W>(tw + 2 * i), Ld<W>(tw + T2 + 2 * i));
        W R2 = Rot(Y2, Ld<W>(tw + 2 * T2 + 2 * i), Ld<W>(tw + 3 * T2 + 2 * i));
        W R3 = Rot(Y3, Ld<W>(tw + 4 * T2 + 2 * i), Ld<W>(tw + 5 * T2 + 2 * i));
        if (i == 0) {
            if constexpr (std::is_same_v<W, V>) {
                R1 = First_From(R1, Y1);
                R2 = First_From(R2, Y2);
                R3 = First_From(R3, Y3);
            } else {
                R1 = Y1;
                R2 = Y2;
                R3 = Y3;
            }
        }
        St(x1 + 2 * i, R1);
        St(x2 + 2 * i, R2);
        St(x3 + 2 * i, R3);
    });
}

// A last radix-4 factor with jc = 1: blocks of four consecutive values, four blocks at a time
// transposed into legs.
template <bool Forward>
[[gnu::always_inline]] inline void R4_Last(float* __restrict x, I64 nblocks)
{
    I64 b = 0;
    for (; b + 4 <= nblocks; b += 4) {
        float* p = x + 8 * b;
        V X0 = Ld<V>(p), X1 = Ld<V>(p + 8), X2 = Ld<V>(p + 16), X3 = Ld<V>(p + 24);
        Transpose4(X0, X1, X2, X3);
        const V P02 = X0 + X2, D02 = X0 - X2, P13 = X1 + X3, D13 = X1 - X3;
        const V E = Swap(D13) * Pair<V>(1.0f, -1.0f);
        V Y0 = P02 + P13, Y2 = P02 - P13;
        V Y1 = Forward ? D02 + E : D02 - E;
        V Y3 = Forward ? D02 - E : D02 + E;
        Transpose4(Y0, Y1, Y2, Y3);
        St(p, Y0);
        St(p + 8, Y1);
        St(p + 16, Y2);
        St(p + 24, Y3);
    }
    for (; b < nblocks; ++b) {
        float* p = x + 8 * b;
        R4<Forward, false, 0>(p, p + 2, p + 4, p + 6, 1, nullptr, 0);
    }
}

[[gnu::always_inline]] inline void R3(float* __restrict x0, float* __restrict x1, float* __restrict x2, I64 L,
                                      float s120)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        const T X0 = Ld<T>(x0 + 2 * i), X1 = Ld<T>(x1 + 2 * i), X2 = Ld<T>(x2 + 2 * i);
        const T S12 = X1 + X2;
        St(x0 + 2 * i, X0 + S12);
        const T K = S12 * Pair<T>(-0.5f, -0.5f) + X0;
        const T E = Swap((X1 - X2) * Pair<T>(s120, s120)) * Pair<T>(-1.0f, 1.0f);
        St(x1 + 2 * i, K + E);
        St(x2 + 2 * i, K - E);
    });
}

[[gnu::always_inline]] inline void R5(float* __restrict x0, float* __restrict x1, float* __restrict x2,
                                      float* __restrict x3, float* __restrict x4, I64 L, float c72, float s72,
                                      float c2, float s2)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        const T X0 = Ld<T>(x0 + 2 * i), X1 = Ld<T>(x1 + 2 * i), X2 = Ld<T>(x2 + 2 * i);
        const T X3 = Ld<T>(x3 + 2 * i), X4 = Ld<T>(x4 + 2 * i);
        const T P14 = X1 + X4, M14 = X1 - X4, P23 = X2 + X3, M23 = X2 - X3;
        const T C72 = Pair<T>(c72, c72), S72 = Pair<T>(s72, s72), C2 = Pair<T>(c2, c2), S2 = Pair<T>(s2, s2);
        const T flip = Pair<T>(-1.0f, 1.0f);
        St(x0 + 2 * i, X0 + P14 + P23);
        const T K1 = P14 * C72 + P23 * C2 + X0;
        const T E1 = Swap(M14 * S72 + M23 * S2) * flip;
        St(x1 + 2 * i, K1 + E1);
        St(x4 + 2 * i, K1 - E1);
        const T K2 = P14 * C2 + P23 * C72 + X0;
        const T E2 = Swap(M14 * S2 - M23 * S72) * flip;
        St(x2 + 2 * i, K2 + E2);
        St(x3 + 2 * i, K2 - E2);
    });
}

// A last factor p with jc = 1 (blocks of p consecutive values, no rotation): four blocks at a
// time are transposed through a small buffer, so that the radix kernel runs on vectors.
template <int P, class Kernel>
[[gnu::always_inline]] inline void Last_Factor(float* x, I64 nblocks, Kernel&& kernel)
{
    float buf[8 * P];
    I64 b = 0;
    for (; b + 4 <= nblocks; b += 4) {
        float* p = x + 2 * P * b;
        for (int r = 0; r < P; ++r)
            for (int j = 0; j < 4; ++j) std::memcpy(buf + 8 * r + 2 * j, p + 2 * (P * j + r), 2 * sizeof(float));
        kernel(buf, 8, I64{4});
        for (int r = 0; r < P; ++r)
            for (int j = 0; j < 4; ++j) std::memcpy(p + 2 * (P * j + r), buf + 8 * r + 2 * j, 2 * sizeof(float));
    }
    for (; b < nblocks; ++b) kernel(x + 2 * P * b, 2, I64{1});
}

template <int TS>
[[gnu::always_inline]] inline void Rotate(float* __restrict x, I64 L, const float* __restrict tw, I64 T2)
{
    For_Each(L, [&]<class T>(I64 i) __attribute__((always_inline)) {
        St(x + 2 * i, Rot(Ld<T>(x + 2 * i), Tw<T, TS>(tw, i), Tw<T, TS>(tw + T2, i)));
    });
}

// ---- chirp-z transform of one group of a large prime factor ----------------------------------

// X(k) = sum_j x(j) w^(jk), w = exp(sigma 2 pi i/p), as c(k) sum_j (x(j) c(j)) conj(c(k-j))
// with c(m) = exp(sigma pi i m^2/p); the convolution runs on M = 2^k >= 2p - 1 points by a
// radix-2 transform (natural to bit-reversed order forward, back to natural order inverse).
struct Chirp_Plan {
    int p = 0;
    I64 M = 0;
    std::vector<float> cr, ci;    // c(m), m < p
    std::vector<float> kr, ki;    // transform of conj(c) over M points, times 1/M
    std::vector<float> twr, twi;  // exp(-2 pi i k/M), k < M/2
    std::vector<float> wr, wi;    // work
};

void Forward_Pow2(Chirp_Plan& c)
{
    float* __restrict wr = c.wr.data();
    float* __restrict wi = c.wi.data();
    for (I64 len = c.M; len >= 2; len >>= 1) {
        const I64 half = len / 2, ts = c.M / len;
        for (I64 b = 0; b < c.M; b += len)
            for (I64 k = 0; k < half; ++k) {
                const float ur = wr[b + k], ui = wi[b + k], vr = wr[b + k + half], vi = wi[b + k + half];
                wr[b + k] = ur + vr;
                wi[b + k] = ui + vi;
                const float dr = ur - vr, di = ui - vi, tr = c.twr[k * ts], ti = c.twi[k * ts];
                wr[b + k + half] = dr * tr - di * ti;
                wi[b + k + half] = dr * ti + di * tr;
            }
    }
}

void Inverse_Pow2(Chirp_Plan& c)
{
    float* __restrict wr = c.wr.data();
    float* __restrict wi = c.wi.data();
    for (I64 len = 2; len <= c.M; len <<= 1) {
        const I64 half = len / 2, ts = c.M / len;
        for (I64 b = 0; b < c.M; b += len)
            for (I64 k = 0; k < half; ++k) {
                const float tr = c.twr[k * ts], ti = -c.twi[k * ts];
                const float xr = wr[b + k + half], xi = wi[b + k + half];
                const float vr = xr * tr - xi * ti, vi = xr * ti + xi * tr;
                const float ur = wr[b + k], ui = wi[b + k];
                wr[b + k] = ur + vr;
                wi[b + k] = ui + vi;
                wr[b + k + half] = ur - vr;
                wi[b + k + half] = ui - vi;
            }
    }
}

void Chirp_Init(Chirp_Plan& c, int p, bool inverse)
{
    c.p = p;
    c.M = 1;
    while (c.M < 2 * static_cast<I64>(p) - 1) c.M *= 2;
    const double sigma = inverse ? 1.0 : -1.0;
    const double pi = 3.14159265358979323846;
    c.cr.resize(p);
    c.ci.resize(p);
    for (I64 m = 0; m < p; ++m) {
        const I64 q = (m * m) % (2 * static_cast<I64>(p));  // exact angle index
        const double a = sigma * pi * static_cast<double>(q) / p;
        c.cr[m] = static_cast<float>(std::cos(a));
        c.ci[m] = static_cast<float>(std::sin(a));
    }
    c.twr.resize(c.M / 2);
    c.twi.resize(c.M / 2);
    for (I64 k = 0; k < c.M / 2; ++k) {
        const double a = -2.0 * pi * static_cast<double>(k) / static_cast<double>(c.M);
        c.twr[k] = static_cast<float>(std::cos(a));
        c.twi[k] = static_cast<float>(std::sin(a));
    }
    c.wr.assign(c.M, 0.0f);
    c.wi.assign(c.M, 0.0f);
    for (I64 m = 0; m < p; ++m) {
        c.wr[m] = c.cr[m];
        c.wi[m] = -c.ci[m];
        if (m > 0) {
            c.wr[c.M - m] = c.cr[m];
            c.wi[c.M - m] = -c.ci[m];
        }
    }
    Forward_Pow2(c);
    const float scale = 1.0f / static_cast<float>(c.M);
    c.kr.resize(c.M);
    c.ki.resize(c.M);
    for (I64 k = 0; k < c.M; ++k) {
        c.kr[k] = c.wr[k] * scale;
        c.ki[k] = c.wi[k] * scale;
    }
}

// The p-point transform of the elements x, x + step, ..., in place (step in floats).
void Chirp_DFT(Chirp_Plan& c, float* x, I64 step)
{
    const int p = c.p;
    for (int j = 0; j < p; ++j) {
        const float xr = x[j * step], xi = x[j * step + 1];
        c.wr[j] = xr * c.cr[j] - xi * c.ci[j];
        c.wi[j] = xr * c.ci[j] + xi * c.cr[j];
    }
    std::fill(c.wr.begin() + p, c.wr.end(), 0.0f);
    std::fill(c.wi.begin() + p, c.wi.end(), 0.0f);
    Forward_Pow2(c);
    for (I64 k = 0; k < c.M; ++k) {
        const float ar = c.wr[k], ai = c.wi[k];
        c.wr[k] = ar * c.kr[k] - ai * c.ki[k];
        c.wi[k] = ar * c.ki[k] + ai * c.kr[k];
    }
    Inverse_Pow2(c);
    for (int k = 0; k < p; ++k) {
        const float ar = c.wr[k], ai = c.wi[k];
        x[k * step] = ar * c.cr[k] - ai * c.ci[k];
        x[k * step + 1] = ar * c.ci[k] + ai * c.cr[k];
    }
}

// ---- the state of one pass ------------------------------------------------------------------

struct Factor_Step {
    int p = 0;
    I64 kspnn = 0;  // span before the factor
    I64 kspan = 0;  // span after it
    I64 T = 0;      // rotation factors of the span: kspan / jc
    bool rotate = false;
    std::unique_ptr<float[]> tw;  // rotation tables, blocks of T values
    std::vector<float> ck, sk;  // cosines and sines of multiples of 2 rad/p (1..p)
    int chirp = -1;             // chirp plan of a large prime factor
};

struct Pass_State {
    float* a = nullptr;
    I64 ntotal = 0, nspan = 0, jc = 0;
    int n = 0;
    bool inverse = false;
    float rad = 0, s72 = 0, s120 = 0;
    std::vector<int> factors;
    int kt = 0;  // square factors
    int maxfactor = 0;
    std::vector<Factor_Step> steps;
    std::vector<Chirp_Plan> chirps;
    std::vector<float> at, bt;  // sums and differences of a general odd factor's group
    // reordering
    std::vector<std::int32_t> t2h, h2t;  // square part: digit reversal of trailing/leading digits
    I64 sq = 0, mid = 0;                 // product of the leading square factors, of the middle
    std::vector<std::int32_t> src;      // square-free part: the slot each slot takes from
    std::vector<std::int32_t> cycles;   // first slot of each cycle longer than 1
    I64 chunk = 0, nslot = 0, nlead = 0;
    std::vector<float> segment;
};

// Singleton's factor order: square factors (4 for each 16, then odd j for each j^2), the
// square-free rest, then the square factors again in reverse order.
void Factorise(int n, std::vector<int>& f, int& kt)
{
    f.clear();
    I64 k = n;
    while (k % 16 == 0) {
        f.push_back(4);
        k /= 16;
    }
    for (I64 j = 3; j * j <= k; j += 2)
        while (k % (j * j) == 0) {
            f.push_back(static_cast<int>(j));
            k /= j * j;
        }
    kt = static_cast<int>(f.size());
    if (k <= 4) {
        if (k != 1) f.push_back(static_cast<int>(k));
    } else {
        if (k % 4 == 0) {
            f.push_back(2);
            k /= 4;
            kt = static_cast<int>(f.size());
        }
        for (I64 j = 2; j <= k; j = (j == 2) ? 3 : j + 2) {
            if (j * j > k) {  // the rest is prime
                f.push_back(static_cast<int>(k));
                break;
            }
            if (k % j == 0) {
                f.push_back(static_cast<int>(j));
                k /= j;
            }
        }
    }
    for (int j = kt - 1; j >= 0; --j) f.push_back(f[j]);
}

// Stores the rotation (c, s) of index t in a table of T rotations: (c, c) in the first 2T
// floats, (-s, s) in the next 2T.
inline void Put_Rotation(float* tab, I64 T, I64 t, float c, float s)
{
    tab[2 * t] = c;
    tab[2 * t + 1] = c;
    tab[2 * T + 2 * t] = -s;
    tab[2 * T + 2 * t + 1] = s;
}

// Room for `sets` tables of T rotations, not cleared: the recurrence stores every t >= 1; the
// unrotated t = 0 gets (1, 0).
std::unique_ptr<float[]> Rotation_Table(I64 sets, I64 T)
{
    std::unique_ptr<float[]> tab(new float[4 * sets * T]);
    for (I64 k = 0; k < sets; ++k) Put_Rotation(tab.get() + 4 * k * T, T, 0, 1.0f, 0.0f);
    return tab;
}

// Lanes t .. t+7 of compact rotations (c, s) stored as (c, c) and (-s, s) pairs.
template <class W>
[[gnu::always_inline]] inline void Put_Rotations(float* tab, I64 T, I64 t, W c, W s)
{
    if constexpr (std::is_same_v<W, V>) {
        const V ns = -s;
        simd::Store(tab + 2 * t, BREMTOK_SHUFFLE2(c, c, 0, 8, 1, 9, 2, 10, 3, 11));
        simd::Store(tab + 2 * t + 8, BREMTOK_SHUFFLE2(c, c, 4, 12, 5, 13, 6, 14, 7, 15));
        simd::Store(tab + 2 * T + 2 * t, BREMTOK_SHUFFLE2(ns, s, 0, 8, 1, 9, 2, 10, 3, 11));
        simd::Store(tab + 2 * T + 2 * t + 8, BREMTOK_SHUFFLE2(ns, s, 4, 12, 5, 13, 6, 14, 7, 15));
    } else {
        Put_Rotation(tab, T, t, c, s);
    }
}

// Runs body<V> on t = 1, 9, 17, ... while eight lanes fit below T, body<float> on the rest.
template <class Body>
[[gnu::always_inline]] inline void For_Each_T(I64 T, Body&& body)
{
    I64 t = 1;
    for (; t + simd::Width <= T; t += simd::Width) body.template operator()<V>(t);
    for (; t < T; ++t) body.template operator()<float>(t);
}

// The three rotation tables of a radix-4 factor from its rotations (c1, s1), t = 1 .. T-1.
BREMTOK_FFT_CLONES void Radix4_Rotations(float* tab, I64 T, const float* c1, const float* s1)
{
    For_Each_T(T, [&]<class W>(I64 t) __attribute__((always_inline)) {
        using Ln = simd::Lane<W>;
        const W c = Ln::Ld(c1 + t), sn = Ln::Ld(s1 + t);
        const W c2 = c * c - sn * sn;
        const W s2 = Ln::K(2.0f) * c * sn;
        const W c3 = c2 * c - s2 * sn;
        const W s3 = c2 * sn + s2 * c;
        Put_Rotations(tab, T, t, c, sn);
        Put_Rotations(tab + 4 * T, T, t, c2, s2);
        Put_Rotations(tab + 8 * T, T, t, c3, s3);
    });
}

// The p - 1 rotation tables of an odd factor: the powers of (c1, s1) by repeated products.
BREMTOK_FFT_CLONES void Power_Rotations(float* tab, I64 T, int p, const float* c1, const float* s1)
{
    For_Each_T(T, [&]<class W>(I64 t) __attribute__((always_inline)) {
        using Ln = simd::Lane<W>;
        const W c = Ln::Ld(c1 + t), sn = Ln::Ld(s1 + t);
        W c2 = c, s2 = sn;
        for (int r = 1; r < p; ++r) {
            Put_Rotations(tab + 4 * (r - 1) * T, T, t, c2, s2);
            const W ak = sn * s2;
            s2 = sn * c2 + c * s2;
            c2 = c * c2 - ak;
        }
    });
}

// Rotation tables and constants of every factor (step 5's work storage and more).
void Plan_Butterflies(Pass_State& s)
{
    const int m = static_cast<int>(s.factors.size());
    s.steps.resize(m);
    I64 kspnn = s.nspan;
    s.maxfactor = 0;
    for (int i = 0; i < m; ++i) {
        Factor_Step& st = s.steps[i];
        const int p = s.factors[i];
        s.maxfactor = std::max(s.maxfactor, p);
        st.p = p;
        st.kspnn = kspnn;
        st.kspan = kspnn / p;
        st.T = st.kspan / s.jc;
        st.rotate = (i + 1 < m);
        kspnn = st.kspan;

        const float hstep = (s.rad * static_cast<float>(s.jc)) / static_cast<float>(st.kspnn);
        const float sh = std::sin(hstep);
        const float cd = 2.0f * (sh * sh);
        const float sd = std::sin(hstep + hstep);
        const I64 T = st.T;

        if (p == 4) {
            if (T >= 2) {
                st.tw = Rotation_Table(3, T);
                // The recurrence is sequential; the double and triple angles are not.
                std::vector<float> cs(2 * T);
                float* c1 = cs.data();
                float* s1 = c1 + T;
                float c = 1.0f, sn = 0.0f;
                for (I64 t = 1; t < T; ++t) {
                    Advance(c, sn, cd, sd);
                    c1[t] = c;
                    s1[t] = sn;
                }
                Radix4_Rotations(st.tw.get(), T, c1, s1);
            }
        } else if (p == 2) {
            if (T >= 2) {
                // Pairs t, T - t from both ends: the mirror takes (-c, s).
                st.tw = Rotation_Table(1, T);
                float c = 1.0f - cd, sn = sd;
                for (I64 t = 1;; ++t) {
                    Put_Rotation(st.tw.get(), T, t, c, sn);
                    const I64 mt = T - t;
                    if (mt > t) Put_Rotation(st.tw.get(), T, mt, -c, sn);
                    if (!(t + 1 < std::max(mt, t))) break;
                    Advance(c, sn, cd, sd);
                }
            }
        } else {
            if (st.rotate && T >= 2) {
                st.tw = Rotation_Table(p - 1, T);
                std::vector<float> cs(2 * T);
                float* c1 = cs.data();
                float* s1 = c1 + T;
                float c = 1.0f - cd, sn = sd;
                for (I64 t = 1; t < T; ++t) {
                    c1[t] = c;
                    s1[t] = sn;
                    Advance(c, sn, cd, sd);
                }
                Power_Rotations(st.tw.get(), T, p, c1, s1);
            }
            if (p > 5 && p < Chirp_Min_Factor) {
                const float th = (s.rad + s.rad) / static_cast<float>(p);
                const float c1 = std::cos(th), s1 = std::sin(th);
                st.ck.assign(p + 1, 0.0f);
                st.sk.assign(p + 1, 0.0f);
                st.ck[p] = 1.0f;
                st.sk[p] = 0.0f;
                int j = 1, k = p;
                do {
                    st.ck[j] = st.ck[k] * c1 + st.sk[k] * s1;
                    st.sk[j] = st.ck[k] * s1 - st.sk[k] * c1;
                    --k;
                    st.ck[k] = st.ck[j];
                    st.sk[k] = -st.sk[j];
                    ++j;
                } while (j < k);
            } else if (p >= Chirp_Min_Factor) {
                for (std::size_t c = 0; c < s.chirps.size(); ++c)
                    if (s.chirps[c].p == p) st.chirp = static_cast<int>(c);
                if (st.chirp < 0) {
                    s.chirps.emplace_back();
                    Chirp_Init(s.chirps.back(), p, s.inverse);
                    st.chirp = static_cast<int>(s.chirps.size()) - 1;
                }
            }
        }
    }
    s.at.assign(s.maxfactor + 2, 0.0f);
    s.bt.assign(s.maxfactor + 2, 0.0f);
}

// The direct sums of a general odd factor p on one group (legs step floats apart).
void Odd_Group(Pass_State& s, const Factor_Step& st, float* x, I64 step)
{
    const int p = st.p;
    float* at = s.at.data();
    float* bt = s.bt.data();
    const float aa = x[0], bb = x[1];
    float ak = aa, bk = bb;
    for (int j = 1, jr = 2; jr <= p; ++j, jr += 2) {
        const float* x1 = x + j * step;
        const float* x2 = x + (p - j) * step;
        at[jr] = x1[0] + x2[0];
        ak = at[jr] + ak;
        bt[jr] = x1[1] + x2[1];
        bk = bt[jr] + bk;
        at[jr + 1] = x1[0] - x2[0];
        bt[jr + 1] = x1[1] - x2[1];
    }
    x[0] = ak;
    x[1] = bk;
    for (int j = 1; 2 * j < p; ++j) {
        ak = aa;
        bk = bb;
        float aj = 0.0f, bj = 0.0f;
        int jj = j;
        for (int k = 2; k < p; k += 2) {
            ak = at[k] * st.ck[jj] + ak;
            bk = bt[k] * st.ck[jj] + bk;
            aj = at[k + 1] * st.sk[jj] + aj;
            bj = bt[k + 1] * st.sk[jj] + bj;
            jj += j;
            if (jj > p) jj -= p;
        }
        float* x1 = x + j * step;
        float* x2 = x + (p - j) * step;
        x1[0] = ak - bj;
        x1[1] = bk + aj;
        x2[0] = ak + bj;
        x2[1] = bk - aj;
    }
}

template <bool Forward>
[[gnu::always_inline]] inline void Radix4_Block(const Pass_State& s, const Factor_Step& st, float* x)
{
    const I64 ks = 2 * st.kspan, jc = s.jc, T = st.T, T2 = 2 * T;
    const float* tw = st.tw.get();
    if (jc == 1 && T >= 2) {
        R4_Line<Forward>(x, x + ks, x + 2 * ks, x + 3 * ks, T, tw);
        return;
    }
    R4<Forward, false, 0>(x, x + ks, x + 2 * ks, x + 3 * ks, jc, tw, T2);
    for (I64 t = 1; t < T; ++t) {
        float* y = x + 2 * t * jc;
        R4<Forward, true, 0>(y, y + ks, y + 2 * ks, y + 3 * ks, jc, tw + 2 * t, T2);
    }
}

// Step 6 on one slab: every factor in order, each followed by its rotation.
BREMTOK_FFT_CLONES void FFT_Radix_Butterflies(Pass_State& s, float* slab)
{
    const I64 jc = s.jc;
    const float c2_5 = C72 * C72 - s.s72 * s.s72;
    const float s2_5 = 2.0f * C72 * s.s72;
    for (Factor_Step& st : s.steps) {
        const I64 ks = 2 * st.kspan, T = st.T, T2 = 2 * T;
        for (I64 blk = 0; blk < s.nspan; blk += st.kspnn) {
            float* x = slab + 2 * blk;
            switch (st.p) {
            case 2:
                if (jc == 1 && T == 1) {
                    Last_Factor<2>(slab, s.nspan / 2, [&](float* y, I64 d, I64 L) { R2_Plain(y, y + d, L); });
                    blk = s.nspan;
                    continue;
                }
                R2_Plain(x, x + ks, jc);
                if (T >= 2) {
                    const float* tw = st.tw.get();
                    if (jc == 1) {
                        R2_Rot<1>(x + 2, x + ks + 2, T - 1, tw + 2, T2);
                    } else {
                        for (I64 t = 1; t < T; ++t)
                            R2_Rot<0>(x + 2 * t * jc, x + ks + 2 * t * jc, jc, tw + 2 * t, T2);
                    }
                }
                continue;
            case 4:
                if (jc == 1 && T == 1) {  // the whole slab at once
                    if (s.inverse)
                        R4_Last<false>(slab, s.nspan / 4);
                    else
                        R4_Last<true>(slab, s.nspan / 4);
                    blk = s.nspan;
                } else if (s.inverse) {
                    Radix4_Block<false>(s, st, x);
                } else {
                    Radix4_Block<true>(s, st, x);
                }
                continue;
            case 3:
                if (jc == 1 && T == 1) {  // the whole slab at once
                    Last_Factor<3>(slab, s.nspan / 3, [&](float* y, I64 d, I64 L) {
                        R3(y, y + d, y + 2 * d, L, s.s120);
                    });
                    blk = s.nspan;
                    continue;
                }
                R3(x, x + ks, x + 2 * ks, st.kspan, s.s120);
                break;
            case 5:
                if (jc == 1 && T == 1) {
                    Last_Factor<5>(slab, s.nspan / 5, [&](float* y, I64 d, I64 L) {
                        R5(y, y + d, y + 2 * d, y + 3 * d, y + 4 * d, L, C72, s.s72, c2_5, s2_5);
                    });
                    blk = s.nspan;
                    continue;
                }
                R5(x, x + ks, x + 2 * ks, x + 3 * ks, x + 4 * ks, st.kspan, C72, s.s72, c2_5, s2_5);
                break;
            default:
                if (st.chirp >= 0) {
                    Chirp_Plan& c = s.chirps[st.chirp];
                    for (I64 u = 0; u < st.kspan; ++u) Chirp_DFT(c, x + 2 * u, ks);
                } else {
                    for (I64 u = 0; u < st.kspan; ++u) Odd_Group(s, st, x + 2 * u, ks);
                }
                break;
            }
            // Rotation of an odd factor's outputs (all but the last factor).
            if (!st.rotate || T < 2) continue;
            for (int r = 1; r < st.p; ++r) {
                float* leg = x + r * ks;
                const float* tw = st.tw.get() + 4 * (r - 1) * T;
                if (jc == 1) {
                    Rotate<1>(leg + 2, T - 1, tw + 2, T2);
                } else {
                    for (I64 t = 1; t < T; ++t) Rotate<0>(leg + 2 * t * jc, jc, tw + 2 * t, T2);
                }
            }
        }
    }
}

// The reordering's tables: the exchanges of the symmetric digit reversal of the square factors
// and the cycles of the digit reversal of the square-free factors.
void Plan_Reorder(Pass_State& s)
{
    const std::vector<int>& f = s.factors;
    const int m = static_cast<int>(f.size());
    const int kt = s.kt;
    s.t2h.clear();
    s.h2t.clear();
    if (kt > 0) {
        // A position is (h, c, t): h the digits of the leading square factors, c those of the
        // square-free middle, t those of the trailing square factors. The exchange of the
        // leading and trailing digits takes it to (t2h(t), c, h2t(h)).
        I64 S = 1;
        for (int i = 0; i < kt; ++i) S *= f[i];
        s.sq = S;
        s.mid = s.n / (S * S);
        std::vector<I64> H(kt);
        I64 acc = 1;
        for (int i = kt - 1; i >= 0; --i) {
            H[i] = acc;
            acc *= f[i];
        }
        s.t2h.assign(S, 0);
        s.h2t.assign(S, 0);
        std::vector<int> e(kt, 0);
        I64 v = 0;
        for (I64 t = 0; t < S; ++t) {
            s.t2h[t] = static_cast<std::int32_t>(v);
            s.h2t[v] = static_cast<std::int32_t>(t);
            for (int j = kt - 1; j >= 0; --j) {  // next tail value t (digit j at position m-kt+j)
                ++e[j];
                v += H[kt - 1 - j];
                if (e[j] < f[m - kt + j]) break;
                v -= static_cast<I64>(f[m - kt + j]) * H[kt - 1 - j];
                e[j] = 0;
            }
        }
    }
    s.src.clear();
    s.cycles.clear();
    if (2 * kt + 1 < m) {
        I64 nslot = 1, tail = 1;
        for (int i = kt; i < m - kt; ++i) nslot *= f[i];
        for (int i = m - kt; i < m; ++i) tail *= f[i];
        s.nslot = nslot;
        s.chunk = tail * s.jc;
        s.nlead = s.n / (nslot * tail);
        // Slot c with digits (c1 .. cr) in radices (q1 .. qr), most significant first, belongs
        // at the slot with the digits reversed in the reversed radices.
        const int r = m - 2 * kt;
        std::vector<I64> v(r);
        I64 acc = 1;
        for (int i = 0; i < r; ++i) {
            v[i] = acc;
            acc *= f[kt + i];
        }
        std::vector<int> d(r, 0);
        s.src.assign(nslot, 0);
        I64 dst = 0;
        for (I64 c = 0; c < nslot; ++c) {
            s.src[dst] = static_cast<std::int32_t>(c);
            for (int i = r - 1; i >= 0; --i) {
                ++d[i];
                dst += v[i];
                if (d[i] < f[kt + i]) break;
                dst -= static_cast<I64>(f[kt + i]) * v[i];
                d[i] = 0;
            }
        }
        std::vector<char> seen(nslot, 0);
        for (I64 c = 0; c < nslot; ++c) {
            if (seen[c] || s.src[c] == c) continue;
            s.cycles.push_back(static_cast<std::int32_t>(c));
            for (I64 e = c; !seen[e]; e = s.src[e]) seen[e] = 1;
        }
        s.segment.assign(2 * std::min<I64>(s.chunk, std::max<I64>(Reorder_Segment, s.maxfactor)), 0.0f);
    }
}

// Step 7 on one slab.
void FFT_Radix_Reorder(Pass_State& s, float* slab)
{
    const I64 jc = s.jc;
    if (!s.t2h.empty()) {
        const I64 S = s.sq, M = s.mid;
        Complex* z = reinterpret_cast<Complex*>(slab);
        // (h, c, t) and (t2h(t), c, h2t(h)) change places once: for each h, the t with
        // t2h(t) = u > h, that is t = h2t(u).
        for (I64 h = 0; h < S; ++h)
            for (I64 c = 0; c < M; ++c) {
                const I64 pb = (h * M + c) * S, qb = c * S + s.h2t[h];
                for (I64 u = h + 1; u < S; ++u) {
                    const I64 p = pb + s.h2t[u], q = u * M * S + qb;
                    if (jc == 1)
                        std::swap(z[p], z[q]);
                    else
                        std::swap_ranges(z + p * jc, z + (p + 1) * jc, z + q * jc);
                }
            }
    }
    if (s.cycles.empty()) return;
    const I64 seg = static_cast<I64>(s.segment.size()) / 2;
    for (I64 lead = 0; lead < s.nlead; ++lead) {
        float* base = slab + 2 * lead * s.nslot * s.chunk;
        for (std::int32_t c0 : s.cycles) {
            for (I64 o = 0; o < s.chunk; o += seg) {
                const std::size_t bytes = sizeof(float) * 2 * std::min(seg, s.chunk - o);
                auto at = [&](I64 slot) { return base + 2 * (slot * s.chunk + o); };
                std::memcpy(s.segment.data(), at(c0), bytes);
                I64 d = c0;
                for (I64 from = s.src[d]; from != c0; d = from, from = s.src[d]) std::memcpy(at(d), at(from), bytes);
                std::memcpy(at(d), s.segment.data(), bytes);
            }
        }
    }
}

constexpr int Not_Run = -1;

// Plans kept between calls, per thread (the scratch in a plan is written by every pass): a
// transform repeated at one length then costs only its butterflies. The plan depends on the
// length, the sub-element count and the direction only, and is the same one a fresh call
// would make, so the values do not depend on what ran before.
constexpr std::size_t Kept_Plans = 8;
// Plans of longer dimensions are made for the call and dropped (their tables are the size of
// the data).
constexpr int Kept_Plan_Max_Length = 1 << 16;

struct Kept_Plan {
    int n = 0;
    I64 jc = 0;
    bool inverse = false;
    std::unique_ptr<Pass_State> s;
};

// The plan of one pass, made on the caller's stack or taken from the thread's cache (most
// recently used first); nullptr after a failed allocation (the status is then written).
Pass_State* Pass_Plan(std::unique_ptr<Pass_State>& own, int n, I64 nspan, bool inverse)
{
    thread_local std::vector<Kept_Plan> kept;
    const I64 jc = nspan / n;
    const bool keep = n <= Kept_Plan_Max_Length;
    if (keep)
        for (std::size_t i = 0; i < kept.size(); ++i)
            if (kept[i].n == n && kept[i].jc == jc && kept[i].inverse == inverse) {
                std::rotate(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(i),
                            kept.begin() + static_cast<std::ptrdiff_t>(i) + 1);
                return kept.front().s.get();
            }
    own = std::make_unique<Pass_State>();
    Pass_State& s = *own;
    s.nspan = nspan;
    s.n = n;
    s.jc = jc;
    s.inverse = inverse;
    s.rad = inverse ? Rad : -Rad;
    s.s72 = inverse ? S72 : -S72;
    s.s120 = inverse ? S120 : -S120;
    Factorise(n, s.factors, s.kt);
    Plan_Butterflies(s);
    Plan_Reorder(s);
    if (!keep) return own.get();
    if (kept.size() == Kept_Plans) kept.pop_back();
    kept.insert(kept.begin(), Kept_Plan{n, jc, inverse, std::move(own)});
    return kept.front().s.get();
}

// One pass; returns Not_Run (n < 2), Status_Done or Status_No_Memory, and writes the status
// when a pass runs.
int Radix_Pass(Complex* data, I64 ntotal, int n, I64 nspan, bool inverse, int* status)
{
    if (n < 2) return Not_Run;
    // All work storage is taken before the data are touched: a failed allocation leaves the
    // dimension as it was.
    std::unique_ptr<Pass_State> own;
    Pass_State* plan = nullptr;
    try {
        // A dimension of contiguous vectors (the first) takes the self-sorting transform where
        // its length allows.
        if (nspan == n) {
            if (const stockham::Plan* fast = stockham::Plan_For(n, inverse)) {
                stockham::Run_In_Place(*fast, data, ntotal / nspan);
                if (status) *status = Status_Done;
                return Status_Done;
            }
            if (const bluestein::Plan* chirp = bluestein::Plan_For(n, inverse)) {
                for (I64 o = 0; o < ntotal; o += n) bluestein::Run(*chirp, data + o, 1, 1.0f, data + o);
                if (status) *status = Status_Done;
                return Status_Done;
            }
        }
        plan = Pass_Plan(own, n, nspan, inverse);
    } catch (const std::bad_alloc&) {
        if (!status) throw;
        *status = Status_No_Memory;
        return Status_No_Memory;
    }
    Pass_State& s = *plan;
    s.a = reinterpret_cast<float*>(data);
    s.ntotal = ntotal;
    for (I64 o = 0; o < ntotal; o += nspan) {
        float* slab = s.a + 2 * o;
        FFT_Radix_Butterflies(s, slab);
        FFT_Radix_Reorder(s, slab);
    }
    if (status) *status = Status_Done;
    return Status_Done;
}

void Refuse(int* status)
{
    if (status) *status = Status_Refused;
}

// FFT_ND on contiguous data, after the arguments were checked.
void Transform_ND(Complex* data, std::span<const int> shape, std::span<const int> sel, bool inverse, I64 ntotal,
                  int* status)
{
    double product = 1.0;
    for (int d : sel) product *= shape[d - 1];
    const float scale = std::sqrt(1.0f / static_cast<float>(product));
    if (scale != 1.0f) {
        float* x = reinterpret_cast<float*>(data);
        const I64 nf = 2 * ntotal;
        const simd::V sv = simd::Splat(scale);
        I64 i = 0;
        for (; i + simd::Width <= nf; i += simd::Width) simd::Store(x + i, simd::Load(x + i) * sv);
        for (; i < nf; ++i) x[i] = x[i] * scale;
    }
    for (int d : sel) {
        I64 nspan = 1;
        for (int k = 0; k < d; ++k) nspan *= shape[k];
        // Only a failure of a pass of this call stops it; a status left over from an earlier
        // call does not.
        if (Radix_Pass(data, ntotal, shape[d - 1], nspan, inverse, status) == Status_No_Memory) return;
    }
}

template <std::size_t R>
Complex_Array<R> Array_Form(const Array_View<R>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    Complex_Array<R> out;
    out.shape = a.shape;
    I64 total = 1;
    for (int e : a.shape) total *= std::max(e, 0);
    out.data.resize(total);
    if (total > 0) {
        std::array<int, R> idx{};
        for (I64 i = 0; i < total; ++i) {
            std::ptrdiff_t off = 0;
            for (std::size_t k = 0; k < R; ++k) off += idx[k] * a.stride[k];
            out.data[i] = a.data[off];
            for (std::size_t k = 0; k < R; ++k) {
                if (++idx[k] < a.shape[k]) break;
                idx[k] = 0;
            }
        }
    }
    FFT_ND(Vector_View(out.data), std::span<const int>(out.shape.data(), R), dims, inverse, &FFT_Status);
    return out;
}

}  // namespace

void FFT_Radix_Pass(std::span<Complex> data, std::int64_t ntotal, int n, std::int64_t nspan, bool inverse,
                    int* status)
{
    if (n < 2) return;
    if (ntotal < 1 || nspan < 1 || nspan % n != 0 || ntotal % nspan != 0 ||
        static_cast<I64>(data.size()) < ntotal) {
        Refuse(status);
        return;
    }
    Radix_Pass(data.data(), ntotal, n, nspan, inverse, status);
}

void FFT_ND(Vector_View data, std::span<const int> shape, std::optional<std::span<const int>> dims,
            std::optional<bool> inverse, int* status)
{
    const std::size_t r = shape.size();
    if (r < 1 || r > 7) return Refuse(status);
    I64 ntotal = 1;
    for (int e : shape) {
        if (e < 1) return Refuse(status);
        ntotal *= e;
        if (ntotal > (I64{1} << 40)) return Refuse(status);
    }
    if (static_cast<I64>(data.size) < ntotal || data.data == nullptr) return Refuse(status);
    std::vector<int> sel;
    if (dims) {
        const std::size_t count = std::min(dims->size(), r);
        for (std::size_t i = 0; i < count; ++i) {
            const int d = (*dims)[i];
            if (d < 1 || d > static_cast<int>(r)) return Refuse(status);
            sel.push_back(d);
        }
    } else {
        for (std::size_t d = 1; d <= r; ++d) sel.push_back(static_cast<int>(d));
    }
    const bool inv = inverse.value_or(false);
    if (data.stride == 1) {
        Transform_ND(data.data, shape, sel, inv, ntotal, status);
        return;
    }
    // A slice is gathered into a contiguous copy and written back.
    std::vector<Complex> work(ntotal);
    for (I64 i = 0; i < ntotal; ++i) work[i] = data[i];
    Transform_ND(work.data(), shape, sel, inv, ntotal, status);
    for (I64 i = 0; i < ntotal; ++i) data[i] = work[i];
}

namespace {

// FFT_1D of a whole vector on a kept plan: the scaling in the first read of the input, the
// self-sorting or chirp-z transform straight into the output. The same operations on the same
// values as FFT_ND, so the same results. False (nothing done) when the length has no such plan.
bool FFT_1D_Kept(Const_Vector_View a, bool inverse, std::vector<Complex>& out)
{
    const std::size_t n = a.size;
    if (n < 2 || n > static_cast<std::size_t>(INT32_MAX)) return false;
    const float scale = std::sqrt(1.0f / static_cast<float>(static_cast<double>(n)));
    try {
        if (const stockham::Plan* fast = stockham::Plan_For(static_cast<int>(n), inverse)) {
            if (a.stride == 1) {
                // A copy sizes the vector more cheaply than value-initialised elements would.
                out.assign(a.data, a.data + n);
                stockham::Run(*fast, a.data, scale, out.data());
            } else {
                out.resize(n);
                for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * scale;
                stockham::Run_In_Place(*fast, out.data());
            }
            FFT_Status = Status_Done;
            return true;
        }
        if (const bluestein::Plan* chirp = bluestein::Plan_For(static_cast<int>(n), inverse)) {
            if (a.stride == 1) {
                out.assign(a.data, a.data + n);
                bluestein::Run(*chirp, out.data(), 1, scale, out.data());
            } else {
                out.resize(n);
                for (std::size_t i = 0; i < n; ++i) out[i] = a[i] * scale;
                bluestein::Run(*chirp, out.data(), 1, 1.0f, out.data());
            }
            FFT_Status = Status_Done;
            return true;
        }
    } catch (const std::bad_alloc&) {
        out.clear();
        return false;
    }
    return false;
}

}  // namespace

std::vector<Complex> FFT_1D(Const_Vector_View a, std::optional<std::span<const int>> dims, std::optional<bool> inverse)
{
    std::vector<Complex> out;
    if (!dims && a.data != nullptr && FFT_1D_Kept(a, inverse.value_or(false), out)) return out;
    out.resize(a.size);
    for (std::size_t i = 0; i < a.size; ++i) out[i] = a[i];
    if (a.size > static_cast<std::size_t>(INT32_MAX)) {
        FFT_Status = Status_Refused;
        return out;
    }
    const int shape[1] = {static_cast<int>(a.size)};
    FFT_ND(Vector_View(out), shape, dims, inverse, &FFT_Status);
    return out;
}

Complex_Array<2> FFT_Array2(const Array_View<2>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}
Complex_Array<3> FFT_Array3(const Array_View<3>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}
Complex_Array<4> FFT_Array4(const Array_View<4>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}
Complex_Array<5> FFT_Array5(const Array_View<5>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}
Complex_Array<6> FFT_Array6(const Array_View<6>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}
Complex_Array<7> FFT_Array7(const Array_View<7>& a, std::optional<std::span<const int>> dims,
                            std::optional<bool> inverse)
{
    return Array_Form(a, dims, inverse);
}

}  // namespace halvane::fft
