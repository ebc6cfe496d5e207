// The scene: the Cartesian frame against cctbx, refused cells, the box, the cell edges and
// the frame's calls, the viewport and the trackball.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "viewer/primitives.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;

// The calls of one frame.
std::vector<std::string> Frame() {
    // The record keeps growing from call to call, so its length beforehand marks where this frame
    // begins. The slice is copied, and later drawing does not alter it.
    const std::size_t before = gl::Recorded().size();
    Render_Scene();
    return {gl::Recorded().begin() + static_cast<std::ptrdiff_t>(before), gl::Recorded().end()};
}

class SceneTest : public ::testing::Test {
protected:
    // Cell, box, flags and settings are shared state, so every test here starts from a fresh
    // viewer.
    void SetUp() override { viewer_tests::Fresh_Viewer(); }
};

TEST_F(SceneTest, ToCartesianMatchesCctbxOnTriclinicCells) {
    int rows = 0;
    for (const std::string& line : viewer_tests::Fixture_Rows("cartesian.txt")) {
        std::istringstream s(line);
        float p[6], m[9];
        for (float& v : p) s >> v;
        for (float& v : m) s >> v;
        // The row gives three lengths, then three angles in degrees, then the nine matrix elements
        // row by row.
        Set_Scene_Cell({p[0], p[1], p[2]}, {p[3], p[4], p[5]});
        ASSERT_TRUE(Scene().Cell);
        // Column c of the matrix is the c-th cell axis, so its tolerance grows with that axis: a
        // length of 10 allows 2e-4.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(Scene().Cell->Frac_To_Cart[r][c], m[r * 3 + c], 2e-5f * p[c]) << line;
        // Three different fractions, so that exchanged axes or a transposed matrix change the
        // result.
        const auto x = To_Cartesian({0.1f, 0.2f, 0.3f});
        for (int r = 0; r < 3; ++r)
            EXPECT_NEAR(x[r], m[r * 3] * 0.1f + m[r * 3 + 1] * 0.2f + m[r * 3 + 2] * 0.3f, 1e-4f) << line;
        ++rows;
    }
    // An exact count, since an empty or shortened fixture would otherwise pass without checking
    // anything.
    EXPECT_EQ(rows, 10);
}

TEST_F(SceneTest, CubicCellFrameEdgesAndAxes) {
    EXPECT_EQ(To_Cartesian({0.5f, 0.25f, 1.0f}), (halvane::math3d::Vec3_SP{0.5f, 0.25f, 1.0f}));  // no cell yet
    Set_Scene_Cell({10, 10, 10}, {90, 90, 90});
    const auto& c = *Scene().Cell;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(c.Frac_To_Cart[r][k], r == k ? 10.0f : 0.0f, 1e-5f);
            EXPECT_NEAR(c.Unit_Axes[r][k], r == k ? 1.0f : 0.0f, 1e-6f);
        }
    EXPECT_TRUE(Scene().Cell_Changed);
    // 13 is the edge of 10 times 1.3, the width of the default box from -0.15 to 1.15.
    EXPECT_NEAR(Scene().Scene_Extent, 13.0, 1e-5);
    // The 12 edges in their order: P0-P1, P0-P2, P0-P3, P1-P4, ... P6-P7.
    const auto& r = gl::Recorded_List(c.Cell_List.Held());
    // One begin, two vertices for each of 12 edges and one end make 26. Asserted, because fixed
    // indexes up to 25 follow.
    ASSERT_EQ(r.size(), 26u);
    EXPECT_EQ(r[0], "begin 1");
    EXPECT_EQ(r[1], "vertex 0 0 0");
    EXPECT_EQ(r[2], "vertex 10 0 0");
    // Counting edges from 0, edge n has its vertices at 1 + 2n and 2 + 2n, so entries 7 and 8 are
    // the fourth edge, P1-P4.
    EXPECT_EQ(r[7], "vertex 10 0 0");
    EXPECT_EQ(r[8], "vertex 10 10 0");
    EXPECT_EQ(r[24], "vertex 10 10 10");
    EXPECT_EQ(r[25], "end");
}

