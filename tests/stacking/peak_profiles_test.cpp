// The peak shapes: areas against scipy's quadrature of their laws, half maxima, every derivative
// against central differences, strided parameters, and the TCH member against scipy's Voigt and
// against the shared widths of the engine.
#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/fixture_lines.h"
#include "halvane/base/tch_widths.h"
#include "stacking/peak_profiles.h"

namespace {

namespace st = bremtok::stacking;

using Value = float (*)(float, st::Profile_Par);
using Der = void (*)(float, st::Profile_Par, float&, st::Profile_Der);

struct Shape {
    Value value;
    Der der;
    int n_par;
};

const std::map<std::string, Shape>& Shapes()
{
    static const std::map<std::string, Shape> s = {
        {"back_to_back", {st::Back_To_Back_Profile_Value, st::Back_To_Back_Profile_Der, 2}},
        {"exponential", {st::Exponential_Profile_Value, st::Exponential_Profile_Der, 1}},
        {"gaussian", {st::Gaussian_Profile_Value, st::Gaussian_Profile_Der, 1}},
        {"hat", {st::Hat_Profile_Value, st::Hat_Profile_Der, 1}},
        {"ikeda_carpenter", {st::Ikeda_Carpenter_Profile_Value, st::Ikeda_Carpenter_Profile_Der, 3}},
        {"lorentzian", {st::Lorentzian_Profile_Value, st::Lorentzian_Profile_Der, 1}},
        {"pv", {st::PV_Profile_Value, st::PV_Profile_Der, 2}},
        {"split_pv", {st::Split_PV_Profile_Value, st::Split_PV_Profile_Der, 4}},
        {"tch_pv", {st::TCH_PV_Profile_Value, st::TCH_PV_Profile_Der, 2}},
    };
    return s;
}

struct Area_Case {
    std::string name;
    std::vector<float> par;
    double area;
};

std::vector<Area_Case> Area_Cases()
{
    std::vector<Area_Case> out;
    for (const std::string& line : bremtok_test::Fixture_Lines("profile_areas.txt")) {
        std::istringstream in(line);
        std::string tag, name;
        in >> tag;
        if (tag != "area") continue;
        double p[4], a;
        in >> name >> p[0] >> p[1] >> p[2] >> p[3] >> a;
        const int n = Shapes().at(name).n_par;
        out.push_back({name, std::vector<float>(p, p + n), a});
    }
    return bremtok_test::Expect_Cases(out, 9, "profile_areas.txt");
}

// Midpoints in double over [-40, 40]; the exponentials' step at 0 falls on a cell edge.
double Area(Value f, const std::vector<float>& par)
{
    const int n = 200000;
    const double a = -40.0, h = 80.0 / n;
    double s = 0.0;
    for (int i = 0; i < n; ++i) s += f(static_cast<float>(a + (i + 0.5) * h), par.data());
    return s * h;
}

TEST(StackingPeakProfiles, AreasAgreeWithQuadratureOfTheirLaws)
{
    for (const Area_Case& c : Area_Cases()) {
        const double A = Area(Shapes().at(c.name).value, c.par);
        // The Lorentzian's tails beyond 40 widths hold 1 % of 2/pi per width of it.
        // The cells cut the hat's ends by up to a cell each.
        const double tail = c.name == "hat" ? 1e-3 : c.name == "lorentzian" || c.name == "pv" || c.name == "tch_pv" || c.name == "split_pv" ? 0.01 : 2e-4;
        EXPECT_NEAR(A, c.area, tail) << c.name;
    }
    const float bb[2] = {2.0f, 3.0f};
    EXPECT_NEAR(Area(st::Back_To_Back_Profile_Value, {bb[0], bb[1]}), 0.5, 1e-4);
}

TEST(StackingPeakProfiles, HalfMaximumAtHalfWidth)
{
    const float H = 0.8f;
    for (Value f : {st::Gaussian_Profile_Value, st::Lorentzian_Profile_Value}) {
        const float top = f(0.0f, &H);
        EXPECT_NEAR(f(H / 2, &H) / top, 0.5, 1e-6);
        EXPECT_NEAR(f(-H / 2, &H) / top, 0.5, 1e-6);
    }
    const float pv[2] = {H, 0.4f};
    EXPECT_NEAR(st::PV_Profile_Value(H / 2, pv) / st::PV_Profile_Value(0, pv), 0.5, 1e-6);
    const float spv[4] = {0.4f, 0.9f, 0.3f, 0.6f};
    EXPECT_NEAR(st::Split_PV_Profile_Value(-0.2f, spv) / st::Split_PV_Profile_Value(0, spv), 0.5, 1e-6);
    EXPECT_NEAR(st::Split_PV_Profile_Value(0.45f, spv) / st::Split_PV_Profile_Value(0, spv), 0.5, 1e-6);
    EXPECT_FLOAT_EQ(st::PV_Profile_Value(0, pv), 0.6f * 0.93943727f / H + 0.4f * 0.63661975f / H);
    // The hat holds 1/H at its ends; the exponentials are 0 below 0, the back-to-back continuous.
    EXPECT_FLOAT_EQ(st::Hat_Profile_Value(0.4f, &H), 1.25f);
    EXPECT_FLOAT_EQ(st::Hat_Profile_Value(-0.4f, &H), 1.25f);
    EXPECT_EQ(st::Hat_Profile_Value(0.41f, &H), 0.0f);
    const float ic[3] = {3.0f, 1.2f, 0.4f}, ex = 1.7f, b2b[2] = {2.0f, 3.0f};
    EXPECT_EQ(st::Exponential_Profile_Value(-1e-6f, &ex), 0.0f);
    EXPECT_EQ(st::Ikeda_Carpenter_Profile_Value(-0.5f, ic), 0.0f);
    EXPECT_FLOAT_EQ(st::Back_To_Back_Profile_Value(0.0f, b2b), 0.6f);
    EXPECT_NEAR(st::Back_To_Back_Profile_Value(-1e-6f, b2b), 0.6f, 1e-5);
    // With no Lorentzian width the TCH member is the Gaussian, eta 1e-6.
    const float g_only[2] = {0.7f, 0.0f};
    EXPECT_NEAR(st::TCH_PV_Profile_Value(0.2f, g_only), st::Gaussian_Profile_Value(0.2f, &g_only[0]), 1e-6);
    // A negative width sum keeps its size: H is the fifth root of |S|.
    const float negative[2] = {-1.0f, 0.1f};
    EXPECT_TRUE(std::isfinite(st::TCH_PV_Profile_Value(0.2f, negative)));
}

TEST(StackingPeakProfiles, DerivativesAgreeWithCentralDifferences)
{
    const std::map<std::string, std::vector<float>> pars = {
        {"back_to_back", {2.0f, 3.0f}}, {"exponential", {1.7f}}, {"gaussian", {0.8f}}, {"hat", {0.6f}},
        {"ikeda_carpenter", {3.0f, 1.2f, 0.4f}}, {"lorentzian", {0.5f}}, {"pv", {0.7f, 0.35f}},
        {"split_pv", {0.4f, 0.9f, 0.2f, 0.7f}}, {"tch_pv", {0.5f, 0.3f}}};
    for (const auto& entry : pars) {
        // Named, not a structured binding: clang 14 (CI's sanitizer build) captures no binding.
        const std::string& name = entry.first;
        const std::vector<float>& par = entry.second;
        const Shape& s = Shapes().at(name);
        for (float x : {-0.37f, -0.11f, 0.13f, 0.29f, 0.71f}) {
            // Strided: parameters every second float, derivatives every third.
            std::vector<float> strided(2 * par.size());
            for (std::size_t i = 0; i < par.size(); ++i) strided[2 * i] = par[i];
            std::vector<float> d(3 * (par.size() + 1), -99.0f);
            float v = 0.0f, v_only = 0.0f;
            s.der(x, {strided.data(), 2}, v, {d.data(), 3});
            s.der(x, par.data(), v_only, {});
            EXPECT_FLOAT_EQ(v, s.value(x, par.data())) << name;
            EXPECT_FLOAT_EQ(v_only, v) << name;
            for (int i = 0; i <= s.n_par; ++i) {
                const auto at = [&](double e) {
                    std::vector<float> p = par;
                    float xx = x;
                    if (i == 0) xx = static_cast<float>(x + e);
                    else p[i - 1] = static_cast<float>(p[i - 1] + e);
                    return static_cast<double>(s.value(xx, p.data()));
                };
                const double e = 1e-3;
                const double num = (at(e) - at(-e)) / (2 * e);
                EXPECT_NEAR(d[3 * i], num, 1e-3 * std::max(1.0, std::fabs(num))) << name << " x " << x << " par " << i;
            }
        }
    }
}

TEST(StackingPeakProfiles, TchAgainstVoigtAndTheSharedWidths)
{
    int n = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("profile_areas.txt")) {
        std::istringstream in(line);
        std::string tag;
        in >> tag;
        if (tag != "tch") continue;
        float p[2];
        double x, voigt;
        in >> p[0] >> p[1] >> x >> voigt;
        const float v = st::TCH_PV_Profile_Value(static_cast<float>(x), p);
        const float top = st::TCH_PV_Profile_Value(0.0f, p);
        EXPECT_NEAR(v, voigt, 0.01 * top) << p[0] << " " << p[1] << " " << x;
        // One code: the pseudo-Voigt of the engine's width and mixing.
        float H, eta;
        halvane::profiles::TCH_FWHM_Eta(p[0], p[1], H, eta);
        const float he[2] = {H, eta};
        EXPECT_EQ(v, st::PV_Profile_Value(static_cast<float>(x), he));
        ++n;
    }
    EXPECT_EQ(n, 12);
}

}  // namespace
