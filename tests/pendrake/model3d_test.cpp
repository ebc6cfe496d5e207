// The 3D model of the loaded patterns: its surface, rulers, labels and titles in the kit's 3D
// model, the low-pass filter against a scipy reference, and the eye and light from their angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "pendrake_session.h"
#include "kit/w3d.h"
#include "plotter/core/axis_titles.h"
#include "plotter/model3d/model3d.h"
#include "plotter/plot/multi_graphs.h"

namespace {

using namespace pendrake_test;

// nx points from x = 10 by 0.8; pattern values 100, 150, ...; intensities z(i, j) = i + 10 j.
void Grid(int nx, int ny, int loaded) {
    pd::Graph_Grid_Type& g = pd::Graph_Grid();
    g = pd::Graph_Grid_Type{};
    for (int i = 0; i < nx; ++i) g.grid_x.push_back(10 + 0.8f * static_cast<float>(i));
    for (int j = 0; j < ny; ++j) g.grid_y.push_back(100 + 50 * static_cast<float>(j));
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) g.grid_z.push_back(static_cast<float>(i + 10 * j));
    g.grid_ylabel = "Pattern";
    pd::Loaded().nperfiles = loaded;
    pd::Plot_State().Plot_X_Title = "2Theta (degrees)";
    pd::Model3D_State() = pd::Model3D_State_Type{};
}

struct Model_Session {
    Session session;
};

std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const kit::W3d_Text& t : kit::W3d_Current().texts) out.push_back(t.text);
    return out;
}

TEST(Model3D, TheSmallestGridGivesItsSurfaceLabelsAndTitles) {
    Model_Session s;
    struct Case {
        int ny, loaded;
        std::vector<std::string> depth;  // from the first pattern to the last
    };
    // The rulers' numbers are round, 1, 2 or 5 times a power of ten apart (about five a ruler):
    // 2theta 10 to 17.2 by 2, pattern values 100 to 250 by 20 and 100 to 350 by 50.
    const std::vector<Case> cases = {
        {4, 4, {"100", "120", "140", "160", "180", "200", "220", "240"}},
        {6, 6, {"100", "150", "200", "250", "300", "350"}},
    };
    for (const Case& c : cases) {
        Grid(10, c.ny, c.loaded);
        pd::Model3D_Build();
        EXPECT_EQ(kit::W3d_Vertex_Count(), 10 * c.ny);
        EXPECT_EQ(kit::W3d_Facet_Count(), 9 * (c.ny - 1));
        const kit::W3d_Model& m = kit::W3d_Current();
        EXPECT_EQ(m.facets.front().vertices, (std::vector<int>{1, 2, 12, 11, 1}));
        EXPECT_EQ(m.facets[9].vertices, (std::vector<int>{11, 12, 22, 21, 11}));  // row by row, x fastest
        EXPECT_EQ(m.max_vertices, 30 * c.ny);
        EXPECT_EQ(m.max_facets, 90 * c.ny);
        std::vector<std::string> want = {"10", "12", "14", "16", "2Theta (degrees)"};
        want.insert(want.end(), c.depth.begin(), c.depth.end());
        want.push_back("Pattern");
        EXPECT_EQ(Texts(), want) << c.ny;
        EXPECT_EQ(m.material_rgb, (std::vector<int>{160 + 256 * 50 + 65536 * 192, 30 + 256 * 212 + 65536 * 192, 192,
                                                    256 * 192, 65536 * 192, 0}));
    }
}

struct Point {
    float x, y, z;
    Point operator+(Point o) const { return {x + o.x, y + o.y, z + o.z}; }
};
Point Apply(const kit::W3d_Matrix& m, Point p) {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}
void Near(Point a, Point b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 2e-5) << what;
    EXPECT_NEAR(a.y, b.y, 2e-5) << what;
    EXPECT_NEAR(a.z, b.z, 2e-5) << what;
}

