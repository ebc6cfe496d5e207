// Convolution of two sampled real functions by FFT: the transform-multiply-normalise steps.
#include "halvane/base/convolution.h"

#include <vector>

#include "halvane/base/fft.h"

namespace halvane::fft::detail {

namespace {

// The circular convolution of f (rotated by half the length, its middle sample first) with g,
// over sqrt(n) (the transforms are scaled by 1/sqrt(n) each way): the callers' normalisation to
// unit area takes the factor out.
std::vector<Complex> Circular(std::span<const float> fs, std::span<const float> gs)
{
    const std::size_t n = fs.size(), half = n / 2;
    std::vector<Complex> F(n), G(n);
    for (std::size_t i = 0; i < n; ++i) {
        F[i < half ? i + half : i - half] = Complex(fs[i], 0.0f);
        G[i] = Complex(gs[i], 0.0f);
    }
    const int shape[1] = {static_cast<int>(n)};
    FFT_ND(Vector_View(F), shape);
    FFT_ND(Vector_View(G), shape);
    for (std::size_t k = 0; k < n; ++k) {
        const float a = F[k].real(), b = F[k].imag(), c = G[k].real(), d = G[k].imag();
        F[k] = Complex(a * c - b * d, a * d + b * c);
    }
    FFT_ND(Vector_View(F), shape, std::nullopt, true);
    return F;
}

}  // namespace

bool Is_Power_Of_Two_Length(int n)
{
    for (int k = 1; k <= 20; ++k)
        if (n == (1 << k)) return true;
    return false;
}

int Window_Points(int n)
{
    for (int k = 1; k <= 20; ++k)
        if ((1 << k) >= n) return 1 << k;
    return 1 << 20;
}

std::vector<float> Convolve_Samples(std::span<const float> fs, std::span<const float> gs, float h)
{
    const std::vector<Complex> C = Circular(fs, gs);
    const std::size_t n = C.size();
    std::vector<float> r(n);
    r[0] = C[0].real();
    for (std::size_t i = 1; i < n; ++i) r[i] = (C[i - 1].real() + C[i].real()) / 2.0f;
    float sum = 0.0f;
    for (float v : r) sum += v;
    const float area = h * sum;
    for (float& v : r) v = v / area;
    return r;
}

std::vector<float> Convolve_Window_Samples(std::span<const float> fs, std::span<const float> gs,
                                           std::span<const float> x, float h, float w, int n)
{
    const std::vector<Complex> C = Circular(fs, gs);
    const std::size_t m = C.size();
    std::vector<float> H(m);  // the real parts are all that is used
    H[0] = C[0].real();
    for (std::size_t k = 1; k < m; ++k) H[k] = (C[k - 1].real() + C[k].real()) / 2.0f;
    float sum = 0.0f;
    for (float v : H) sum += v;
    const float area = h * sum;
    for (float& v : H) v = v / area;

    std::vector<float> r(n);
    if (static_cast<std::size_t>(n) == m) {
        r = H;
        return r;
    }
    const float hp = 2.0f * w / static_cast<float>(n - 1);
    r[n - 1] = H[m - 1];
    std::size_t u = 0;
    for (int i = 0; i + 1 < n; ++i) {
        const float xi = static_cast<float>(i) * hp - w;
        // The bracketing samples X(u) <= x < X(u+1); the search never passes the last pair,
        // whatever rounding or a zero window does to the abscissae.
        while (u + 2 < m && !(xi < x[u + 1])) ++u;
        r[i] = H[u] + (xi - x[u]) * (H[u + 1] - H[u]) / h;
    }
    return r;
}

}  // namespace halvane::fft::detail
