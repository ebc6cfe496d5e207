// The five-point smoothing and the Fourier low-pass filter on the library's FFT: the complex
// transform is one unscaled pass of it (its inverse pass is the exp(+) direction), the real one
// packs two real values into each complex value around it.
#include "plotter/plot/profile_filters.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "halvane/base/fft.h"

namespace bremtok::pendrake {

namespace {

// Smooths arrays of values in place, either by a five-point weighted sum or by damping high
// frequencies. The frequency filter copies its input into a zero-padded work array, runs the real
// transform forward, scales each term, runs it backward and copies the result out. The real
// transform in turn runs the complex one at half its length. Each transform and the frequency
// filter check their arguments before writing, so a false return leaves the caller's data as it
// was.
bool Power_Of_Two(std::int64_t n) { return n >= 1 && (n & (n - 1)) == 0; }

}  // namespace

void Smooth_Savitzky_Golay5(std::span<float> a)
{
    if (a.size() < 5) return;
    // Results go to a copy because each sum needs the original neighbours. The weights add up to
    // 35, so a constant stretch is unchanged, while a lone 35 among zeros becomes 17.
    std::vector<float> t(a.begin(), a.end());
    for (std::size_t i = 2; i + 2 < a.size(); ++i)
        t[i] = (-3.0f * a[i - 2] + 12.0f * a[i - 1] + 17.0f * a[i] + 12.0f * a[i + 1] - 3.0f * a[i + 2]) / 35.0f;
    std::copy(t.begin(), t.end(), a.begin());
}

bool Complex_FFT(std::span<float> data, int nn, int isign)
{
    // Halving the size counts whole pairs: nine floats hold four complex values.
    if (!Power_Of_Two(nn) || (isign != 1 && isign != -1) || data.size() / 2 < static_cast<std::size_t>(nn)) return false;
    const auto n = static_cast<std::size_t>(nn);
    std::vector<halvane::fft::Complex> c(n);
    for (std::size_t k = 0; k < n; ++k) c[k] = {data[2 * k], data[2 * k + 1]};
    halvane::fft::FFT_Radix_Pass(c, nn, nn, nn, isign == 1);
    for (std::size_t k = 0; k < n; ++k) {
        data[2 * k] = c[k].real();
        data[2 * k + 1] = c[k].imag();
    }
    return true;
}

bool Real_FFT(std::span<float> data, int n, int isign)
{
    if (n < 2 || !Power_Of_Two(n) || (isign != 1 && isign != -1) || data.size() < static_cast<std::size_t>(n)) return false;
    auto d = [&](int k) -> float& { return data[static_cast<std::size_t>(k - 1)]; };
    double theta = std::numbers::pi / static_cast<double>(n / 2);
    float c2 = -0.5f;
    if (isign == 1) {
        // Forward, the half-length transform comes first and the loop then separates the packed
        // halves; backward, the loop repacks them before the transform.
        Complex_FFT(data, n / 2, 1);
    } else {
        c2 = 0.5f;
        theta = -theta;
    }
    // This is cos(theta) - 1 in a form that keeps its precision for small angles, for the
    // step-by-step rotation below.
    const double wpr = -2.0 * std::sin(0.5 * theta) * std::sin(0.5 * theta);
    const double wpi = std::sin(theta);
    double wr = 1.0 + wpr, wi = wpi;
    // Each pass handles a term and its mirror together. For n = 16, i = 2 pairs elements 3, 4 with
    // 15, 16; the middle pair 9, 10 is already right and stays.
    for (int i = 2; i <= n / 4; ++i) {
        const int i1 = 2 * i - 1, i2 = i1 + 1, i3 = n + 3 - i2, i4 = i3 + 1;
        const float h1r = 0.5f * (d(i1) + d(i3));
        const float h1i = 0.5f * (d(i2) - d(i4));
        const float h2r = -c2 * (d(i2) + d(i4));
        const float h2i = c2 * (d(i1) - d(i3));
        const auto wrs = static_cast<float>(wr), wis = static_cast<float>(wi);
        d(i1) = h1r + wrs * h2r - wis * h2i;
        d(i2) = h1i + wrs * h2i + wis * h2r;
        d(i3) = h1r - wrs * h2r + wis * h2i;
        d(i4) = -h1i + wrs * h2i + wis * h2r;
        // The old wr is still needed for wi after the next line overwrites it.
        const double wt = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + wt * wpi + wi;
    }
    const float h = d(1);
    if (isign == 1) {
        d(1) = h + d(2);
        d(2) = h - d(2);
    } else {
        d(1) = 0.5f * (h + d(2));
        d(2) = 0.5f * (h - d(2));
        Complex_FFT(data, n / 2, -1);
    }
    return true;
}

bool Fourier_Smooth_Array(std::span<float> y, int n, float w)
{
    // Written as a negated test so that a NaN window is refused too.
    if (n < 2 || static_cast<std::size_t>(n) > y.size() || !(w >= 0.0f)) return false;
    const float sum = static_cast<float>(2 * static_cast<std::int64_t>(n)) + 2.0f * w;
    const double need = std::trunc(static_cast<double>(sum));
    // The work array stays below 2^31 values (the dialog's windows are 1 to 250 points).
    if (!(need <= 1073741824.0)) return false;
    // For n = 100 and w = 5, need is 210, so m is 256 and L is 128, leaving 28 zeros after the
    // data.
    std::int64_t m = 2;
    while (static_cast<double>(m) < need) m *= 2;
    const std::int64_t L = m / 2;
    // Twice the transform length, because the damping loop reaches element 2L.
    std::vector<float> t(static_cast<std::size_t>(m), 0.0f);
    std::copy_n(y.begin(), n, t.begin());
    auto at = [&](std::int64_t k) -> float& { return t[static_cast<std::size_t>(k - 1)]; };
    const float ratio = w / static_cast<float>(m);
    const float c = ratio * ratio;
    Real_FFT(t, static_cast<int>(L), 1);
    const auto Lf = static_cast<float>(L);
    at(1) = at(1) / Lf;
    float f = 1.0f;
    for (std::int64_t j = 1; j <= L - 1; ++j) {
        // Once the factor reaches zero, f is no longer recomputed and the remaining terms are
        // cleared. With w = 5 and m = 256, j = 51 still passes and j = 52 is the first cut off.
        if (std::abs(f) <= 1.0e-8f) {
            at(2 * j + 1) = 0.0f;
            at(2 * j + 2) = 0.0f;
        } else {
            f = std::max(0.0f, (1.0f - static_cast<float>(j * j) * c) / Lf);
            at(2 * j + 1) *= f;
            at(2 * j + 2) *= f;
        }
    }
    at(2) = at(2) * std::max(0.0f, (1.0f - 0.25f * w * w) / Lf);
    Real_FFT(t, static_cast<int>(L), -1);
    // The round trip gives L/2 times the values and the damping divided by L, so doubling restores
    // the scale.
    for (int i = 2; i <= n - 1; ++i) y[static_cast<std::size_t>(i - 1)] = 2.0f * at(i);
    y[0] = y[1];
    y[static_cast<std::size_t>(n - 1)] = y[static_cast<std::size_t>(n - 2)];
    return true;
}

}  // namespace bremtok::pendrake