// The letters stand at the arrows' tips, 2 from the axes origin, unlit in their axes' colours,
// upright (no turn of their own along their axes) and a fixed part of the cell, which the
// picture fits, so that they read alike whatever the cell.
TEST_F(SceneTest, AxisLettersStandUprightAtOneSizeInTheirColours) {
    // Returns the letter's scale divided by the cell edge. That ratio must not depend on the edge
    // if the letter is to look alike in cells of different size.
    const auto letter_scale = [](float edge) {
        Set_Scene_Cell({edge, edge, edge}, {90, 90, 90});
        const auto& a = gl::Recorded_List(Scene().Axes->Axes_List.Held());
        const auto at = std::find_if(a.begin(), a.end(), [](const std::string& l) { return l.rfind("outline text b ", 0) == 0; });
        EXPECT_NE(at, a.end());
        // The expectation above does not stop the lambda, so this keeps at - 4 from running before
        // the start of the list. The 0 returned then fails the check that the scale is positive.
        if (at - a.begin() < 4) return 0.0f;
        // The four calls directly before the letter, in order: position, light, colour, scale. A
        // turn slipped in between would shift them and fail the checks.
        const std::vector<std::string> before(at - 4, at);
        EXPECT_EQ(before[0].substr(0, 10), "translate ");
        // The b letter is at y = 2 and z = 0, so the end of the text is enough to tell its place.
        EXPECT_EQ(before[0].substr(before[0].size() - 4), " 2 0");
        EXPECT_EQ(before[1], "disable 2896");
        EXPECT_EQ(before[2], "colour 0 0.6 0");
        EXPECT_EQ(before[3].substr(0, 6), "scale ");
        return std::stof(before[3].substr(6)) / edge;
    };
    const float small = letter_scale(10.0f);
    EXPECT_GT(small, 0.0f);
    // With an edge of 30 instead of 10 the scale itself must be three times as large.
    EXPECT_NEAR(letter_scale(30.0f), small, 1e-6f);
}

TEST_F(SceneTest, StartSelectsTheBackBuffersAndTheExtrudedFont) {
    const std::size_t before = gl::Recorded().size();
    Init_Scene();
    const std::vector<std::string> calls(gl::Recorded().begin() + static_cast<std::ptrdiff_t>(before), gl::Recorded().end());
    // The checks below index the first four calls and the last one. What lies between them is left
    // open.
    ASSERT_GE(calls.size(), 5u);
    EXPECT_EQ(calls[0], "read buffer 1029");
    EXPECT_EQ(calls[1], "draw buffer 1029");
    EXPECT_EQ(calls[2], "enable 2896");
    EXPECT_EQ(calls[3], "enable 16384");
    EXPECT_EQ(calls.back(), "text font 102 0.1");
    Set_Scene_Cell({10, 10, 10}, {90, 90, 90});
    const auto& a = gl::Recorded_List(Scene().Axes->Axes_List.Held());
    // The depth here is the 0.1 of the font call, which shows that the font chosen at the start
    // reaches the letters drawn later.
    EXPECT_EQ(std::count(a.begin(), a.end(), "outline text b depth 0.1"), 1);
}

TEST_F(SceneTest, CellsThatCannotExistAreRefused) {
    Set_Scene_Cell({5, 6, 7}, {90, 100, 90});
    // A copy, not a reference: it has to keep the matrix of the accepted cell for comparison after
    // the refused ones.
    const auto before = Scene().Cell->Frac_To_Cart;
    // The accepted cell has raised the flag, so it is lowered here to show that a refused cell
    // leaves it alone.
    Scene().Cell_Changed = false;
    // A zero angle, a flat 180 and a negative one, and 60, 60, 150: each is a possible angle, but
    // 60 + 60 is less than 150, so three axes cannot enclose a volume with them.
    for (const auto& angles : {halvane::math3d::Vec3_SP{90, 90, 0}, {60, 60, 150}, {90, 90, 180}, {-90, 90, 90}}) {
        Set_Scene_Cell({5, 6, 7}, angles);
        EXPECT_EQ(Scene().Cell->Frac_To_Cart, before);
        EXPECT_FALSE(Scene().Cell_Changed);
    }
    Set_Scene_Cell({0, 6, 7}, {90, 90, 90});
    EXPECT_EQ(Scene().Cell->Frac_To_Cart, before);
}

TEST_F(SceneTest, BoxLimitsAreInclusiveAndCellsAreCountedByTruncation) {
    EXPECT_TRUE(Is_Inside_Box({-0.15f, 1.15f, 0.5f}));
    EXPECT_FALSE(Is_Inside_Box({-0.16f, 0.5f, 0.5f}));
    EXPECT_FALSE(Scene().Box_Changed);  // the default box raises no flag
    Set_Scene_Cell({4, 4, 4}, {90, 90, 90});
    struct Case {
        float lo, hi;
        bool multiple;
        int cells;
    };
    // Both limits are cut towards zero. From -1.2 to 2.3 gives -1 to 2, which is 3 cells along an
    // axis and 27 in all; rounding down would start at -2 and give 64. From -0.15 to 1.15 gives 0
    // to 1, one cell.
    for (const Case& k : {Case{-0.15f, 1.15f, false, 1}, Case{-0.15f, 1.15f, true, 1}, Case{-1.2f, 2.3f, true, 27}}) {
        Set_Box_Limits(k.lo, k.hi, k.lo, k.hi, k.lo, k.hi);
        Scene().Cell->Multiple_Cells = k.multiple;
        Scene().Window_Width = Scene().Window_Height = 100;
        const auto r = Frame();
        EXPECT_EQ(std::count(r.begin(), r.end(), "call list " + std::to_string(Scene().Cell->Cell_List.Held())), k.cells);
        // Drawing a frame uses up the change flags, including the one the new cell raised before
        // the loop.
        EXPECT_FALSE(Scene().Box_Changed || Scene().Cell_Changed || Scene().Group_Changed);
    }
}

