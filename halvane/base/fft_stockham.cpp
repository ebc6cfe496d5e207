// Stockham transform: each stage reads one buffer and writes the other in sorted order, so no
// reordering pass is needed and every stage but the first runs over contiguous runs of four
// complex values at a time. Rotation factors are computed in double once per plan.
#include "halvane/base/fft_stockham.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

#include "halvane/base/fft_plan_cache.h"
#include "halvane/base/fft_simd.h"

namespace halvane::fft::stockham {

namespace {

using I64 = std::int64_t;
using simd::V;
constexpr I64 CW = simd::Width / 2;  // complex values in a vector
constexpr int Max_Length = 1 << 21;
constexpr std::size_t Kept_Plans = 8;

using simd::Z;
using simd::Ld;
using simd::St;
using simd::Swap;

// The pair at p in every complex lane.
template <class T> T Pair_At(const float* p);
template <> [[gnu::always_inline]] inline V Pair_At<V>(const float* p)
{
    // One 64-bit broadcast.
    using VD = double __attribute__((vector_size(32)));
    double d;
    std::memcpy(&d, p, sizeof d);
    const VD b = {d, d, d, d};
    V v;
    std::memcpy(&v, &b, sizeof v);
    return v;
}
template <> inline Z Pair_At<Z>(const float* p) { return {p[0], p[1]}; }

template <class T> T Both(float a);
template <> [[gnu::always_inline]] inline V Both<V>(float a) { return simd::Splat(a); }
template <> inline Z Both<Z>(float a) { return {a, a}; }

// x rotated by the factor whose table entry is (c, c, -s, s).
template <class T>
[[gnu::always_inline]] inline T Rot(T x, T cc, T ss)
{
    return x * cc + Swap(x) * ss;
}

struct Stage {
    int r = 0;
    I64 m = 0;  // butterflies: the stage's length over r
    I64 s = 0;  // stride: the product of the radices before it
    // Per butterfly p and output k = 1 .. r-1: (c, c, -s, s) of exp(-+2 pi i p k / (r m)).
    std::vector<float> tw;
    // First stage of radix 4 only: the same factors four butterflies to a vector, per group of
    // four and output k: eight floats (c, c) then eight (-s, s).
    std::vector<float> lanes;
};

// The largest half of an odd radix above 5 (13): its cosines and sines.
constexpr int Max_Half = 6;

struct Constants {
    float js[2];                  // j (forward) or -j (inverse) as (-1, 1) or (1, -1) on a swap
    float s3, c51, c52, s51, s52;  // sin 120; cos 72, cos 144, sin 72, sin 144
    // Radices 7, 11 and 13 (at 0, 1, 2): cos and sin of 2 pi j k / r, j and k from 1 to (r - 1) / 2.
    float cg[3][Max_Half][Max_Half], sg[3][Max_Half][Max_Half];
};

constexpr int Odd_Index(int r) { return r == 7 ? 0 : r == 11 ? 1 : 2; }

}  // namespace

struct Plan {
    int n = 0;
    bool inverse = false;
    Constants k{};
    std::vector<Stage> stages;
};

namespace {

// The constants of the small transforms in the lanes of T, made once per stage.
template <class T>
struct Lane_Constants {
    T js, half, s3, c1, c2, s1, s2;
    explicit Lane_Constants(const Constants& k)
        : js(Pair_At<T>(k.js)), half(Both<T>(0.5f)), s3(Both<T>(k.s3)), c1(Both<T>(k.c51)), c2(Both<T>(k.c52)),
          s1(Both<T>(k.s51)), s2(Both<T>(k.s52))
    {
    }
};

// Those of an odd radix above 5, beside them.
template <int R, class T>
struct Odd_Constants {
    static constexpr int H = (R - 1) / 2;
    T c[H][H], s[H][H];
    explicit Odd_Constants(const Constants& k)
    {
        for (int j = 0; j < H; ++j)
            for (int m = 0; m < H; ++m) {
                c[j][m] = Both<T>(k.cg[Odd_Index(R)][j][m]);
                s[j][m] = Both<T>(k.sg[Odd_Index(R)][j][m]);
            }
    }
};

// The transform of an odd prime radix by its symmetric sums: y(k) and y(r - k) from the same
// sums of the pairs a(j) + a(r - j) and differences a(j) - a(r - j).
template <int R, class T>
[[gnu::always_inline]] inline void Odd_Dft(const Lane_Constants<T>& k, const Odd_Constants<R, T>& o, T* a)
{
    constexpr int H = (R - 1) / 2;
    T t[H], d[H];
    T y0 = a[0];
#pragma GCC unroll 8
    for (int j = 0; j < H; ++j) {
        t[j] = a[j + 1] + a[R - 1 - j];
        d[j] = a[j + 1] - a[R - 1 - j];
        y0 = y0 + t[j];
    }
#pragma GCC unroll 8
    for (int m = 0; m < H; ++m) {
        T u = a[0], v = d[0] * o.s[0][m];
        u = u + t[0] * o.c[0][m];
#pragma GCC unroll 8
        for (int j = 1; j < H; ++j) {
            u = u + t[j] * o.c[j][m];
            v = v + d[j] * o.s[j][m];
        }
        v = Swap(v) * k.js;
        a[m + 1] = u - v;
        a[R - 1 - m] = u + v;
    }
    a[0] = y0;
}

template <int R, class T>
[[gnu::always_inline]] inline void Dft(const Lane_Constants<T>& k, T* a)
{
    const T js = k.js;
    if constexpr (R == 2) {
        const T b = a[0] - a[1];
        a[0] = a[0] + a[1];
        a[1] = b;
    } else if constexpr (R == 3) {
        const T t = a[1] + a[2];
        const T u = a[0] - t * k.half;
        const T v = Swap(a[1] - a[2]) * js * k.s3;
        a[0] = a[0] + t;
        a[1] = u - v;
        a[2] = u + v;
    } else if constexpr (R == 4) {
        const T apc = a[0] + a[2], amc = a[0] - a[2], bpd = a[1] + a[3];
        const T jb = Swap(a[1] - a[3]) * js;
        a[0] = apc + bpd;
        a[2] = apc - bpd;
        a[1] = amc - jb;
        a[3] = amc + jb;
    } else {
        const T t1 = a[1] + a[4], t2 = a[2] + a[3], t3 = a[1] - a[4], t4 = a[2] - a[3];
        const T c1 = k.c1, c2 = k.c2, s1 = k.s1, s2 = k.s2;
        const T u1 = a[0] + t1 * c1 + t2 * c2;
        const T u2 = a[0] + t1 * c2 + t2 * c1;
        const T v1 = Swap(t3 * s1 + t4 * s2) * js;
        const T v2 = Swap(t3 * s2 - t4 * s1) * js;
        a[0] = a[0] + t1 + t2;
        a[1] = u1 - v1;
        a[4] = u1 + v1;
        a[2] = u2 - v2;
        a[3] = u2 + v2;
    }
}

// One butterfly of legs xs floats apart into outputs ys floats apart, rotated by (cc, ss)
// unless rotate is false (butterfly 0).
// The odd constants a radix takes: none up to 5.
template <int R, class T>
using Odd_Of = std::conditional_t<(R > 5), Odd_Constants<R, T>, Lane_Constants<T>>;

template <int R, class T, bool Scaled>
[[gnu::always_inline]] inline void Butterfly(const Lane_Constants<T>& k, const Odd_Of<R, T>& o, const float* x, I64 xs,
                                             float* y, I64 ys, bool rotate, const T* cc, const T* ss, T sc)
{
    T a[R];
#pragma GCC unroll 16
    for (int j = 0; j < R; ++j) {
        a[j] = Ld<T>(x + j * xs);
        if constexpr (Scaled) a[j] = a[j] * sc;
    }
    if constexpr (R > 5)
        Odd_Dft<R, T>(k, o, a);
    else
        Dft<R, T>(k, a);
    St(y, a[0]);
    if (rotate) {
#pragma GCC unroll 16
        for (int j = 1; j < R; ++j) St(y + j * ys, Rot(a[j], cc[j - 1], ss[j - 1]));
    } else {
#pragma GCC unroll 16
        for (int j = 1; j < R; ++j) St(y + j * ys, a[j]);
    }
}

// The rotation factors of butterfly p in the lanes of T.
template <int R, class T>
[[gnu::always_inline]] inline void Factors(const Stage& st, I64 p, T* cc, T* ss)
{
    const float* tw = st.tw.data() + 4 * (R - 1) * p;
#pragma GCC unroll 16
    for (int j = 0; j < R - 1; ++j) {
        cc[j] = Pair_At<T>(tw + 4 * j);
        ss[j] = Pair_At<T>(tw + 4 * j + 2);
    }
}

// A stage run over the runs of s contiguous values: four at a time, then one at a time.
template <int R, bool Scaled>
BREMTOK_FFT_CLONES void Stride_Stage(const Constants& k, const Stage& st, const float* x, float* y, float scale)
{
    const I64 m = st.m, s = st.s;
    const I64 xs = 2 * s * m, ys = 2 * s;
    const Lane_Constants<V> kv(k);
    const Lane_Constants<Z> kz(k);
    const Odd_Of<R, V> ov(k);
    const Odd_Of<R, Z> oz(k);
    const V scv = simd::Splat(scale);
    const Z scz{scale, scale};
    for (I64 p = 0; p < m; ++p) {
        const float* xp = x + 2 * s * p;
        float* yp = y + 2 * s * R * p;
        const bool rotate = p != 0;
        I64 q = 0;
        if (s >= CW) {
            V cc[R - 1], ss[R - 1];
            Factors<R>(st, p, cc, ss);
            for (; q + CW <= s; q += CW)
                Butterfly<R, V, Scaled>(kv, ov, xp + 2 * q, xs, yp + 2 * q, ys, rotate, cc, ss, scv);
        }
        if (q < s) {
            Z cc[R - 1], ss[R - 1];
            Factors<R>(st, p, cc, ss);
            for (; q < s; ++q) Butterfly<R, Z, Scaled>(kz, oz, xp + 2 * q, xs, yp + 2 * q, ys, rotate, cc, ss, scz);
        }
    }
}

using simd::Transpose4;

// The first stage of radix 4 (stride 1): four butterflies to a vector, their outputs
// transposed into place.
template <bool Scaled>
BREMTOK_FFT_CLONES void First_Stage4(const Constants& k, const Stage& st, const float* x, float* y, float scale)
{
    const I64 m = st.m;
    const I64 groups = m / CW;
    const V sc = simd::Splat(scale);
    const V js = Pair_At<V>(k.js);
    for (I64 g = 0; g < groups; ++g) {
        const I64 p = CW * g;
        V a = Ld<V>(x + 2 * p), b = Ld<V>(x + 2 * (p + m)), c = Ld<V>(x + 2 * (p + 2 * m)),
          d = Ld<V>(x + 2 * (p + 3 * m));
        if constexpr (Scaled) {
            a = a * sc;
            b = b * sc;
            c = c * sc;
            d = d * sc;
        }
        const V apc = a + c, amc = a - c, bpd = b + d;
        const V jb = Swap(b - d) * js;
        const float* t = st.lanes.data() + 48 * g;
        V y0 = apc + bpd;
        V y1 = Rot(amc - jb, Ld<V>(t), Ld<V>(t + 8));
        V y2 = Rot(apc - bpd, Ld<V>(t + 16), Ld<V>(t + 24));
        V y3 = Rot(amc + jb, Ld<V>(t + 32), Ld<V>(t + 40));
        Transpose4(y0, y1, y2, y3);
        float* yp = y + 8 * p;
        St(yp, y0);
        St(yp + 8, y1);
        St(yp + 16, y2);
        St(yp + 24, y3);
    }
    const Lane_Constants<Z> kz(k);
    for (I64 p = CW * groups; p < m; ++p) {
        Z cc[3], ss[3];
        Factors<4>(st, p, cc, ss);
        Butterfly<4, Z, Scaled>(kz, kz, x + 2 * p, 2 * m, y + 8 * p, 2, p != 0, cc, ss, Z{scale, scale});
    }
}

template <bool Scaled>
void Run_Stage(const Plan& plan, const Stage& st, const float* x, float* y, float scale)
{
    const Constants& k = plan.k;
    if (st.r == 4 && st.s == 1 && !st.lanes.empty()) return First_Stage4<Scaled>(k, st, x, y, scale);
    switch (st.r) {
    case 2: return Stride_Stage<2, Scaled>(k, st, x, y, scale);
    case 3: return Stride_Stage<3, Scaled>(k, st, x, y, scale);
    case 4: return Stride_Stage<4, Scaled>(k, st, x, y, scale);
    case 5: return Stride_Stage<5, Scaled>(k, st, x, y, scale);
    case 7: return Stride_Stage<7, Scaled>(k, st, x, y, scale);
    case 11: return Stride_Stage<11, Scaled>(k, st, x, y, scale);
    default: return Stride_Stage<13, Scaled>(k, st, x, y, scale);
    }
}

// The stages from src, the last writing last and the others alternating with other; the
// first never writes src.
void Execute(const Plan& plan, const float* src, float scale, float* last, float* other)
{
    const std::size_t count = plan.stages.size();
    const float* in = src;
    for (std::size_t i = 0; i < count; ++i) {
        float* out = (count - 1 - i) % 2 == 0 ? last : other;
        if (i == 0 && scale != 1.0f)
            Run_Stage<true>(plan, plan.stages[i], in, out, scale);
        else
            Run_Stage<false>(plan, plan.stages[i], in, out, scale);
        in = out;
    }
}

std::unique_ptr<Plan> Make_Plan(int n, bool inverse)
{
    std::vector<int> radices;
    int rest = n;
    while (rest % 4 == 0) {
        radices.push_back(4);
        rest /= 4;
    }
    int twos = 0;
    while (rest % 2 == 0) {
        ++twos;
        rest /= 2;
    }
    while (rest % 3 == 0) {
        radices.push_back(3);
        rest /= 3;
    }
    // Radices 7, 11 and 13 keep lengths such as 27027 = 3^3 7 11 13 off the chirp-z transform.
    for (int r : {5, 7, 11, 13})
        while (rest % r == 0) {
            radices.push_back(r);
            rest /= r;
        }
    if (rest != 1) return nullptr;
    for (int i = 0; i < twos; ++i) radices.push_back(2);

    auto plan = std::make_unique<Plan>();
    plan->n = n;
    plan->inverse = inverse;
    const double pi = 3.14159265358979323846;
    const double sign = inverse ? 1.0 : -1.0;
    Constants& k = plan->k;
    k.js[0] = inverse ? 1.0f : -1.0f;
    k.js[1] = inverse ? -1.0f : 1.0f;
    k.s3 = static_cast<float>(std::sin(2.0 * pi / 3.0));
    k.c51 = static_cast<float>(std::cos(2.0 * pi / 5.0));
    k.c52 = static_cast<float>(std::cos(4.0 * pi / 5.0));
    k.s51 = static_cast<float>(std::sin(2.0 * pi / 5.0));
    k.s52 = static_cast<float>(std::sin(4.0 * pi / 5.0));
    for (int r : {7, 11, 13})
        for (int j = 1; j <= (r - 1) / 2; ++j)
            for (int m = 1; m <= (r - 1) / 2; ++m) {
                const double a = 2.0 * pi * static_cast<double>((j * m) % r) / r;
                k.cg[Odd_Index(r)][j - 1][m - 1] = static_cast<float>(std::cos(a));
                k.sg[Odd_Index(r)][j - 1][m - 1] = static_cast<float>(std::sin(a));
            }

    I64 len = n, stride = 1;
    for (std::size_t i = 0; i < radices.size(); ++i) {
        Stage st;
        st.r = radices[i];
        st.m = len / st.r;
        st.s = stride;
        st.tw.resize(static_cast<std::size_t>(4 * (st.r - 1) * st.m));
        for (I64 p = 0; p < st.m; ++p)
            for (int j = 1; j < st.r; ++j) {
                // The angle reduced exactly before the sine is taken.
                const double a = 2.0 * pi * static_cast<double>((p * j) % len) / static_cast<double>(len);
                const float c = static_cast<float>(std::cos(a));
                const float s = static_cast<float>(sign * std::sin(a));
                float* t = st.tw.data() + 4 * ((st.r - 1) * p + (j - 1));
                t[0] = c;
                t[1] = c;
                t[2] = -s;
                t[3] = s;
            }
        if (i == 0 && st.r == 4 && st.m >= CW) {
            const I64 groups = st.m / CW;
            st.lanes.resize(static_cast<std::size_t>(48 * groups));
            for (I64 g = 0; g < groups; ++g)
                for (int j = 1; j < 4; ++j)
                    for (I64 l = 0; l < CW; ++l) {
                        const I64 p = CW * g + l;
                        const float* t = st.tw.data() + 4 * (3 * p + (j - 1));
                        float* cc = st.lanes.data() + 48 * g + 16 * (j - 1) + 2 * l;
                        cc[0] = t[0];
                        cc[1] = t[1];
                        cc[8] = t[2];
                        cc[9] = t[3];
                    }
        }
        plan->stages.push_back(std::move(st));
        len /= radices[i];
        stride *= radices[i];
    }
    return plan;
}

}  // namespace

const Plan* Plan_For(int n, bool inverse)
{
    if (n < 2 || n > Max_Length) return nullptr;
    thread_local Plan_Cache<Plan, Kept_Plans> kept;
    return kept.Get(n, inverse, Make_Plan);
}

namespace {

// Buffers whose addresses differ by a multiple of 4 KiB make a stage's loads wait on its own
// stores (the processor compares only the low address bits): the second buffer is placed half
// a page away from the first.
std::complex<float>* Apart(std::complex<float>* base, const void* from)
{
    constexpr std::uintptr_t Page = 4096, Slack = Page / sizeof(std::complex<float>);
    const std::uintptr_t d = (reinterpret_cast<std::uintptr_t>(base) - reinterpret_cast<std::uintptr_t>(from)) % Page;
    const std::uintptr_t shift = ((Page / 2 + Page - d) % Page) / sizeof(std::complex<float>);
    return base + std::min(shift, Slack - 1);
}

std::complex<float>* Scratch(std::size_t n)
{
    thread_local std::vector<std::complex<float>> scratch;
    const std::size_t need = n + 4096 / sizeof(std::complex<float>);
    if (scratch.size() < need) scratch.resize(need);
    return scratch.data();
}

}  // namespace

void Run(const Plan& plan, const std::complex<float>* x, float scale, std::complex<float>* out)
{
    std::complex<float>* work = Apart(Scratch(static_cast<std::size_t>(plan.n)), out);
    Execute(plan, reinterpret_cast<const float*>(x), scale, reinterpret_cast<float*>(out),
            reinterpret_cast<float*>(work));
}

void Run_In_Place(const Plan& plan, std::complex<float>* x, std::int64_t count)
{
    const std::size_t n = static_cast<std::size_t>(plan.n);
    const bool odd = plan.stages.size() % 2 != 0;
    // An odd count of stages ends in the vector only from a copy of it.
    thread_local std::vector<std::complex<float>> copy;
    const std::size_t need = n + 4096 / sizeof(std::complex<float>);
    if (odd && copy.size() < need) copy.resize(need);
    std::complex<float>* scratch = Scratch(n);
    for (std::int64_t v = 0; v < count; ++v) {
        std::complex<float>* xv = x + static_cast<std::ptrdiff_t>(v) * plan.n;
        float* xf = reinterpret_cast<float*>(xv);
        float* w = reinterpret_cast<float*>(Apart(scratch, xv));
        if (!odd) {
            Execute(plan, xf, 1.0f, xf, w);
        } else {
            std::complex<float>* c = Apart(copy.data(), xv);
            std::memcpy(c, xv, n * sizeof(std::complex<float>));
            Execute(plan, reinterpret_cast<const float*>(c), 1.0f, xf, w);
        }
    }
}

}  // namespace halvane::fft::stockham