TEST(Model3D, ScaleFactorsStretchTheSurfaceAndMoveRulersLabelsAndTitles) {
    Model_Session s;
    Grid(10, 6, 6);
    pd::Model3D_State().sx = 2, pd::Model3D_State().sy = 1, pd::Model3D_State().sz = 0.5f;
    pd::Model3D_Build();
    const kit::W3d_Model& m = kit::W3d_Current();
    const auto [x0, x1] = std::minmax_element(m.x.begin(), m.x.end());
    const auto [y0, y1] = std::minmax_element(m.y.begin(), m.y.end());
    const auto [z0, z1] = std::minmax_element(m.z.begin(), m.z.end());
    EXPECT_FLOAT_EQ(*x0, -3);
    EXPECT_FLOAT_EQ(*x1, 3);
    EXPECT_FLOAT_EQ(*z0, -0.5f);
    EXPECT_FLOAT_EQ(*z1, 0.5f);
    EXPECT_NEAR(*y0, -0.833333, 1e-5);
    EXPECT_NEAR(*y1, 1.666667, 1e-5);
    ASSERT_EQ(m.solids.size(), 2u);
    // The rod's ends, revolved about the part's y axis: along x in front, along z on the left.
    Near(Apply(m.solids[0].transform, {0, 3, 0}), {3, -0.833333f, 0.55f}, "x ruler, far end");
    Near(Apply(m.solids[0].transform, {0, -3, 0}), {-3, -0.833333f, 0.55f}, "x ruler, near end");
    Near(Apply(m.solids[1].transform, {0, 0.5f, 0}), {-3.3f, -0.833333f, 0.5f}, "depth ruler, last pattern");
    for (const kit::W3d_Solid& r : m.solids) {
        EXPECT_EQ(r.material, 6);
        EXPECT_EQ(r.segments, 8);
    }
    ASSERT_EQ(m.texts.size(), 12u);
    // The labels stand under their rulers, their tops below the base plane, the titles below
    // them: the x ones at the x ruler's depth, the depth ones at the depth ruler's x.
    const float base = -2.5f / 3;
    const auto Top = [&](int k) {
        const kit::W3d_Text& t = m.texts[static_cast<std::size_t>(k)];
        return t.y + t.height;
    };
    // Each number at its value's place: 2theta 12 of 10 to 17.2 along x, pattern value 150 of 100
    // to 350 along the depth.
    ASSERT_EQ(m.texts[1].text, "12");
    ASSERT_EQ(m.texts[6].text, "150");
    Near({m.texts[1].x, 0, m.texts[1].z}, {-3 + 6 * 2 / 7.2f, 0, 0.55f}, "x label of 12");
    Near({m.texts[4].x, 0, m.texts[4].z}, {0, 0, 0.55f}, "x title");
    Near({m.texts[6].x, 0, m.texts[6].z}, {-3.3f, 0, -0.3f}, "depth label of 150");
    Near({m.texts[11].x, 0, m.texts[11].z}, {-3.3f, 0, 0}, "depth title");
    for (int k : {1, 6}) EXPECT_LT(Top(k), base) << k;
    for (int k : {4, 11}) EXPECT_LT(Top(k), m.texts[1].y) << k;
    // Upright, facing the opening eye: the x labels read along +x facing +z, the depth ones along
    // +z facing -x.
    Near(Apply(m.texts[1].transform, {1, 1, 0}), {1, 1, 0}, "x label's glyph axes");
    Near(Apply(m.texts[4].transform, {0, 0, 1}), {0, 0, 1}, "x title's face");
    Near(Apply(m.texts[6].transform, {1, 1, 0}), {0, 1, 1}, "depth label's glyph axes");
    Near(Apply(m.texts[11].transform, {0, 0, 1}), {-1, 0, 0}, "depth title's face");
    EXPECT_EQ(m.texts[1].justification, 1);
    EXPECT_EQ(m.texts[6].justification, 2);
    EXPECT_GT(m.texts[4].height, m.texts[1].height) << "titles stand taller than the numbers";
}

// A model point in window pixels from the top left as the kit's perspective shows it, the eye
// looking at the origin with +y up over the vertical field of view.
struct Pixel {
    float x, y;
};
Pixel Seen(Point p, const float (&eye)[3], float fovy, float width, float height) {
    const auto unit = [](Point v) {
        const float n = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
        return Point{v.x / n, v.y / n, v.z / n};
    };
    const auto dot = [](Point a, Point b) { return a.x * b.x + a.y * b.y + a.z * b.z; };
    const Point f = unit({-eye[0], -eye[1], -eye[2]});
    const Point side = unit({-f.z, 0, f.x});  // f x (0, 1, 0)
    const Point up = {side.y * f.z - side.z * f.y, side.z * f.x - side.x * f.z, side.x * f.y - side.y * f.x};
    const Point d = {p.x - eye[0], p.y - eye[1], p.z - eye[2]};
    const float focal = 1 / std::tan(fovy / 2 * 3.14159265f / 180), depth = dot(d, f);
    return {width * (0.5f + 0.5f * focal * dot(d, side) / (width / height * depth)),
            height * (0.5f - 0.5f * focal * dot(d, up) / depth)};
}

