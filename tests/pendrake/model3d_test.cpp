// The 3D model of the loaded patterns: its surface, rulers, labels and titles in the kit's 3D
// model, the low-pass filter against a scipy reference, and the eye and light from their angles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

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
        std::vector<std::string> depth;  // from the last pattern to the first
    };
    const std::string blank(20, ' ');
    const std::vector<Case> cases = {
        {4, 4, {"250.0", blank, blank, blank, "100.0"}},
        {6, 6, {"350.0", "250.0", "200.0", "100.0", "100.0"}},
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
        std::vector<std::string> want = {"10.0", "11.8", "13.6", "15.4", "17.2", "2Theta (degrees)"};
        want.insert(want.end(), c.depth.begin(), c.depth.end());
        want.push_back("Pattern");
        EXPECT_EQ(Texts(), want) << c.ny;
        EXPECT_EQ(m.material_rgb, (std::vector<int>{160 + 256 * 50 + 65536 * 192, 30 + 256 * 212 + 65536 * 192, 192,
                                                    256 * 192, 65536 * 192, 0}));
    }
}

struct Point {
    float x, y, z;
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
    Near({m.texts[1].x, m.texts[1].y, m.texts[1].z}, {-1.5f, -0.833333f, 0.625f}, "x label at a quarter");
    Near({m.texts[5].x, m.texts[5].y, m.texts[5].z}, {0, -0.833333f, 0.7f}, "x title");
    Near({m.texts[7].x, m.texts[7].y, m.texts[7].z}, {-3.36f, -0.833333f, 0.25f}, "depth label at a quarter");
    Near({m.texts[11].x, m.texts[11].y, m.texts[11].z}, {-4.2f, -0.833333f, 0}, "depth title");
    // Labels lie in the base plane reading along +x, tops to the surface; the depth title along +z.
    Near(Apply(m.texts[1].transform, {1, 1, 0}), {1, 0, -1}, "x label's glyph axes");
    Near(Apply(m.texts[11].transform, {1, 1, 0}), {1, 0, 1}, "depth title's glyph axes");
    EXPECT_EQ(m.texts[1].justification, 1);
    EXPECT_EQ(m.texts[7].justification, 2);
    EXPECT_FLOAT_EQ(m.texts[5].height, 0.15f);
}

TEST(Model3D, TheRulerIsTheTwentyPointProfile) {
    std::vector<float> radius, height;
    pd::Model3D_Ruler_Profile(2, radius, height);
    const std::vector<float> r = {0, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f,
                                  0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0.005f, 0.005f, 0.025f, 0.025f, 0};
    const std::vector<float> h = {-1,      -1,      -0.995f, -0.995f, -0.5f,  -0.5f,  -0.495f, -0.495f, -0.0025f, -0.0025f,
                                  0.0025f, 0.0025f, 0.5f,    0.5f,    0.495f, 0.495f, 1,       1,       0.995f,   0.995f};
    ASSERT_EQ(radius.size(), 20u);
    for (std::size_t k = 0; k < 20; ++k) {
        EXPECT_FLOAT_EQ(radius[k], r[k]) << k + 1;
        EXPECT_FLOAT_EQ(height[k], h[k]) << k + 1;
    }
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
