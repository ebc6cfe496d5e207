// The time-of-flight profiles and their special functions against scipy and mpmath references: erfc,
// exp(z) E1(z), the profiles against numerical convolutions and their derivatives against mpmath.diff.
#include "halvane/fitting/tof/tof_profiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "engine/profile_checks.h"

using namespace halvane::tof;
using bremtok_test::Fixture_Rows;

TEST(TofSpecialFunctions, ErfcAgainstScipy)
{
    for (const auto& r : Fixture_Rows("erfc.txt")) {
        const double x = r[0], ref = r[1];
        // The rational approximation is good to 1.2e-7 relative, also deep in the tail.
        EXPECT_NEAR(Erfc_Dp(x), ref, 1.2e-7 * ref) << x;
        // Single precision: the float exponent -x^2 - 1.27 + P carries an absolute rounding
        // error of about x^2 ulp(1), which the exponential turns into a relative one.
        const float xf = static_cast<float>(x);
        if (ref > 1e-37) {
            EXPECT_NEAR(Erfc_Sp(xf), ref, (4e-7 + 1.2e-7 * x * x) * ref) << x;
        }
    }
}

TEST(TofSpecialFunctions, ErfcEdgeCases)
{
    EXPECT_NEAR(Erfc_Dp(0.0), 1.00000003, 5e-9);  // the coefficients sum to 1.26551226
    EXPECT_NEAR(Erfc_Dp(1.0), 0.1572992122, 1e-10);
    EXPECT_NEAR(Erfc_Dp(2.0), 0.0046777350, 1e-10);
    EXPECT_NEAR(Erfc_Dp(-1.0), 1.8427007878, 1e-10);
    for (double x : {0.3, 1.7, 4.0, 11.0}) EXPECT_EQ(Erfc_Dp(-x), 2.0 - Erfc_Dp(x)) << x;
    EXPECT_EQ(Erfc_Dp(40.0), 0.0);
    EXPECT_EQ(Erfc_Dp(-40.0), 2.0);
    EXPECT_EQ(Erfc_Sp(30.0f), 0.0f);
    EXPECT_EQ(Erfc_Sp(-30.0f), 2.0f);
    EXPECT_EQ(Erfc_Dp(INFINITY), 0.0);
    EXPECT_EQ(Erfc_Dp(-INFINITY), 2.0);
}

TEST(TofSpecialFunctions, ErfcDerivativeAndProducts)
{
    // Away from 0, where the approximation jumps by 6e-8 (1.00000003 against 0.99999997), the
    // exact derivative is that of the approximation to 3e-6.
    for (double x : {-3.0, -0.5, 0.02, 0.25, 1.0, 2.5, 6.0}) {
        const double h = 1e-5;
        const double num = (Erfc_Dp(x + h) - Erfc_Dp(x - h)) / (2 * h);
        EXPECT_NEAR(Erfc_Deriv_Dp(x), num, 3e-6 * std::abs(num) + 1e-12) << x;
        EXPECT_NEAR(Erfc_Deriv_Dp(x), -2.0 / std::sqrt(M_PI) * std::exp(-x * x), 1e-12) << x;
        EXPECT_NEAR(Erfc_Deriv_Sp(static_cast<float>(x)), Erfc_Deriv_Dp(x), 2e-7 * std::abs(Erfc_Deriv_Dp(x)) + 1e-30)
            << x;
        EXPECT_EQ(Exp_Erfc_Dp(0.0, x), Erfc_Dp(x)) << x;
        EXPECT_EQ(Exp_Erfc_Deriv_Dp(0.0, x), Erfc_Deriv_Dp(x)) << x;
    }
    // exp(u) erfc(y) where erfc(y) itself is far below the double range: the product is the
    // Gaussian factor over y sqrt(pi) (erfc(y) ~ exp(-y^2) / (y sqrt(pi)) (1 - 1/(2y^2))).
    for (double y : {26.0, 30.0, 100.0, 1e4}) {
        const double u = y * y - 0.5;
        const double ref = std::exp(-0.5) / (y * std::sqrt(M_PI)) * (1 - 1 / (2 * y * y) + 3 / (4 * y * y * y * y));
        EXPECT_NEAR(Exp_Erfc_Dp(u, y), ref, 1.2e-7 * ref) << y;
        EXPECT_NEAR(Exp_Erfc_Deriv_Dp(u, y), -2.0 / std::sqrt(M_PI) * std::exp(-0.5), 1e-12) << y;
    }
}