// At the opening view the model fills its window, whatever its scale factors and the window's
// shape, and stays inside it (the sphere about the origin that holds it is fitted, so it stays
// inside as it turns); its numbers stand some 20 pixels high in an 800 x 600 window, and
// those of an axis never run into each other, long time-of-flight values included.
TEST(Model3D, AtTheOpeningViewTheModelFillsItsWindowWithReadableLabels) {
    Model_Session s;
    const struct {
        float sx, sy, sz, width, height, x0, dx;
        float share;  // of the window's width or height at least; a long model held whole as it turns fills less
    } cases[] = {{1, 1, 1, 800, 600, 10, 0.8f, 0.6f},     {1, 1, 1, 1200, 900, 2000, 9000, 0.6f},
                 {5, 1, 0.2f, 800, 600, 10, 0.8f, 0.45f}, {0.2f, 5, 5, 800, 600, 10, 0.8f, 0.45f},
                 {1, 1, 1, 400, 800, 10, 0.8f, 0.6f}};
    for (const auto& c : cases) {
        Grid(10, 6, 6);
        for (float& x : pd::Graph_Grid().grid_x) x = c.x0 + (x - 10) / 0.8f * c.dx;
        pd::Model3D_State_Type& st = pd::Model3D_State();
        st.sx = c.sx, st.sy = c.sy, st.sz = c.sz;
        pd::Model3D_View_From_Angles();
        pd::Model3D_Build();
        const float fovy = pd::Model3D_Field_Of_View(c.width / c.height);
        const kit::W3d_Model& m = kit::W3d_Current();
        const std::string what = std::to_string(c.sx) + " " + std::to_string(c.width) + "x" + std::to_string(c.height);
        float left = c.width, right = 0, top = c.height, bottom = 0;
        const auto Inside = [&](Pixel p, const std::string& part) {
            left = std::min(left, p.x), right = std::max(right, p.x);
            top = std::min(top, p.y), bottom = std::max(bottom, p.y);
            EXPECT_TRUE(p.x > 0.02f * c.width && p.x < 0.98f * c.width && p.y > 0.02f * c.height &&
                        p.y < 0.98f * c.height)
                << what << ": " << part << " at " << p.x << ", " << p.y;
        };
        for (std::size_t k = 0; k < m.x.size(); ++k) {
            const Pixel p = Seen({m.x[k], m.y[k], m.z[k]}, st.eye, fovy, c.width, c.height);
            Inside(p, "vertex");
        }
        for (std::size_t k = 0; k < m.texts.size(); ++k) {
            const kit::W3d_Text& t = m.texts[k];
            const float n = static_cast<float>(std::string(text::Trimmed(t.text)).size());
            if (n == 0) continue;
            const float start = -0.5f * static_cast<float>(t.justification) * t.width * n;
            for (float u : {start, start + t.width * n})
                for (float v : {0.0f, t.height})
                    Inside(Seen(Apply(t.transform, {u, v, 0}) + Point{t.x, t.y, t.z}, st.eye, fovy, c.width, c.height),
                           t.text);
            if (c.width == 800 && c.height == 600 && c.sx == 1) {
                const float tall = Seen({t.x, t.y, t.z}, st.eye, fovy, c.width, c.height).y -
                                   Seen({t.x, t.y + t.height, t.z}, st.eye, fovy, c.width, c.height).y;
                EXPECT_GT(tall, 18.0f) << what << ": " << t.text;
            }
        }
        EXPECT_GT(std::max((right - left) / c.width, (bottom - top) / c.height), c.share)
            << what << ": the model fills";
        // Neighbours along the x ruler: each label narrower than the space between two ticks.
        for (std::size_t k = 0; k + 1 < m.texts.size() && m.texts[k + 1].z == m.texts[k].z && m.texts[k + 1].x > m.texts[k].x; ++k) {
            const kit::W3d_Text& t = m.texts[k];
            const auto n = static_cast<float>(std::string(text::Trimmed(t.text)).size());
            EXPECT_LT(t.width * n, m.texts[k + 1].x - t.x) << what << ": " << t.text;
        }
    }
}

