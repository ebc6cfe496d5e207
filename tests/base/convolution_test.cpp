// FFT convolution of sampled functions: Gaussians against the analytic result, the defined
// sampling and normalisation, the window resampling, refusals.
#include "halvane/base/convolution.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

using namespace halvane::fft;

namespace {

// A normalised Gaussian of standard deviation p[0] (an optional centre in p[1]).
float Gaussian(float x, std::span<const float> p)
{
    const double s = p[0], c = p.size() > 1 ? p[1] : 0.0;
    return static_cast<float>(std::exp(-0.5 * (x - c) * (x - c) / (s * s)) / (s * std::sqrt(2.0 * std::numbers::pi)));
}

double Sum(const std::vector<float>& r)
{
    double s = 0.0;
    for (float v : r) s += v;
    return s;
}

}  // namespace

TEST(Convolution, TwoGaussiansGiveTheAnalyticGaussian)
{
    // sigma 0.3 (*) sigma 0.4 = sigma 0.5, shifted by 0.2 through the centre of g.
    const std::vector<float> pf{0.3f}, pg{0.4f, 0.2f};
    const Sampling_Grid_Type grid{1024, -6.0f, 6.0f};
    const std::vector<float> r = Convolution_FFT(Gaussian, std::span<const float>(pf), Gaussian,
                                                 std::span<const float>(pg), grid);
    ASSERT_EQ(r.size(), 1024u);
    const float h = 12.0f / 1023.0f;
    const std::vector<float> pc{0.5f, 0.2f};
    // The average of two neighbours misses the value between them by up to h^2 max|c''|/8
    // (c'' <= 3.2 here): 5.5e-5 beside the roundoff.
    for (int i = 2; i <= 1024; ++i) {  // r(i) lies at x_(i-1)
        const float x = static_cast<float>(i - 1) * h - 6.0f;
        EXPECT_NEAR(r[i - 1], Gaussian(x, pc), 6e-5) << i;
    }
    EXPECT_NEAR(h * Sum(r), 1.0, 1e-5);

    // The window form on n = 1000 points of [-w, w], w = 10 sigma_f: interpolated samples.
    const std::vector<float> rw = Convolution_FFT_Window(Gaussian, std::span<const float>(pf), Gaussian,
                                                         std::span<const float>(pg), 10.0f, 1000);
    ASSERT_EQ(rw.size(), 1000u);
    const float w = 3.0f, hp = 2.0f * w / 999.0f;
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>(i) * hp - w;
        EXPECT_NEAR(rw[i], Gaussian(x, pc), 1e-4) << i;  // averaging and linear interpolation
    }
}

TEST(Convolution, ImpulseKernelAveragesNeighbours)
{
    // f = 1 at the middle sample x_4 = 0.5 of [-3.5, 3.5], h = 1: r(1) = g(x_0) and
    // r(i+1) = (g(x_(i-1)) + g(x_i))/2, all divided by their sum.
    auto f = [](float x, int) { return x == 0.5f ? 1.0f : 0.0f; };
    auto g = [](float x, int) { return 1.0f + 0.1f * x * x; };
    const std::vector<float> r = Convolution_FFT(f, 0, g, 0, Sampling_Grid_Type{8, -3.5f, 3.5f});
    ASSERT_EQ(r.size(), 8u);
    std::vector<double> e(8);
    e[0] = g(-3.5f, 0);
    for (int i = 1; i < 8; ++i) e[i] = (g(i - 4.5f, 0) + g(i - 3.5f, 0)) / 2.0;
    double s = 0.0;
    for (double v : e) s += v;
    for (int i = 0; i < 8; ++i) EXPECT_NEAR(r[i], e[i] / s, 1e-6) << i;
}

TEST(Convolution, SumIsOneOverStepAtAnyScale)
{
    for (float scale : {1e-3f, 1.0f, 250.0f}) {
        auto f = [scale](float x, float s) { return scale * std::exp(-x * x / (2 * s * s)); };
        auto g = [](float x, float s) { return std::exp(-std::abs(x) / s); };
        const Sampling_Grid_Type grid{256, -4.0f, 4.0f};
        const std::vector<float> r = Convolution_FFT(f, 0.5f, g, 0.3f, grid);
        EXPECT_NEAR(Sum(r) * (8.0 / 255.0), 1.0, 1e-5) << scale;
    }
}