TEST(TofSpecialFunctions, ExpE1AgainstMpmath)
{
    for (const auto& r : Fixture_Rows("exp_e1.txt")) {
        const std::complex<double> z(r[0], r[1]), ref(r[2], r[3]);
        const std::complex<double> v = Exp_E1_Complex(z);
        ASSERT_TRUE(std::isfinite(v.real()) && std::isfinite(v.imag())) << z;
        // The worst is 8e-14 (at z = 4).
        EXPECT_LE(std::abs(v - ref), 5e-13 * std::abs(ref)) << z << " " << v << " " << ref;
    }
}

TEST(TofSpecialFunctions, ExpE1OnAGridAgainstScipy)
{
    // The strip the profiles meet and every direction out to |z| = 1e4. scipy's own error is up
    // to 1.1e-12 (at z = 4.82, against mpmath): the tolerance is twice that.
    const auto rows = Fixture_Rows("exp_e1_grid.txt");
    ASSERT_GT(rows.size(), 1500u);
    for (const auto& r : rows) {
        const std::complex<double> z(r[0], r[1]), ref(r[2], r[3]);
        const std::complex<double> v = Exp_E1_Complex(z);
        EXPECT_LE(std::abs(v - ref), 2.5e-12 * std::abs(ref)) << z << " " << v << " " << ref;
    }
}

TEST(TofSpecialFunctions, ExpE1EdgeCases)
{
    EXPECT_EQ(Exp_E1_Complex({0.0, 0.0}), std::complex<double>(1e300, 0.0));
    // On the negative real axis the imaginary part is -pi exp(z) (upper side), by the series
    // below |z| = 20 and by the continued fraction with its correction beyond.
    for (double a : {-15.0, -25.0}) {
        const std::complex<double> v = Exp_E1_Complex({a, 0.0});
        EXPECT_NEAR(v.imag(), -M_PI * std::exp(a), 1e-12 * std::exp(a)) << a;
        EXPECT_EQ(Exp_E1_Complex({a, -0.0}), v) << a;
        // Just below the cut the jump changes sign (the slope along the axis adds 0.4% at -25).
        EXPECT_NEAR(Exp_E1_Complex({a, -1e-10}).imag(), M_PI * std::exp(a), 1e-2 * M_PI * std::exp(a)) << a;
    }
    // Large arguments: the asymptotic series 1/z - 1/z^2 + 2/z^3 - 6/z^4, with no overflow.
    for (const std::complex<double> z : {std::complex<double>(1e8, 0), {-1e8, 3.0}, {0.0, 1e9}, {-800.0, 1e-3},
                                         {3e5, -4e5}}) {
        const std::complex<double> v = Exp_E1_Complex(z), w = 1.0 / z;
        EXPECT_LE(std::abs(v - (w - w * w + 2.0 * w * w * w - 6.0 * w * w * w * w)), 1e-10 * std::abs(w)) << z;
    }
}

namespace {

constexpr double C_Fwhm = 0.18033688011112042;

// Use_Lorentzian is module state: every test leaves it as it found it.
struct Lorentzian_Switch {
    bool saved = Use_Lorentzian;
    explicit Lorentzian_Switch(bool on) { Use_Lorentzian = on; }
    ~Lorentzian_Switch() { Use_Lorentzian = saved; }
};

float F(double v) { return static_cast<float>(v); }

struct Tagged {
    std::string tag;
    std::vector<double> v;
};

std::vector<Tagged> Profile_Rows(const std::string& tag)
{
    std::vector<std::string> tags;
    const auto rows = Fixture_Rows("tof_profiles.txt", &tags);
    std::vector<Tagged> out;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (tags[i] == tag) out.push_back({tags[i], rows[i]});
    EXPECT_FALSE(out.empty()) << tag;
    return out;
}

// Largest reference of the rows sharing the first n parameters (one peak): the tolerance scale.
double Peak_Of(const std::vector<Tagged>& rows, const Tagged& r, int n, int column)
{
    double peak = 0.0;
    for (const auto& o : rows)
        if (std::equal(o.v.begin(), o.v.begin() + n, r.v.begin())) peak = std::max(peak, o.v[column]);
    return peak;
}

}  // namespace

