// The analytic derivatives of the time-of-flight profiles against central differences of the
// profiles themselves, over a grid of rates, widths and points: the peak, both far tails, and the
// offsets where exp(z) E1(z) of the Lorentzian parts passes from one of its branches to the next
// (the series inside |z| = 1/2, the edges of its Taylor grids, the continued fraction beyond).
#include "halvane/fitting/tof/tof_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

using namespace halvane::tof;

namespace {

// A profile's value as a function of its arguments, in the order of its derivative entries.
template <std::size_t N>
using Profile = std::function<float(const std::array<float, N>&)>;

// The central difference by argument i over the steps h and 2h, extrapolated (error of order h^4);
// the moves as the arguments round them.
template <std::size_t N>
double Difference(const Profile<N>& f, std::array<float, N> a, std::size_t i, float h)
{
    auto diff = [&](float s) {
        std::array<float, N> up = a, down = a;
        up[i] = a[i] + s;
        down[i] = a[i] - s;
        return (static_cast<double>(f(up)) - f(down)) / (static_cast<double>(up[i]) - down[i]);
    };
    return (4.0 * diff(h) - diff(2.0f * h)) / 3.0;
}

struct Worst {
    double ratio = 0.0;
    std::string where;
};

// Entry i of d against the difference of f by argument i (step: steps[i], the value's own scale
// against the argument: scales[i]). The profiles return floats: the difference carries the
// rounding of the value, about 1e-4 of value / scale. The tolerance is relative to the local
// value, not to the peak's, so that the tails are held as closely as the top.
template <std::size_t N>
void Expect_Entries(const Profile<N>& f, const std::array<float, N>& a, const std::array<float, N>& d,
                    const std::vector<std::size_t>& entries, const std::array<float, N>& steps,
                    const std::array<float, N>& scales, float top, const std::string& where, Worst& worst,
                    double relative = 3e-3, double floor = 1e-5)
{
    const double v = std::abs(f(a));
    if (!(v > 1e-30)) return;
    for (std::size_t i : entries) {
        const double fd = Difference(f, a, i, steps[i]);
        const double tol = relative * std::abs(fd) + 1e-3 * (v + floor * top) / scales[i];
        const double ratio = std::abs(d[i] - fd) / tol;
        if (ratio > worst.ratio) worst = {ratio, where + " entry " + std::to_string(i)};
        EXPECT_LE(std::abs(d[i] - fd), tol) << where << " entry " << i << ": analytic " << d[i] << ", difference " << fd
                                             << ", value " << v;
    }
}

// The offsets that put z = alpha x + i alpha H / 2 of the rise and z = -beta x + i beta H / 2 of
// the decay on the edges of exp(z) E1(z)'s branches (Re z = -104, -40, -3, -1, 1, 3, 16, 48, 304),
// then the peak and both tails in units of the width.
std::vector<float> Offsets(float alpha, float beta, float h)
{
    std::vector<float> x;
    for (double edge : {-104.0, -40.0, -3.0, -1.0, -0.25, 0.25, 1.0, 3.0, 16.0, 48.0, 304.0}) {
        x.push_back(static_cast<float>(edge / alpha));
        x.push_back(static_cast<float>(-edge / beta));
    }
    for (double f : {-400.0, -60.0, -12.0, -4.0, -1.5, -0.6, -0.2, 0.0, 0.3, 0.8, 2.0, 5.0, 15.0, 80.0, 500.0})
        x.push_back(static_cast<float>(f * h));
    return x;
}

// The step in x: a thousandth of the peak's scale, and never below the rounding of x itself.
float X_Step(float x, float scale) { return std::max(1e-3f * scale, 3e-5f * std::abs(x)); }

// The rates and widths of the grid: rise and decay from slow to steep, widths from a tenth of a
// microsecond to a hundred; alpha H / 2 of the Lorentzian part runs through the series' circle,
// the edges of the grids in Im z (1, 3, 8) and the continued fraction beyond them.
const float Alphas[] = {0.02f, 0.2f, 0.7f, 3.0f, 40.0f};
const float Betas[] = {0.004f, 0.03f, 0.4f};
const float Widths[] = {0.1f, 2.5f, 9.0f, 33.0f, 110.0f};

// The Gaussian part alone, and with the Lorentzian part mixed in and alone.
struct Mixing {
    bool lorentz;
    float eta;
};
const Mixing Mixings[] = {{false, 0.0f}, {true, 0.35f}, {true, 1.0f}};

}  // namespace

