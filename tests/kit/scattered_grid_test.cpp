// The gridding of scattered points: a plane is reproduced inside the triangles, the nearest point
// serves outside them within half the search steps, the missing value beyond, odd input as a
// table; a smooth function against scipy's griddata (linear, a committed fixture) within 2 % RMS
// of its range; and the contour lines drawn from the grid on the level lines of the function.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "kit/presentation.h"
#include "kit/script.h"
#include "kit_session.h"

namespace {

using namespace kit;

constexpr float Missing = -100000.0f;

std::vector<float> Grid(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& v,
                        float sx, float sy, const std::vector<float>& gx, const std::vector<float>& gy)
{
    std::vector<float> z(gx.size() * gy.size(), 0.0f);
    IPgGridScattered(x, y, v, sx, sy, Missing, gx, gy, z);
    return z;
}

TEST(Scattered_Grid, CasesAsATable)
{
    Clear_Error();
    // Four corners of a square and its centre, of the plane 1 + 2x - 3y.
    const std::vector<float> x = {0, 1, 0, 1, 0.5f}, y = {0, 0, 1, 1, 0.5f};
    std::vector<float> v;
    for (std::size_t i = 0; i < x.size(); ++i) v.push_back(1 + 2 * x[i] - 3 * y[i]);
    struct Case {
        const char* what;
        std::vector<float> px, py, pv;
        float sx, sy, gx, gy, expected;
    };
    const Case cases[] = {
        {"inside: the plane", x, y, v, 0.2f, 0.2f, 0.3f, 0.7f, 1 + 0.6f - 2.1f},
        {"on a corner", x, y, v, 0.2f, 0.2f, 1.0f, 1.0f, 0.0f},
        {"outside, near a point", x, y, v, 0.4f, 0.4f, 1.15f, 1.1f, 0.0f},
        {"outside, beyond half a step in x", x, y, v, 0.2f, 2.0f, 1.15f, 1.0f, Missing},
        {"two points: the nearest alone", {0, 1}, {0, 0}, {5, 7}, 1.0f, 1.0f, 0.9f, 0.1f, 7.0f},
        {"collinear points: no triangle", {0, 1, 2}, {0, 1, 2}, {1, 2, 3}, 0.1f, 0.1f, 1.0f, 0.0f, Missing},
        {"a point again counts for nothing", {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 1, 2, 99}, 0.1f, 0.1f, 0.0f, 0.0f, 0.0f},
        {"a non-finite point is left out", {0, 1, 0, NAN}, {0, 0, 1, 0}, {0, 1, 2, 3}, 0.1f, 0.1f, 0.25f, 0.25f, 0.75f},
        {"no points", {}, {}, {}, 1.0f, 1.0f, 0.0f, 0.0f, Missing},
    };
    for (const Case& c : cases) {
        const std::vector<float> z = Grid(c.px, c.py, c.pv, c.sx, c.sy, {c.gx}, {c.gy});
        EXPECT_NEAR(z[0], c.expected, 1e-5) << c.what;
        EXPECT_EQ(Info_Error(), Err_None) << c.what;
    }
    // A regular grid, its points cocircular in fours: every node inside takes the plane.
    std::vector<float> rx, ry, rv, g;
    for (int i = 0; i <= 6; ++i)
        for (int j = 0; j <= 6; ++j) {
            rx.push_back(0.5f * static_cast<float>(i)), ry.push_back(0.5f * static_cast<float>(j));
            rv.push_back(1 + 2 * rx.back() - 3 * ry.back());
        }
    for (int k = 0; k <= 30; ++k) g.push_back(0.1f * static_cast<float>(k));
    const std::vector<float> rz = Grid(rx, ry, rv, 0.01f, 0.01f, g, g);
    for (std::size_t j = 0; j < g.size(); ++j)
        for (std::size_t i = 0; i < g.size(); ++i)
            EXPECT_NEAR(rz[j * g.size() + i], 1 + 2 * g[i] - 3 * g[j], 1e-4) << g[i] << " " << g[j];
    // Unequal lengths, a short grid, a negative step: refused, the grid untouched.
    std::vector<float> z(4, 3.0f);
    const std::vector<float> two = {0, 1}, three = {0, 1, 2};
    IPgGridScattered(x, two, v, 1, 1, Missing, two, two, z);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    IPgGridScattered(x, y, v, 1, 1, Missing, three, two, z);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    IPgGridScattered(x, y, v, -1, 1, Missing, two, two, z);
    EXPECT_EQ(Info_Error(), Err_Bad_Argument);
    Clear_Error();
    EXPECT_EQ(z, std::vector<float>(4, 3.0f));
}

struct Fixture_Grid {
    std::vector<float> x, y, v, gx, gy;
    std::vector<double> z;  // NAN outside scipy's hull
};

Fixture_Grid Read_Fixture()
{
    Fixture_Grid f;
    std::ifstream in(std::string(KIT_FIXTURES) + "/scattered_grid.txt");
    std::string line, word;
    std::getline(in, line);
    int n = 0, nx = 0, ny = 0;
    in >> word >> n;
    for (int i = 0; i < n; ++i) {
        float a = 0, b = 0, c = 0;
        in >> a >> b >> c;
        f.x.push_back(a), f.y.push_back(b), f.v.push_back(c);
    }
    in >> word >> nx >> ny;
    f.gx.resize(static_cast<std::size_t>(nx));
    f.gy.resize(static_cast<std::size_t>(ny));
    for (float& g : f.gx) in >> g;
    for (float& g : f.gy) in >> g;
    for (int k = 0; k < nx * ny; ++k) {
        in >> word;
        f.z.push_back(word == "nan" ? NAN : std::stod(word));
    }
    return f;
}

TEST(Scattered_Grid, SmoothFunctionAsScipyGridsIt)
{
    const Fixture_Grid f = Read_Fixture();
    ASSERT_EQ(f.x.size(), 150u);
    ASSERT_EQ(f.z.size(), 625u);
    const std::vector<float> z = Grid(f.x, f.y, f.v, 0.05f, 0.05f, f.gx, f.gy);
    double sum = 0, low = 1e30, high = -1e30;
    int n = 0;
    for (std::size_t k = 0; k < z.size(); ++k) {
        if (std::isnan(f.z[k])) continue;
        ASSERT_NE(z[k], Missing) << "inside the hull " << k;
        sum += (z[k] - f.z[k]) * (z[k] - f.z[k]);
        low = std::min(low, f.z[k]), high = std::max(high, f.z[k]);
        ++n;
    }
    ASSERT_GT(n, 500);
    EXPECT_LT(std::sqrt(sum / n), 0.02 * (high - low));
}

TEST(Scattered_Grid, ContourLinesLieOnTheLevelLines)
{
    kit_tests::Start_Kit();
    kit_tests::Open_Drawing_Window(400, 400);
    // A cone about the origin, r = sqrt(x^2 + y^2): linear between points along rays, so its
    // gridded level lines are near circles of radius L.
    std::vector<float> x, y, v;
    for (int i = 0; i <= 24; ++i)
        for (int j = 0; j <= 24; ++j) {
            const float px = -1.2f + 0.1f * static_cast<float>(i), py = -1.2f + 0.1f * static_cast<float>(j);
            x.push_back(px + 0.013f * static_cast<float>((i * 7 + j * 3) % 5 - 2));
            y.push_back(py + 0.011f * static_cast<float>((i * 3 + j * 5) % 5 - 2));
            v.push_back(std::hypot(x.back(), y.back()));
        }
    std::vector<float> gx, gy;
    for (int i = 0; i < 50; ++i) gx.push_back(-1.0f + 2.0f * static_cast<float>(i) / 49), gy.push_back(gx.back());
    std::vector<float> z(2500);
    IPgGridScattered(x, y, v, 0.1f, 0.1f, Missing, gx, gy, z);
    IGrAreaClear();
    IGrUnits(-1, -1, 1, 1);
    const std::vector<float> levels = {0.3f, 0.6f, 0.9f};
    const std::vector<int> colours = {0xff0000, 0x00ff00, 0x0000ff};
    IGrContourLines({gx, gy, z}, levels, colours);
    int points = 0;
    for (const auto& op : model::S().window_surfaces[0].ops) {
        if (op.kind != model::Draw_Op::Kind::Polyline) continue;
        const std::size_t k = static_cast<std::size_t>(std::find(colours.begin(), colours.end(), op.colour) - colours.begin());
        ASSERT_LT(k, levels.size());
        for (const auto& p : op.points) {
            EXPECT_NEAR(std::hypot(p.x, p.y), levels[k], 0.03) << p.x << " " << p.y;
            ++points;
        }
    }
    EXPECT_GT(points, 100);
    script::Reset();
}

}  // namespace