TEST(TofProfiles, BackToBackAgainstConvolutions)
{
    const auto rows = Profile_Rows("b2b");
    for (const auto& r : rows) {
        const float a = F(r.v[0]), b = F(r.v[1]), h = F(r.v[2]), x = F(r.v[3]);
        const double gauss = r.v[4], lorentz = r.v[5];
        const double tol = 1e-5 * Peak_Of(rows, r, 3, 4);
        SCOPED_TRACE(::testing::Message() << "alpha " << a << " beta " << b << " H " << h << " x " << x);
        float v = 0.0f;
        Back_To_Back_Exp_Gaussian(x, a, b, F(C_Fwhm * h * h), v);
        EXPECT_NEAR(v, gauss, tol);
        {
            Lorentzian_Switch off(false);
            Back_To_Back_Exp_PseudoVoigt(x, a, b, h, 0.3f, v);
            EXPECT_NEAR(v, gauss, tol);
        }
        Lorentzian_Switch on(true);
        Back_To_Back_Exp_PseudoVoigt(x, a, b, h, 0.3f, v);
        EXPECT_NEAR(v, 0.7 * gauss + 0.3 * lorentz, tol);
    }
}

// The k = 0.05 form of the moderator pulse against the exact Ikeda-Carpenter pulse.
TEST(TofProfiles, IkedaCarpenterAgainstTheExactPulse)
{
    const auto rows = Profile_Rows("ic");
    for (const auto& r : rows) {
        const float a = F(r.v[0]), b = F(r.v[1]), h = F(r.v[2]), kappa = F(r.v[3]), f1 = F(r.v[4]), f2 = F(r.v[5]),
                    x = F(r.v[6]);
        const double gauss = r.v[7], lorentz = r.v[8];
        SCOPED_TRACE(::testing::Message() << "alpha " << a << " beta " << b << " H " << h << " x " << x);
        float v = 0.0f;
        {
            Lorentzian_Switch off(false);
            Ikeda_Carpenter_PseudoVoigt(x, f1, a, b, h, 0.4f, kappa, f2, v);
            EXPECT_NEAR(v, gauss, 5e-3 * Peak_Of(rows, r, 6, 7));
        }
        Lorentzian_Switch on(true);
        Ikeda_Carpenter_PseudoVoigt(x, f1, a, b, h, 0.4f, kappa, f2, v);
        EXPECT_NEAR(v, 0.6 * gauss + 0.4 * lorentz, 5e-3 * Peak_Of(rows, r, 6, 7));
    }
}

namespace {

// Each entry against mpmath.diff of the closed form, relative to the largest entry of the point.
// The Ikeda-Carpenter entries sum four rates whose terms cancel to about 1/k^2 = 400 times the
// result, so the 1.2e-7 of the rational erfc comes out near 5e-5 there.
template <std::size_t N>
void Expect_Entries(const std::array<float, N>& got, const std::vector<double>& want, std::size_t first, float value,
                    double want_value, double relative = 1e-5)
{
    EXPECT_NEAR(value, want_value, 2e-6 * std::abs(want_value) + 1e-30);
    double scale = 0.0;
    for (std::size_t i = 0; i < N; ++i) scale = std::max(scale, std::abs(want[first + i]));
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_NEAR(got[i], want[first + i], relative * scale + 2e-6 * std::abs(want[first + i])) << "entry " << i + 1;
}

}  // namespace