TEST(TofProfileDerivatives, BackToBackPseudoVoigtAgainstDifferences)
{
    Worst worst;
    for (float alpha : Alphas)
        for (float beta : Betas)
            for (float h : Widths)
                for (const Mixing& mix : Mixings) {
                    const bool lorentz = mix.lorentz;
                    const float eta = mix.eta;
                    const Shape_Mode mode{lorentz, std::nullopt};
                    // Arguments: alpha, beta, x, (sigma^2: not an argument here), H, eta.
                    const Profile<6> f = [&](const std::array<float, 6>& a) {
                        float v = 0.0f;
                        Back_To_Back_Exp_PseudoVoigt(a[2], a[0], a[1], a[4], a[5], mode, v, std::nullopt);
                        return v;
                    };
                    float top = 0.0f;
                    for (float t = -2.0f * h - 2.0f / alpha; t < 2.0f * h + 2.0f / beta; t += 0.05f * h + 0.05f / alpha)
                        top = std::max(top, f({alpha, beta, t, 0.0f, h, eta}));
                    for (float x : Offsets(alpha, beta, h)) {
                        const std::array<float, 6> a{alpha, beta, x, 0.0f, h, eta};
                        std::array<float, 6> d{};
                        float v = 0.0f;
                        Back_To_Back_Exp_PseudoVoigt(x, alpha, beta, h, eta, mode, v, std::span<float, 6>(d));
                        const float w = h + 1.0f / alpha + 1.0f / beta;  // the scale of x
                        std::vector<std::size_t> entries = {0, 1, 2, 4};
                        if (lorentz) entries.push_back(5);
                        Expect_Entries(f, a, d, entries, {1e-3f * alpha, 1e-3f * beta, X_Step(x, std::min(h, w)), 0, 1e-3f * h, 1e-2f},
                                       {alpha, beta, std::min(h, w), 1, h, 1}, top,
                                       "alpha " + std::to_string(alpha) + " beta " + std::to_string(beta) + " H " +
                                           std::to_string(h) + " eta " + std::to_string(eta) + " x " + std::to_string(x),
                                       worst);
                        // The lanes give the point's own entries.
                        float lane_v = 0.0f;
                        std::array<float, 6> lane_d{};
                        Back_To_Back_Exp_PseudoVoigt_Points(&x, 1, alpha, beta, h, eta, mode, &lane_v, lane_d.data());
                        for (std::size_t i : entries)
                            EXPECT_NEAR(lane_d[i], d[i], 1e-6 * std::abs(d[i]) + 1e-12) << "lane entry " << i << " x " << x;
                    }
                }
    std::printf("  worst |analytic - difference| / tolerance: %.3f at %s\n", worst.ratio, worst.where.c_str());
}

TEST(TofProfileDerivatives, BackToBackGaussianAgainstDifferences)
{
    Worst worst;
    for (float alpha : Alphas)
        for (float beta : Betas)
            for (float h : Widths) {
                const float s2 = static_cast<float>(0.18033688011112042 * h * h);
                // Arguments: alpha, beta, x, sigma^2 (and H, the entry by sigma^2 times dsigma^2/dH).
                const Profile<5> f = [&](const std::array<float, 5>& a) {
                    float v = 0.0f;
                    Back_To_Back_Exp_Gaussian(a[2], a[0], a[1], a[3], std::nullopt, v, std::nullopt);
                    return v;
                };
                float top = 0.0f;
                for (float t = -2.0f * h - 2.0f / alpha; t < 2.0f * h + 2.0f / beta; t += 0.05f * h + 0.05f / alpha)
                    top = std::max(top, f({alpha, beta, t, s2, 0.0f}));
                for (float x : Offsets(alpha, beta, h)) {
                    const std::array<float, 5> a{alpha, beta, x, s2, 0.0f};
                    std::array<float, 5> d{};
                    float v = 0.0f;
                    Back_To_Back_Exp_Gaussian(x, alpha, beta, s2, std::nullopt, v, std::span<float, 5>(d));
                    Expect_Entries(f, a, d, {0, 1, 2, 3}, {1e-3f * alpha, 1e-3f * beta, X_Step(x, h), 1e-3f * s2, 0},
                                   {alpha, beta, h, s2, 1}, top,
                                   "alpha " + std::to_string(alpha) + " beta " + std::to_string(beta) + " H " +
                                       std::to_string(h) + " x " + std::to_string(x),
                                   worst);
                    EXPECT_NEAR(d[4], d[3] * 2.0 * 0.18033688011112042 * h, 1e-6 * std::abs(d[4]) + 1e-30);
                }
            }
    std::printf("  worst |analytic - difference| / tolerance: %.3f at %s\n", worst.ratio, worst.where.c_str());
}