TEST_F(SceneTest, AFrameIsASquareViewportOrthoLampAndTurnAboutTheCentre) {
    Set_Scene_Cell({10, 10, 10}, {90, 90, 90});
    Scene().Window_Width = 800;
    Scene().Window_Height = 600;
    Scene().Viewport_Origin = {5, 7};
    auto r = Frame();
    ASSERT_GE(r.size(), 14u);
    EXPECT_EQ(r[0], "clear colour 0.9 0.9 0.9 1");
    // The square takes the longer side, 800, and is centred on the window: y is 7 + (600 - 800) /
    // 2 = -93, while x keeps the origin's 5.
    EXPECT_EQ(r[3], "viewport 5 -93 800 800");
    // The extent of 13 reaches both ways from the centre, and the depth range is ten times as
    // large.
    EXPECT_EQ(r[4], "ortho -13 13 -13 13 -130 130");
    EXPECT_EQ(r[5], "clear");
    EXPECT_EQ(r[6], "light 16384 4608 0.05 0.05 0.05 1");
    EXPECT_EQ(r[8], "light 16384 4611 0 0 50 0");
    EXPECT_EQ(r[9], "translate -5 -5 -5");
    EXPECT_EQ(r[10], "push matrix");
    // Inside the pushed matrix the scene is moved so that the cell centre (5, 5, 5) is the pivot,
    // turned, and moved back.
    EXPECT_EQ(r[11], "translate 5 5 5");
    EXPECT_EQ(r[12], "mult matrix 1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1");
    EXPECT_EQ(r[13], "translate -5 -5 -5");
    // List numbers are given out at run time, so the expected text is built from the one the cell
    // holds.
    const std::string cell = "call list " + std::to_string(Scene().Cell->Cell_List.Held());
    EXPECT_EQ(std::count(r.begin(), r.end(), cell), 1);
    // The same cell stays set, so the missing call comes from molecule mode alone.
    Settings().Molecule_Mode = true;
    r = Frame();
    EXPECT_EQ(std::count(r.begin(), r.end(), cell), 0);
}

TEST_F(SceneTest, TrackballPointsRotationsAndPan) {
    EXPECT_EQ(Trackball_Point(50, 40, 100, 80), (halvane::math3d::Vec3_SP{0, 0, 1}));
    // Window y runs downwards, so the top left corner is (-1, 1). It lies outside the unit circle
    // and is brought back to the rim, where z is 0.
    const auto rim = Trackball_Point(0, 0, 100, 80);
    EXPECT_NEAR(rim[0], -std::sqrt(0.5f), 1e-6f);
    EXPECT_NEAR(rim[1], std::sqrt(0.5f), 1e-6f);
    EXPECT_EQ(rim[2], 0.0f);
    // A point outside the window is first held to its edge: (-5, 200) becomes (0, 80), the bottom
    // left corner.
    EXPECT_EQ(Trackball_Point(-5, 200, 100, 80), (halvane::math3d::Vec3_SP{-std::sqrt(0.5f), -std::sqrt(0.5f), 0}));
    const std::array<float, 4> identity{1, 0, 0, 0};
    EXPECT_EQ(Trackball_Rotation({0, 0, 1}, {0, 0, 1}), identity);
    // Opposite rim points: no axis, no turn (and no NaN).
    EXPECT_EQ(Trackball_Rotation({1, 0, 0}, {-1, 0, 0}), identity);
    // A quarter of the way round: t = |p - q| = sqrt 2, 112.5 degrees per unit about z.
    const auto q = Trackball_Rotation({1, 0, 0}, {0, 1, 0});
    // The turn is 1.41421 x 112.5 = 159.1 degrees, and the factor is pi / 360, which halves it and
    // changes it to radians: about 1.388.
    const float half = std::sqrt(2.0f) * 112.5f * 0.008726646f;
    EXPECT_NEAR(q[0], std::cos(half), 1e-6f);
    EXPECT_NEAR(q[3], std::sin(half), 1e-6f);
    Pan_View(10, 10, 15, 4);
    // From (10, 10) to (15, 4) is 5 to the right and 6 up. The vertical sign changes because the
    // viewport's y counts from the bottom.
    EXPECT_EQ(Scene().Viewport_Origin, (std::array<int, 2>{5, 6}));
}

}  // namespace