TEST(TofProfiles, DerivativesAgainstMpmath)
{
    for (const auto& r : Profile_Rows("dbbg")) {
        SCOPED_TRACE(::testing::Message() << "Gaussian x " << r.v[0] << " s2 " << r.v[3]);
        std::array<float, 5> d{};
        float v = 0.0f;
        Back_To_Back_Exp_Gaussian(F(r.v[0]), F(r.v[1]), F(r.v[2]), F(r.v[3]), v, d);
        Expect_Entries(d, r.v, 5, v, r.v[4]);
    }
    for (const auto& r : Profile_Rows("dbbpv")) {
        SCOPED_TRACE(::testing::Message() << "pseudo-Voigt switch " << r.v[0] << " x " << r.v[1] << " H " << r.v[4]);
        Lorentzian_Switch on(r.v[0] != 0.0);
        std::array<float, 6> d{};
        float v = 0.0f;
        Back_To_Back_Exp_PseudoVoigt(F(r.v[1]), F(r.v[2]), F(r.v[3]), F(r.v[4]), F(r.v[5]), v, d);
        Expect_Entries(d, r.v, 7, v, r.v[6]);
    }
    for (const auto& r : Profile_Rows("dic")) {
        SCOPED_TRACE(::testing::Message() << "Ikeda-Carpenter switch " << r.v[0] << " x " << r.v[1] << " alpha " << r.v[3]);
        Lorentzian_Switch on(r.v[0] != 0.0);
        std::array<float, 7> d{};
        float v = 0.0f;
        Ikeda_Carpenter_PseudoVoigt(F(r.v[1]), F(r.v[2]), F(r.v[3]), F(r.v[4]), F(r.v[5]), F(r.v[6]), F(r.v[7]),
                                    F(r.v[8]), v, d);
        Expect_Entries(d, r.v, 10, v, r.v[9], 1e-4);
    }
}

// The profile of eight points at once against the same references: the rows of one peak in the
// lanes (the last lane repeated where fewer), each derivative row beside the other rows' offsets.
TEST(TofProfiles, BackToBackPointsAgainstTheReferences)
{
    const auto rows = Profile_Rows("b2b");
    for (const bool on : {false, true}) {
        const Shape_Mode mode{on, std::nullopt};
        for (std::size_t i = 0; i < rows.size();) {
            std::size_t count = 0;
            float x[8] = {};
            while (i + count < rows.size() && count < 8 &&
                   std::equal(rows[i].v.begin(), rows[i].v.begin() + 3, rows[i + count].v.begin()))
                x[count] = F(rows[i + count].v[3]), ++count;
            const auto& r = rows[i];
            float v[8] = {};
            Back_To_Back_Exp_PseudoVoigt_Points(x, static_cast<int>(count), F(r.v[0]), F(r.v[1]), F(r.v[2]), 0.3f, mode, v,
                                                nullptr);
            for (std::size_t l = 0; l < count; ++l) {
                const auto& q = rows[i + l].v;
                SCOPED_TRACE(::testing::Message() << "switch " << on << " alpha " << q[0] << " H " << q[2] << " x " << q[3]);
                EXPECT_NEAR(v[l], on ? 0.7 * q[4] + 0.3 * q[5] : q[4], 1e-5 * Peak_Of(rows, rows[i + l], 3, 4));
            }
            i += count;
        }
    }
    const auto drows = Profile_Rows("dbbpv");
    for (std::size_t i = 0; i < drows.size(); ++i) {
        const auto& r = drows[i].v;
        SCOPED_TRACE(::testing::Message() << "pseudo-Voigt switch " << r[0] << " x " << r[1] << " H " << r[4]);
        const std::size_t lane = i % 8;
        float x[8], v[8], d[48];
        for (std::size_t l = 0; l < 8; ++l) x[l] = F(drows[(i + l + 8 - lane) % drows.size()].v[1]);
        x[lane] = F(r[1]);
        Back_To_Back_Exp_PseudoVoigt_Points(x, 8, F(r[2]), F(r[3]), F(r[4]), F(r[5]), Shape_Mode{r[0] != 0.0, std::nullopt},
                                            v, d);
        std::array<float, 6> e{};
        std::copy(d + 6 * lane, d + 6 * lane + 6, e.begin());
        Expect_Entries(e, r, 7, v[lane], r[6]);
    }
}