// A rod from end to end with a disc at each end and at each tick inside, its heights rising: the
// ticks of 2 at 0.25, 0.5 and 0.75 of its length, and one at an end that the end's disc stands for.
TEST(Model3D, TheRulerIsARodWithADiscAtEachTick) {
    std::vector<float> radius, height;
    const std::vector<float> ticks = {0, 0.25f, 0.5f, 0.75f};
    pd::Model3D_Ruler_Profile(2, ticks, radius, height);
    const std::vector<float> r = {0, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f,
                                  0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0};
    const std::vector<float> h = {-1,      -1,      -0.995f,  -0.995f,  -0.5025f, -0.5025f, -0.4975f,
                                  -0.4975f, -0.0025f, -0.0025f, 0.0025f, 0.0025f,  0.4975f,  0.4975f,
                                  0.5025f, 0.5025f,  0.995f,   0.995f,   1,        1};
    ASSERT_EQ(radius.size(), 20u);
    ASSERT_EQ(height.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        EXPECT_FLOAT_EQ(radius[k], r[k]) << k + 1;
        EXPECT_FLOAT_EQ(height[k], h[k]) << k + 1;
    }
}

// Round ticks over an axis's values: a time-of-flight range, an irregular temperature series
// (a tick between two patterns at its value's place) and a few pattern numbers (whole).
TEST(Model3D, AxisTicksAreRoundAndStandAtTheirValues) {
    const std::vector<float> tof = {2000, 11000, 20000, 29000, 38000, 47000, 56000, 65000, 74000, 83000};
    const pd::Model3D_Ticks t = pd::Model3D_Axis_Ticks(tof, false);
    EXPECT_EQ(t.texts, (std::vector<std::string>{"20000", "40000", "60000", "80000"}));
    ASSERT_EQ(t.places.size(), 4u);
    EXPECT_NEAR(t.places[0], 18000.0f / 81000, 1e-6f);
    EXPECT_NEAR(t.spacing, 20000.0f / 81000, 1e-6f);
    const std::vector<float> temperatures = {10, 20, 40, 80, 160};
    const pd::Model3D_Ticks k = pd::Model3D_Axis_Ticks(temperatures, false);
    EXPECT_EQ(k.texts, (std::vector<std::string>{"20", "40", "60", "80", "100", "120", "140", "160"}));
    EXPECT_NEAR(k.places[2], (2 + 0.5f) / 4, 1e-6f);  // 60, halfway from 40 to 80
    const std::vector<float> patterns = {1, 2, 3};
    EXPECT_EQ(pd::Model3D_Axis_Ticks(patterns, true).texts, (std::vector<std::string>{"1", "2", "3"}));
}

TEST(Model3D, EqualIntensitiesLieOnTheBasePlane) {
    Model_Session s;
    Grid(10, 4, 4);
    std::fill(pd::Graph_Grid().grid_z.begin(), pd::Graph_Grid().grid_z.end(), 7.0f);
    pd::Model3D_Build();
    for (float y : kit::W3d_Current().y) EXPECT_FLOAT_EQ(y, -2.5f / 3);
}

TEST(Model3D, EyeAndLightAtTheOpeningAngles) {
    pd::Model3D_State() = pd::Model3D_State_Type{};
    pd::Model3D_View_From_Angles();
    pd::Model3D_Light_From_Angles();
    const pd::Model3D_State_Type& m = pd::Model3D_State();
    EXPECT_NEAR(m.eye[0], -13.066, 1e-3);
    EXPECT_NEAR(m.eye[1], 7.654, 1e-3);
    EXPECT_NEAR(m.eye[2], 13.066, 1e-3);
    EXPECT_NEAR(m.light[0], 0, 1e-6);
    EXPECT_NEAR(m.light[1], 8.485, 1e-3);
    EXPECT_NEAR(m.light[2], 8.485, 1e-3);
}

// The committed reference: the grid, once and twice smoothed (scripts/make_model3d_lowpass_fixture.py).
TEST(Model3D, TheLowPassFilterMatchesTheReferenceOnceAndTwice) {
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/model3d/lowpass.txt");
    std::string comment;
    std::getline(in, comment);
    int nx = 0, ny = 0;
    ASSERT_TRUE(in >> nx >> ny);
    std::vector<std::vector<float>> grids(3, std::vector<float>(static_cast<std::size_t>(nx * ny)));
    for (auto& g : grids)
        for (float& v : g) ASSERT_TRUE(in >> v);
    pd::Graph_Grid_Type& g = pd::Graph_Grid();
    g.grid_x.assign(static_cast<std::size_t>(nx), 0.0f);
    g.grid_y.assign(static_cast<std::size_t>(ny), 0.0f);
    g.grid_z = grids[0];
    for (int pass = 1; pass <= 2; ++pass) {
        pd::Model3D_LowPass();
        for (std::size_t k = 0; k < g.grid_z.size(); ++k)
            EXPECT_NEAR(g.grid_z[k], grids[static_cast<std::size_t>(pass)][k], 2e-4 * std::abs(grids[0][k]) + 1e-4)
                << "pass " << pass << " element " << k;
    }
}

}  // namespace
