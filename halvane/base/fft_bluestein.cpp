// Chirp-z transform: X(k) = a(k) sum_j (x(j) a(j)) conj(a(k - j)) with a(m) = exp(+-pi i m^2/n),
// the sum a cyclic convolution over M points done by two self-sorting transforms. The chirp
// and the transform of its kernel are computed in double (the kernel by a direct mixed-radix
// transform on a table of roots) and rounded once, so the float error is that of the two
// M-point transforms and the three products.
#include "halvane/base/fft_bluestein.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "halvane/base/fft_plan_cache.h"
#include "halvane/base/fft_simd.h"
#include "halvane/base/fft_stockham.h"

namespace halvane::fft::bluestein {

namespace {

using I64 = std::int64_t;
using CF = std::complex<float>;
using CD = std::complex<double>;
constexpr int Max_Length = 1 << 20;
constexpr std::size_t Kept_Plans = 4;
constexpr double Pi = 3.14159265358979323846;

bool Smooth(I64 m)
{
    for (int p : {2, 3, 5})
        while (m % p == 0) m /= p;
    return m == 1;
}

// The smallest length from 2n - 1 on without a prime factor above 5.
I64 Convolution_Length(I64 n)
{
    I64 m = 2 * n - 1;
    while (!Smooth(m)) ++m;
    return m;
}

// The forward transform of the n values x (stride s) into y, roots[k] = exp(-2 pi i k/N) and
// root step N/n: decimation in time on the smallest factor.
void Double_DFT(const CD* x, I64 s, CD* y, I64 n, const std::vector<CD>& roots, I64 step)
{
    if (n == 1) {
        y[0] = x[0];
        return;
    }
    I64 p = 2;
    while (n % p != 0) ++p;
    const I64 m = n / p;
    for (I64 r = 0; r < p; ++r) Double_DFT(x + r * s, s * p, y + r * m, m, roots, step * p);
    const I64 N = static_cast<I64>(roots.size());
    std::vector<CD> t(static_cast<std::size_t>(p));
    for (I64 k = 0; k < m; ++k) {
        for (I64 q = 0; q < p; ++q) {
            CD sum = 0.0;
            for (I64 r = 0; r < p; ++r) sum += y[r * m + k] * roots[static_cast<std::size_t>((r * (k + q * m) * step) % N)];
            t[static_cast<std::size_t>(q)] = sum;
        }
        for (I64 q = 0; q < p; ++q) y[q * m + k] = t[static_cast<std::size_t>(q)];
    }
}

using simd::V;
constexpr I64 CW = simd::Width / 2;

// x times w, complex lane by lane: (xr c - xi d, xi c + xr d).
[[gnu::always_inline]] inline V Mul(V x, V w)
{
    const V c = BREMTOK_SHUFFLE2(w, w, 0, 0, 2, 2, 4, 4, 6, 6);
    const V d = BREMTOK_SHUFFLE2(w, w, 1, 1, 3, 3, 5, 5, 7, 7);
    return x * c + simd::Swap_Pairs(x) * d * V{-1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f, -1.0f, 1.0f};
}
inline CF Mul(CF x, CF w)
{
    const float c = w.real(), d = w.imag();
    return {x.real() * c + x.imag() * d * -1.0f, x.imag() * c + x.real() * d * 1.0f};
}

// y[i] = x[i] w[i], i < count.
BREMTOK_FFT_CLONES void Multiply(const CF* x, const CF* w, I64 count, CF* y)
{
    const float* xf = reinterpret_cast<const float*>(x);
    const float* wf = reinterpret_cast<const float*>(w);
    float* yf = reinterpret_cast<float*>(y);
    I64 i = 0;
    for (; i + CW <= count; i += CW) simd::Store(yf + 2 * i, Mul(simd::Load(xf + 2 * i), simd::Load(wf + 2 * i)));
    for (; i < count; ++i) y[i] = Mul(x[i], w[i]);
}

// y[i] = (x[i] scale) w[i], i < count.
BREMTOK_FFT_CLONES void Scale_Multiply(const CF* x, float scale, const CF* w, I64 count, CF* y)
{
    const float* xf = reinterpret_cast<const float*>(x);
    const float* wf = reinterpret_cast<const float*>(w);
    float* yf = reinterpret_cast<float*>(y);
    const V sv = simd::Splat(scale);
    I64 i = 0;
    for (; i + CW <= count; i += CW)
        simd::Store(yf + 2 * i, Mul(simd::Load(xf + 2 * i) * sv, simd::Load(wf + 2 * i)));
    for (; i < count; ++i) y[i] = Mul(CF(x[i].real() * scale, x[i].imag() * scale), w[i]);
}

}  // namespace

struct Plan {
    int n = 0;
    bool inverse = false;
    I64 M = 0;
    std::vector<CF> chirp;   // a(m), m < n
    std::vector<CF> kernel;  // the transform of conj(a) wrapped over M points, over M
    mutable std::vector<CF> u, v;
};

namespace {

std::unique_ptr<Plan> Make_Plan(int n, bool inverse)
{
    auto plan = std::make_unique<Plan>();
    Plan& p = *plan;
    p.n = n;
    p.inverse = inverse;
    p.M = Convolution_Length(n);
    const I64 M = p.M;
    const double sigma = inverse ? 1.0 : -1.0;
    std::vector<CD> a(static_cast<std::size_t>(n));
    for (I64 m = 0; m < n; ++m) {
        const I64 q = (m * m) % (2 * static_cast<I64>(n));  // the angle reduced exactly
        const double t = sigma * Pi * static_cast<double>(q) / static_cast<double>(n);
        a[static_cast<std::size_t>(m)] = CD(std::cos(t), std::sin(t));
    }
    p.chirp.resize(static_cast<std::size_t>(n));
    for (I64 m = 0; m < n; ++m)
        p.chirp[static_cast<std::size_t>(m)] =
            CF(static_cast<float>(a[static_cast<std::size_t>(m)].real()), static_cast<float>(a[static_cast<std::size_t>(m)].imag()));
    std::vector<CD> b(static_cast<std::size_t>(M), CD(0.0, 0.0)), B(static_cast<std::size_t>(M));
    for (I64 m = 0; m < n; ++m) {
        b[static_cast<std::size_t>(m)] = std::conj(a[static_cast<std::size_t>(m)]);
        if (m > 0) b[static_cast<std::size_t>(M - m)] = std::conj(a[static_cast<std::size_t>(m)]);
    }
    std::vector<CD> roots(static_cast<std::size_t>(M));
    for (I64 k = 0; k < M; ++k) {
        const double t = -2.0 * Pi * static_cast<double>(k) / static_cast<double>(M);
        roots[static_cast<std::size_t>(k)] = CD(std::cos(t), std::sin(t));
    }
    Double_DFT(b.data(), 1, B.data(), M, roots, 1);
    p.kernel.resize(static_cast<std::size_t>(M));
    for (I64 k = 0; k < M; ++k) {
        const CD v = B[static_cast<std::size_t>(k)] / static_cast<double>(M);
        p.kernel[static_cast<std::size_t>(k)] = CF(static_cast<float>(v.real()), static_cast<float>(v.imag()));
    }
    p.u.resize(static_cast<std::size_t>(M));
    p.v.resize(static_cast<std::size_t>(M));
    return plan;
}

}  // namespace

const Plan* Plan_For(int n, bool inverse)
{
    if (n < 2 || n > Max_Length || Smooth(n)) return nullptr;
    thread_local Plan_Cache<Plan, Kept_Plans> kept;
    return kept.Get(n, inverse, Make_Plan);
}

void Run(const Plan& plan, const CF* x, std::ptrdiff_t stride, float scale, CF* out)
{
    const I64 n = plan.n, M = plan.M;
    const stockham::Plan* fwd = stockham::Plan_For(static_cast<int>(M), false);
    CF* u = plan.u.data();
    CF* v = plan.v.data();
    if (stride == 1) {
        Scale_Multiply(x, scale, plan.chirp.data(), n, u);
    } else {
        for (I64 j = 0; j < n; ++j) {
            const CF xj = x[j * stride];
            u[j] = Mul(CF(xj.real() * scale, xj.imag() * scale), plan.chirp[static_cast<std::size_t>(j)]);
        }
    }
    std::fill(u + n, u + M, CF(0.0f, 0.0f));
    stockham::Run(*fwd, u, 1.0f, v);
    Multiply(v, plan.kernel.data(), M, v);
    const stockham::Plan* inv = stockham::Plan_For(static_cast<int>(M), true);
    stockham::Run(*inv, v, 1.0f, u);
    Multiply(u, plan.chirp.data(), n, out);
}

}  // namespace halvane::fft::bluestein