TEST(TofProfiles, EdgeCases)
{
    float v = 0.0f, w = 0.0f;
    std::array<float, 6> d{};
    {
        // Without the switch eta changes nothing and its entry is 0.
        Lorentzian_Switch off(false);
        Back_To_Back_Exp_PseudoVoigt(2.0f, 0.5f, 0.05f, 6.0f, 0.0f, v, d);
        for (float eta : {0.3f, 1.0f}) {
            std::array<float, 6> e{};
            Back_To_Back_Exp_PseudoVoigt(2.0f, 0.5f, 0.05f, 6.0f, eta, w, e);
            EXPECT_EQ(w, v);
            EXPECT_EQ(e, d);
        }
        EXPECT_EQ(d[5], 0.0f);
    }
    {
        // With it and eta 0: the Gaussian value, but the eta entry L - G.
        Lorentzian_Switch on(true);
        Back_To_Back_Exp_PseudoVoigt(2.0f, 0.5f, 0.05f, 6.0f, 0.0f, w, d);
        EXPECT_EQ(w, v);
        float l = 0.0f;
        Back_To_Back_Exp_PseudoVoigt(2.0f, 0.5f, 0.05f, 6.0f, 1.0f, l);
        EXPECT_NE(d[5], 0.0f);
        EXPECT_NEAR(d[5], l - v, 1e-6f);
    }
    // Far in the exponential tail: u of several hundred, erfc(y) below the double range; the
    // value is finite and positive (the rise term is exp(-x^2 / 2 s2) / (y sqrt(pi)) there).
    for (float x : {0.0f, 300.0f}) {
        Back_To_Back_Exp_Gaussian(x, 2.0f, 0.05f, 400.0f, v);
        EXPECT_TRUE(std::isfinite(v) && v > 0.0f) << x;
    }
    // The rise term is not lost where y >= 27 (alpha 2, beta 0.05, s2 400, x 0: by mpmath).
    Back_To_Back_Exp_Gaussian(0.0f, 2.0f, 0.05f, 400.0f, v);
    EXPECT_NEAR(v, 0.013246, 2e-6);
    {
        // Beyond the Gaussian floor no Gaussian-part derivative; the Lorentzian part remains.
        std::array<float, 5> g{1, 1, 1, 1, 1};
        Back_To_Back_Exp_Gaussian(-200.0f, 0.5f, 0.05f, 1.0f, v, g);
        EXPECT_LE(v, 1e-30f);
        EXPECT_EQ(g, (std::array<float, 5>{}));
        Lorentzian_Switch off(false);
        Back_To_Back_Exp_PseudoVoigt(-200.0f, 0.5f, 0.05f, 2.0f, 0.5f, v, d);
        EXPECT_EQ(d, (std::array<float, 6>{}));
        Use_Lorentzian = true;
        Back_To_Back_Exp_PseudoVoigt(-200.0f, 0.5f, 0.05f, 2.0f, 0.5f, v, d);
        EXPECT_NE(d[2], 0.0f);
        EXPECT_NE(d[4], 0.0f);
    }
    {
        // The derivative entries of the Ikeda-Carpenter profile agree with its value where y >= 27
        // (c 2, s2 400, x 0 came out -0.0399 through an underflowed product against 2.5e-5).
        Lorentzian_Switch off(false);
        std::array<float, 7> e{};
        const float h = static_cast<float>(std::sqrt(400.0 / C_Fwhm));
        float vp = 0.0f, vm = 0.0f;
        Ikeda_Carpenter_PseudoVoigt(0.0f, 1.0f, 2.0f, 0.05f, h, 0.0f, 300.0f, 1.5f, v, e);
        Ikeda_Carpenter_PseudoVoigt(0.01f, 1.0f, 2.0f, 0.05f, h, 0.0f, 300.0f, 1.5f, vp);
        Ikeda_Carpenter_PseudoVoigt(-0.01f, 1.0f, 2.0f, 0.05f, h, 0.0f, 300.0f, 1.5f, vm);
        EXPECT_NEAR(e[2], (vp - vm) / 0.02f, 2e-3 * std::abs(e[2]) + 1e-7f);
    }
    // A NaN argument gives a NaN value, never an undefined conversion.
    const float nan = std::nanf("");
    Back_To_Back_Exp_Gaussian(nan, 0.5f, 0.05f, 6.0f, v);
    EXPECT_TRUE(std::isnan(v));
    Back_To_Back_Exp_PseudoVoigt(1.0f, nan, 0.05f, 6.0f, 0.3f, v, d);
    EXPECT_TRUE(std::isnan(v));
    Ikeda_Carpenter_PseudoVoigt(1.0f, 1.0f, 0.4f, 0.03f, nan, 0.3f, 300.0f, 1.2f, v);
    EXPECT_TRUE(std::isnan(v));
}