TEST(Convolution, CallOrderAndCount)
{
    std::vector<std::pair<char, float>> calls;
    auto f = [&](float x, int) { calls.emplace_back('f', x); return 1.0f; };
    auto g = [&](float x, int) { calls.emplace_back('g', x); return 1.0f; };
    Convolution_FFT(f, 0, g, 0, Sampling_Grid_Type{16, -1.0f, 1.0f});
    ASSERT_EQ(calls.size(), 32u);
    for (std::size_t i = 0; i < 32; i += 2) {
        EXPECT_EQ(calls[i].first, 'f');
        EXPECT_EQ(calls[i + 1].first, 'g');
        EXPECT_EQ(calls[i].second, calls[i + 1].second);
        if (i > 0) {
            EXPECT_GT(calls[i].second, calls[i - 2].second);
        }
    }
}

TEST(Convolution, WindowPointsAndEnds)
{
    const std::vector<float> pf{0.4f};
    const std::vector<float> pg{0.25f};
    auto conv = [&](int n, int* status = nullptr) {
        return Convolution_FFT_Window(Gaussian, std::span<const float>(pf), Gaussian, std::span<const float>(pg), 6.0f,
                                      n, status);
    };
    // A power of two: the window samples themselves, as Convolution_FFT gives them on [-w, w].
    const float w = 0.4f * 6.0f;
    const std::vector<float> direct = Convolution_FFT(Gaussian, std::span<const float>(pf), Gaussian,
                                                      std::span<const float>(pg), Sampling_Grid_Type{64, -w, w});
    EXPECT_EQ(conv(64), direct);
    EXPECT_NEAR(Sum(conv(64)) * (2.0 * w / 63.0), 1.0, 1e-5);
    // n = 100 works on 128 points; its last value is the last window sample.
    const std::vector<float> d128 = Convolution_FFT(Gaussian, std::span<const float>(pf), Gaussian,
                                                    std::span<const float>(pg), Sampling_Grid_Type{128, -w, w});
    const std::vector<float> r100 = conv(100);
    ASSERT_EQ(r100.size(), 100u);
    EXPECT_EQ(r100[99], d128[127]);
    EXPECT_EQ(r100[0], d128[0]);  // the first output lies at -w
    // n = 1 works on two points and returns the second.
    const std::vector<float> d2 = Convolution_FFT(Gaussian, std::span<const float>(pf), Gaussian,
                                                  std::span<const float>(pg), Sampling_Grid_Type{2, -w, w});
    const std::vector<float> r1 = conv(1);
    ASSERT_EQ(r1.size(), 1u);
    EXPECT_EQ(r1[0], d2[1]);
    // Above 2^20 output points the window stays at 2^20 samples.
    int status = -1;
    EXPECT_EQ(conv((1 << 20) + 3, &status).size(), static_cast<std::size_t>((1 << 20) + 3));
    EXPECT_EQ(status, 0);
}

TEST(Convolution, RefusedCounts)
{
    auto f = [](float x, int) { return std::exp(-x * x); };
    for (int np : {-4, 0, 1, 3, 100, 1 << 21}) {
        int status = -1;
        EXPECT_TRUE(Convolution_FFT(f, 0, f, 0, Sampling_Grid_Type{np, -1.0f, 1.0f}, &status).empty()) << np;
        EXPECT_EQ(status, 1);
        EXPECT_TRUE(Convolution_FFT(f, 0, f, 0, Sampling_Grid_Type{np, -1.0f, 1.0f}).empty());
    }
    auto fw = [](float x, std::span<const float>) { return std::exp(-x * x); };
    const std::vector<float> pf{1.0f};
    for (int n : {0, -1}) {
        int status = -1;
        EXPECT_TRUE(Convolution_FFT_Window(fw, std::span<const float>(pf), f, 0, 3.0f, n, &status).empty());
        EXPECT_EQ(status, 1);
    }
    int status = -1;
    EXPECT_TRUE(Convolution_FFT_Window(fw, std::span<const float>(), f, 0, 3.0f, 10, &status).empty());
    EXPECT_EQ(status, 1);
    // A zero window gives non-finite values but stays inside its arrays.
    EXPECT_EQ(Convolution_FFT_Window(fw, std::span<const float>(pf), f, 0, 0.0f, 10).size(), 10u);
}
