// Split-radix decimation-in-frequency FFT of power-of-two vectors (lengths 2 .. 2^20).
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

#include "halvane/base/fft.h"
#include "halvane/base/fixed_text.h"

namespace halvane::fft {

namespace {

constexpr int Max_Log2 = 20;

bool Selects_Inverse(std::optional<std::string_view> direction)
{
    return direction.has_value() && text::Equal(*direction, "INV");
}

// l with n = 2^l, 1 <= l <= 20; 0 for any other length.
int Log2_Length(std::size_t n)
{
    for (int l = 1; l <= Max_Log2; ++l)
        if (n == (std::size_t{1} << l)) return l;
    return 0;
}

// The stages, the length-2 butterflies and the bit reversal on separate real and imaginary
// arrays of n = 2^l. Every stage's angles (j-1) 2 pi/N2 are those of the first stage at index
// (j-1) n/N2, exactly (the step differs by a power of two), so one table of the first stage's
// sines and cosines serves all of them with the values a per-stage evaluation would give.
void Transform(float* re, float* im, std::size_t n, int l)
{
    const std::size_t n4 = n / 4;
    std::vector<float> c1t(n4), s1t(n4), c3t(n4), s3t(n4);
    {
        const float e = 6.2831855f / static_cast<float>(n);
        for (std::size_t q = 0; q < n4; ++q) {
            const float a = static_cast<float>(q) * e;
            const float a3 = 3.0f * a;
            c1t[q] = std::cos(a);
            s1t[q] = std::sin(a);
            c3t[q] = std::cos(a3);
            s3t[q] = std::sin(a3);
        }
    }
    std::vector<float> cc1(n4), ss1(n4), cc3(n4), ss3(n4);

    std::size_t N2 = n;
    for (int stage = 1; stage <= l - 1; ++stage, N2 /= 2) {
        const std::size_t N4 = N2 / 4;
        const std::size_t step = std::size_t{1} << (stage - 1);
        for (std::size_t q = 0; q < N4; ++q) {
            cc1[q] = c1t[q * step];
            ss1[q] = s1t[q * step];
            cc3[q] = c3t[q * step];
            ss3[q] = s3t[q * step];
        }
        // The L-shaped butterflies start at the same block offsets for every j of the stage.
        std::size_t is = 0, id = 2 * N2;
        while (is < n) {
            for (std::size_t b = is; b < n; b += id) {
                float* __restrict r0 = re + b;
                float* __restrict r1 = re + b + N4;
                float* __restrict r2 = re + b + 2 * N4;
                float* __restrict r3 = re + b + 3 * N4;
                float* __restrict i0 = im + b;
                float* __restrict i1 = im + b + N4;
                float* __restrict i2 = im + b + 2 * N4;
                float* __restrict i3 = im + b + 3 * N4;
                for (std::size_t q = 0; q < N4; ++q) {
                    const float dr02 = r0[q] - r2[q], di02 = i0[q] - i2[q];
                    const float dr13 = r1[q] - r3[q], di13 = i1[q] - i3[q];
                    r0[q] = r0[q] + r2[q];
                    i0[q] = i0[q] + i2[q];
                    r1[q] = r1[q] + r3[q];
                    i1[q] = i1[q] + i3[q];
                    // (z0 - z2) - i (z1 - z3) and (z0 - z2) + i (z1 - z3)
                    const float ar = dr02 + di13, ai = di02 - dr13;
                    const float br = dr02 - di13, bi = di02 + dr13;
                    r2[q] = ar * cc1[q] + ai * ss1[q];
                    i2[q] = ai * cc1[q] - ar * ss1[q];
                    r3[q] = br * cc3[q] + bi * ss3[q];
                    i3[q] = bi * cc3[q] - br * ss3[q];
                }
            }
            is = 2 * id - N2;
            id = 4 * id;
        }
    }

    {
        std::size_t is = 0, id = 4;
        while (is < n) {
            for (std::size_t i0 = is; i0 < n; i0 += id) {
                const float r0 = re[i0], r1 = re[i0 + 1], q0 = im[i0], q1 = im[i0 + 1];
                re[i0] = r0 + r1;
                im[i0] = q0 + q1;
                re[i0 + 1] = r0 - r1;
                im[i0 + 1] = q0 - q1;
            }
            is = 2 * id - 2;
            id = 4 * id;
        }
    }

    std::size_t j = 1;
    for (std::size_t i = 1; i <= n - 1; ++i) {
        if (i < j) {
            std::swap(re[i - 1], re[j - 1]);
            std::swap(im[i - 1], im[j - 1]);
        }
        std::size_t k = n / 2;
        while (k < j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// Steps 3 to 9 on x, read and written through its stride.
void Run(const Const_Vector_View& in, const Vector_View& out, bool inverse, int l)
{
    const std::size_t n = in.size;
    std::vector<float> re(n), im(n);
    for (std::size_t i = 0; i < n; ++i) {
        re[i] = in[i].real();
        im[i] = in[i].imag();
    }
    if (inverse)
        for (float& v : im) v = -v;
    Transform(re.data(), im.data(), n, l);
    if (inverse) {
        const float fn = static_cast<float>(n);
        for (std::size_t i = 0; i < n; ++i) {
            re[i] = re[i] / fn;
            im[i] = -im[i] / fn;
        }
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = Complex(re[i], im[i]);
}

}  // namespace

void Split_Radix_FFT(Vector_View x, std::optional<std::string_view> direction, int* status)
{
    const int l = Log2_Length(x.size);
    // Any other length would run the stages past the end of the work arrays: it is refused,
    // with or without a status to report it.
    if (l == 0) {
        if (status) *status = Status_Refused;
        return;
    }
    if (status) *status = Status_Done;
    Run(Const_Vector_View(x), x, Selects_Inverse(direction), l);
}

std::vector<Complex> Split_Radix_FFT_Copy(Const_Vector_View x, std::optional<std::string_view> direction,
                                          int* status)
{
    std::vector<Complex> y(x.size);
    const int l = Log2_Length(x.size);
    if (l == 0) {
        for (std::size_t i = 0; i < x.size; ++i) y[i] = x[i];
        if (status) *status = Status_Refused;
        return y;
    }
    if (status) *status = Status_Done;
    Run(x, Vector_View(y), Selects_Inverse(direction), l);
    return y;
}

}  // namespace halvane::fft
