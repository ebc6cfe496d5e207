// Three-dimensional power-of-two FFT: numpy.fft references, defined values, strides, refusals.
#include "halvane/base/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "fft_reference.h"

using namespace halvane::fft;
using bremtok_test::Lcg_Input;

namespace {

// 2^-24, half the spacing of floats just above 1; the tolerances below are multiples of it.
constexpr double Eps = 5.9604645e-8;

// Rotations come from tables of correctly rounded sines: a few roundoffs per stage.
double Tolerance(std::size_t N) { return 8.0 * Eps * (1.0 + std::log2(static_cast<double>(N))); }

// Loops over the length of a, so b must be at least as long.
double Max_Diff(const std::vector<Complex>& a, const std::vector<Complex>& b)
{
    double d = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) d = std::max(d, static_cast<double>(std::abs(a[i] - b[i])));
    return d;
}

}  // namespace

TEST(FFT3D, AgreesWithNumpy)
{
    const auto cases = bremtok_test::Read_Reference("fft_3d.txt", 7);
    ASSERT_GE(cases.size(), 7u);
    for (const auto& c : cases) {
        // The input is regenerated from the seed, and the fixture supplies the transformed values
        // to compare with. The transform then overwrites a.
        std::vector<Complex> a = Lcg_Input(c.seed, c.total());
        int status = -1;
        FFT_3D(Column_Major_3D(a.data(), c.shape[0], c.shape[1], c.shape[2]), c.flag, status);
        EXPECT_EQ(status, 0);
        EXPECT_LT(bremtok_test::Relative_Error(c, a), Tolerance(c.total())) << bremtok_test::Describe(c);
    }
}

TEST(FFT3D, ImpulseAndConstant)
{
    for (int mode : {1, -1}) {
        std::vector<Complex> a(512);
        // A single 1 at offset 1 along the first axis turns into a pure phase that depends on k1
        // alone, the same for every k2 and k3.
        a[1] = 1.0f;  // (1, 0, 0)
        int status = -1;
        FFT_3D(Column_Major_3D(a.data(), 8, 8, 8), mode, status);
        EXPECT_EQ(status, 0);
        // Mode 1 is unscaled, while mode -1 divides by the number of points, 8 * 8 * 8 = 512.
        const double scale = mode == 1 ? 1.0 : 1.0 / 512.0;
        for (int k3 = 0; k3 < 8; ++k3)
            for (int k2 = 0; k2 < 8; ++k2)
                for (int k1 = 0; k1 < 8; ++k1) {
                    // The mode is also the sign of the exponent. At k1 = 2 the angle is pi/2 for
                    // mode 1, giving i, and -pi/2 for mode -1, giving -i/512.
                    const double ang = mode * 2.0 * std::numbers::pi * k1 / 8.0;
                    const Complex v = a[k1 + 8 * k2 + 64 * k3];
                    EXPECT_NEAR(v.real(), scale * std::cos(ang), 1e-6 * scale);
                    EXPECT_NEAR(v.imag(), scale * std::sin(ang), 1e-6 * scale);
                }
    }
    const Complex c(0.5f, -1.25f);
    for (int mode : {1, -1}) {
        std::vector<Complex> a(8 * 16 * 32, c);
        int status = -1;
        FFT_3D(Column_Major_3D(a.data(), 8, 16, 32), mode, status);
        // A constant has only the zero-frequency term. Mode 1 sums 8 * 16 * 32 = 4096 copies of c,
        // and the division in mode -1 brings that sum back to c.
        const Complex first = mode == 1 ? c * 4096.0f : c;
        EXPECT_LT(std::abs(a[0] - first), 1e-6 * std::abs(first));
        double rest = 0.0;
        for (std::size_t i = 1; i < a.size(); ++i) rest = std::max(rest, static_cast<double>(std::abs(a[i])));
        EXPECT_LT(rest, 1e-5 * std::abs(first));
    }
}