TEST(TofProfileDerivatives, IkedaCarpenterAgainstDifferences)
{
    // The moderator pulse: alpha the fast decay, beta the slow one (below alpha), kappa with the
    // wavelength d g setting the mixing R = exp(-81.799 / (kappa lambda^2)) from near 0 to near 1.
    // Its four terms cancel to about 1/400 of each, and the difference of the value carries that
    // much of the rational erfc's 1.2e-7, most where the pulse starts and the value is a small
    // remainder of the four (the entries themselves agree with mpmath.diff to 1e-5): held to 1 %
    // of the difference, and to 1e-3 of the peak's scale below it.
    struct Pulse {
        float alpha, beta, kappa, d, g;
    };
    const Pulse pulses[] = {{0.05f, 0.01f, 300.0f, 1.5f, 1.2f}, {0.4f, 0.03f, 60.0f, 2.5f, 1.9f},
                            {2.0f, 0.05f, 900.0f, 0.7f, 1.5f}, {12.0f, 0.4f, 20.0f, 3.0f, 1.9f}};
    Worst worst;
    for (const Pulse& p : pulses)
        for (float h : Widths)
            for (const Mixing& mix : Mixings) {
                const bool lorentz = mix.lorentz;
                const float eta = mix.eta;
                const Shape_Mode mode{lorentz, std::nullopt};
                // Arguments: alpha, beta, x, (sigma^2), H, eta, kappa.
                const Profile<7> f = [&](const std::array<float, 7>& a) {
                    float v = 0.0f;
                    Ikeda_Carpenter_PseudoVoigt(a[2], p.d, a[0], a[1], a[4], a[5], a[6], p.g, mode, v, std::nullopt);
                    return v;
                };
                float top = 0.0f;
                for (float t = -2.0f * h; t < 2.0f * h + 3.0f / p.beta; t += 0.05f * h + 0.05f / p.alpha)
                    top = std::max(top, f({p.alpha, p.beta, t, 0.0f, h, eta, p.kappa}));
                for (float x : Offsets(p.alpha, p.beta, h)) {
                    const std::array<float, 7> a{p.alpha, p.beta, x, 0.0f, h, eta, p.kappa};
                    std::array<float, 7> d{};
                    float v = 0.0f;
                    Ikeda_Carpenter_PseudoVoigt(x, p.d, p.alpha, p.beta, h, eta, p.kappa, p.g, mode, v, std::span<float, 7>(d));
                    std::vector<std::size_t> entries = {0, 1, 2, 4, 6};
                    if (lorentz) entries.push_back(5);
                    const float w = h + 1.0f / p.alpha;
                    Expect_Entries(f, a, d, entries,
                                   {1e-3f * p.alpha, 1e-3f * p.beta, X_Step(x, w), 0, 1e-3f * h, 1e-2f, 1e-3f * p.kappa},
                                   {p.alpha, p.beta, w, 1, h, 1, p.kappa}, top,
                                   "alpha " + std::to_string(p.alpha) + " H " + std::to_string(h) + " eta " +
                                       std::to_string(eta) + " x " + std::to_string(x),
                                   worst, 1e-2, 1e-3);
                }
            }
    std::printf("  worst |analytic - difference| / tolerance: %.3f at %s\n", worst.ratio, worst.where.c_str());
}
