// The filters' numbers against numpy and scipy (committed fixtures): the complex transform both
// ways, the packed real transform and its inverse, the Fourier filter with its response, and
// the five-point smoothing inside and at the ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "calculation_session.h"
#include "plotter/plot/profile_filters.h"

namespace {

using namespace pendrake_test;

// Gives the largest magnitude, or 0 for an empty vector; the filter test scales its tolerance by
// it.
float Largest(const std::vector<float>& v)
{
    float m = 0.0f;
    for (float x : v) m = std::max(m, std::abs(x));
    return m;
}

TEST(Pendrake_Profile_Filters, ComplexTransformBothWaysAsNumpy)
{
    const auto rows = Fixture_Rows("complex_fft.txt");
    ASSERT_EQ(rows.size(), 8u);
    for (int isign : {1, -1}) {
        std::vector<float> data;
        // Complex values lie interleaved, real part then imaginary part, so 8 points take 16
        // floats.
        for (const Row& r : rows) data.insert(data.end(), {static_cast<float>(r.v[1]), static_cast<float>(r.v[2])});
        ASSERT_TRUE(pd::Complex_FFT(data, 8, isign));
        // The fixture holds both results side by side: columns 3 and 4 for isign 1, columns 5 and
        // 6 for -1.
        const std::size_t column = isign == 1 ? 3 : 5;
        for (std::size_t k = 0; k < 8; ++k) {
            EXPECT_NEAR(data[2 * k], rows[k].v[column], 2e-5) << isign << " k " << k;
            EXPECT_NEAR(data[2 * k + 1], rows[k].v[column + 1], 2e-5) << isign << " k " << k;
        }
    }
    std::vector<float> short_data(6, 1.0f);
    // Six floats hold three complex values, too few for a length of 4. A length of 3 would fit but
    // is not a power of two. Both calls must return false and leave the data as they were.
    EXPECT_FALSE(pd::Complex_FFT(short_data, 4, 1));
    EXPECT_FALSE(pd::Complex_FFT(short_data, 3, 1));
    EXPECT_EQ(short_data, std::vector<float>(6, 1.0f));
}

TEST(Pendrake_Profile_Filters, RealTransformPackedAndBack)
{
    const auto rows = Fixture_Rows("real_fft.txt");
    ASSERT_EQ(rows.size(), 16u);
    std::vector<float> x, data;
    for (const Row& r : rows) x.push_back(static_cast<float>(r.v[1]));
    data = x;
    ASSERT_TRUE(pd::Real_FFT(data, 16, 1));
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(data[i], rows[i].v[2], 2e-5) << "packed " << i + 1;
    ASSERT_TRUE(pd::Real_FFT(data, 16, -1));
    // The way back is not normalised: it returns the input times n / 2, which is 8 for 16 points.
    for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(data[i], 8.0f * x[i], 2e-5) << "back " << i + 1;
    std::vector<float> two = {3.0f, 1.0f};
    ASSERT_TRUE(pd::Real_FFT(two, 2, 1));
    // For two points the packed result is the sum and the difference, 3 + 1 = 4 and 3 - 1 = 2.
    EXPECT_EQ(two, (std::vector<float>{4.0f, 2.0f}));
    EXPECT_FALSE(pd::Real_FFT(data, 12, 1));
    EXPECT_FALSE(pd::Real_FFT(data, 16, 0));
}

// n = 10, w = 5 is the case whose response the script checks to vanish from j = 7 on.
TEST(Pendrake_Profile_Filters, FourierFilterAsNumpyWithItsResponse)
{
    const auto rows = Fixture_Rows("fourier_filter.txt");
    int cases = 0;
    // Each case is a header row with n and w followed by n data rows, so the loop moves on by n +
    // 1 at its end.
    for (std::size_t r = 0; r < rows.size();) {
        ASSERT_EQ(rows[r].word, "case");
        const int n = static_cast<int>(rows[r].v[0]);
        const auto w = static_cast<float>(rows[r].v[1]);
        std::vector<float> y, expected;
        for (int i = 1; i <= n; ++i) {
            y.push_back(static_cast<float>(rows[r + i].v[1]));
            expected.push_back(static_cast<float>(rows[r + i].v[2]));
        }
        ASSERT_TRUE(pd::Fourier_Smooth_Array(y, n, w));
        // The tolerance follows the size of the curve: a largest expected value of 100 allows
        // 0.01.
        const float tolerance = 1e-4f * Largest(expected);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(y[i], expected[i], tolerance) << "n " << n << " w " << w << " point " << i + 1;
        // The end points are copies of their neighbours, hence the exact comparison.
        EXPECT_EQ(y[0], y[1]);
        EXPECT_EQ(y[n - 1], y[n - 2]);
        r += static_cast<std::size_t>(n) + 1;
        ++cases;
    }
    // Without this count, an empty fixture would pass with nothing compared.
    EXPECT_EQ(cases, 4);
    std::vector<float> one = {5.0f};
    EXPECT_FALSE(pd::Fourier_Smooth_Array(one, 1, 5.0f));
    // A length of 2 claims more points than the vector holds and is refused.
    EXPECT_FALSE(pd::Fourier_Smooth_Array(one, 2, 5.0f));
    EXPECT_EQ(one, std::vector<float>{5.0f});
}

TEST(Pendrake_Profile_Filters, FivePointSmoothingAsScipyInsideEndsKept)
{
    const auto rows = Fixture_Rows("savgol.txt");
    std::vector<float> y;
    for (const Row& r : rows) y.push_back(static_cast<float>(r.v[1]));
    const std::vector<float> raw = y;
    pd::Smooth_Savitzky_Golay5(y);
    const std::size_t n = y.size();
    // The window needs two neighbours on both sides. Writing i + 2 < n avoids the unsigned wrap
    // that n - 2 would give for fewer than two points.
    for (std::size_t i = 2; i + 2 < n; ++i) EXPECT_NEAR(y[i], rows[i].v[2], 2e-5 * std::abs(rows[i].v[2])) << i + 1;
    for (std::size_t i : {std::size_t{0}, std::size_t{1}, n - 2, n - 1}) EXPECT_EQ(y[i], raw[i]) << i + 1;
    // A constant curve must come back exactly, and four points are too few for the window, so they
    // stay as they are.
    std::vector<float> flat(9, 7.25f), four = {1, 9, 2, 8};
    pd::Smooth_Savitzky_Golay5(flat);
    pd::Smooth_Savitzky_Golay5(four);
    EXPECT_EQ(flat, std::vector<float>(9, 7.25f));
    EXPECT_EQ(four, (std::vector<float>{1, 9, 2, 8}));
}

}  // namespace