TEST(FFT3D, RoundTripAndAgreementWithMixedRadix)
{
    const int n1 = 64, n2 = 32, n3 = 128;
    const std::vector<Complex> x = Lcg_Input(42, n1 * n2 * n3);
    std::vector<Complex> a = x;
    int status = -1;
    FFT_3D(Column_Major_3D(a.data(), n1, n2, n3), -1, status);
    // Mode -1 is the mixed-radix forward transform divided by sqrt(N).
    Complex_Array<3> m{{n1, n2, n3}, x};
    const Complex_Array<3> y = FFT_Array3(View(m));
    // The size is 64 * 32 * 128 = 2^18, so root is exactly 512 and the rescaling adds no rounding
    // of its own.
    const float root = std::sqrt(static_cast<float>(x.size()));
    double d = 0.0;
    for (std::size_t i = 0; i < x.size(); ++i) d = std::max(d, static_cast<double>(std::abs(a[i] * root - y.data[i])));
    EXPECT_LT(d, 1e-4);
    FFT_3D(Column_Major_3D(a.data(), n1, n2, n3), 1, status);
    EXPECT_EQ(status, 0);
    // No factor is needed after the round trip, because mode -1 has already applied the whole 1/N.
    EXPECT_LT(Max_Diff(a, x), Tolerance(x.size()));
}

TEST(FFT3D, StridedArrayMatchesContiguousCopy)
{
    // An 8 x 16 x 8 array inside a padded 11 x 17 x 9 block, and one with a reversed first axis.
    const int n1 = 8, n2 = 16, n3 = 8, p1 = 11, p2 = 17;
    // The block has 11 * 17 * 9 elements, and element (i, j, k) lies at i + 11 * (j + 17 * k). The
    // transform gets the 8 x 16 x 8 corner at its start.
    std::vector<Complex> block = Lcg_Input(7, p1 * p2 * 9);
    const std::vector<Complex> original = block;
    std::vector<Complex> packed;
    for (int k = 0; k < n3; ++k)
        for (int j = 0; j < n2; ++j)
            for (int i = 0; i < n1; ++i) packed.push_back(block[i + p1 * (j + p2 * k)]);
    int status = -1;
    FFT_3D(Column_Major_3D(packed.data(), n1, n2, n3), -1, status);
    // Strides count elements, not bytes: 1, 11 and 11 * 17 = 187. The values must equal those of
    // the packed copy exactly, so the layout may not change the arithmetic.
    FFT_3D(Array3_Ref{block.data(), {n1, n2, n3}, {1, p1, p1 * p2}}, -1, status);
    EXPECT_EQ(status, 0);
    // Runs over the full block, not just the transformed corner, so that a stray write into the
    // padding shows up.
    for (int k = 0; k < 9; ++k)
        for (int j = 0; j < p2; ++j)
            for (int i = 0; i < p1; ++i) {
                const Complex v = block[i + p1 * (j + p2 * k)];
                if (i < n1 && j < n2 && k < n3)
                    EXPECT_EQ(v, packed[i + n1 * (j + n2 * k)]);
                else
                    EXPECT_EQ(v, original[i + p1 * (j + p2 * k)]);  // the padding is untouched
            }
}

TEST(FFT3D, RefusedExtentsAndModes)
{
    std::vector<Complex> buffer = Lcg_Input(3, 16 * 16 * 16);
    const std::vector<Complex> original = buffer;
    // The last field is the status expected for the extents and mode before it.
    struct Case { int n1, n2, n3, mode, status; };
    // Refused are a length of 4, one that is no power of two, one of 2^21, zero and negative
    // lengths, and modes 2 and -2. Mode 0 is accepted with status 0 and changes nothing.
    const Case cases[] = {
        {4, 8, 8, 1, 1}, {12, 16, 16, -1, 1}, {8, 8, 1 << 21, -1, 1}, {8, 8, 0, 1, 1}, {8, -8, 8, 1, 1},
        {16, 16, 16, 2, 1}, {16, 16, 16, -2, 1}, {16, 16, 16, 0, 0},
    };
    for (const Case& c : cases) {
        // Neither of the expected codes 0 and 1, so a call that leaves the status unset fails.
        int status = -5;
        // Refused before any element is read: the buffer may be smaller than the extents say.
        FFT_3D(Array3_Ref{buffer.data(), {c.n1, c.n2, c.n3}, {1, c.n1, c.n1 * c.n2}}, c.mode, status);
        EXPECT_EQ(status, c.status) << c.n1 << " " << c.n2 << " " << c.n3 << " mode " << c.mode;
        EXPECT_EQ(buffer, original);
    }
}
