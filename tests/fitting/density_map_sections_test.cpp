// Interpolation, resampling and sections against scipy's periodic linear interpolation, and
// contour end points against scikit-image's contour vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "density_map_fixture.h"
#include "halvane/fitting/maps/density_maps.h"

namespace {

using namespace halvane::maps;
using halvane::arrays::Array;
using halvane::arrays::Bounds;

// Corner values come with the last fraction running fastest, and these checks pin that order: the
// bilinear form gives its third value, 3, at (1, 0) and its second, 2, at (0, 1). Fractions are
// not clamped: 2 between a face of zeros and a face of ones gives 0 + 2 * (1 - 0) = 2.
TEST(MapInterpolation, CornersAndMeans)
{
    EXPECT_EQ(Linear_Interpolation(0.25f, 2, 6), 3);
    EXPECT_EQ(Bilinear_Interpolation(0, 0, 1, 2, 3, 4), 1);
    EXPECT_EQ(Bilinear_Interpolation(1, 0, 1, 2, 3, 4), 3);
    EXPECT_EQ(Bilinear_Interpolation(0, 1, 1, 2, 3, 4), 2);
    EXPECT_EQ(Bilinear_Interpolation(0.5f, 0.5f, 1, 2, 3, 4), 2.5f);
    EXPECT_EQ(Trilinear_Interpolation(0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8), 1);
    EXPECT_EQ(Trilinear_Interpolation(1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8), 8);
    EXPECT_EQ(Trilinear_Interpolation(0, 0, 1, 1, 2, 3, 4, 5, 6, 7, 8), 2);
    EXPECT_EQ(Trilinear_Interpolation(2, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1), 2) << "extrapolates";
    const float h[3] = {-1, 3, 0};
    const float x[3] = {0, 4, 0};
    // The root of the straight line through points 0 and 1: (3 * 0 + 1 * 4) / (3 + 1) = 1.
    EXPECT_EQ(Zero_Crossing(0, 1, h, x), 1);
}

TEST(MapResampling, BoxesInsideAndBeyondTheCellAgreeWithScipy)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    ASSERT_TRUE(f.next("interp", w));
    const Map rho = f.map();
    const std::array<int, 3> ng{8, 6, 5};
    int boxes = 0;
    while (f.next("box", w)) {
        std::array<float, 6> box{};
        for (std::size_t c = 0; c < 6; ++c) box[c] = std::stof(w[c + 1]);
        // The reference values follow their header in the fixture, so they must be read before the
        // next header is sought.
        const Map ref = f.map();
        // One point more than ng along each axis (8, 6, 5), so that both ends of the box are
        // sampled.
        Map out(9, 7, 6);
        Resample_Map_In_Box(rho, ng, box, out);
        for (int k = 1; k <= 6; ++k)
            for (int j = 1; j <= 7; ++j)
                for (int i = 1; i <= 9; ++i) ASSERT_NEAR(out(i, j, k), ref(i, j, k), 2e-5) << i << " " << j << " " << k;
        ++boxes;
    }
    // Without this count a fixture with no boxes would skip the loop and pass.
    EXPECT_EQ(boxes, 2);
    // the whole cell: the map closed by its first planes
    Map whole(9, 7, 6);
    Resample_Map_In_Box(rho, ng, {0, 1, 0, 1, 0, 1}, whole);
    // With 9 points over 8 intervals each sample falls on a grid node, hence the exact comparison.
    // Point 9 is at fraction 1, which the period brings back to node 1.
    EXPECT_EQ(whole(9, 2, 3), rho(1, 2, 3));
    EXPECT_EQ(whole(4, 7, 6), rho(4, 1, 1));
    // an output smaller than N + 1 is left alone
    Map small(8, 7, 6);
    // The fill value shows whether anything was written. Only the first extent is short, 8 where 9
    // are needed.
    small.fill(-7);
    Resample_Map_In_Box(rho, ng, {0, 1, 0, 1, 0, 1}, small);
    EXPECT_EQ(small(1, 1, 1), -7);
}

TEST(MapSection, PlanesLayersAndLimitsAgreeWithScipy)
{
    density_map_fixture::Reader f;
    std::vector<std::string> w;
    ASSERT_TRUE(f.next("interp", w));
    const Map rho = f.map();
    const std::array<int, 3> ng{8, 6, 5};
    int cases = 0;
    while (f.next("section", w)) {
        const int plane = std::stoi(w[1]), layer = std::stoi(w[2]);
        const std::array<float, 4> lim{std::stof(w[3]), std::stof(w[4]), std::stof(w[5]), std::stof(w[6])};
        const std::array<int, 2> np{std::stoi(w[7]), std::stoi(w[8])};
        const int p1 = f.read<int>(), p2 = f.read<int>();
        // The array has its own extents, read apart from the point counts np.
        Array<float, 2> sec(p1, p2);
        Get_Map_Section(rho, ng, plane, layer, lim, np, sec);
        for (int j = 1; j <= p2; ++j)
            for (int i = 1; i <= p1; ++i) {
                // The first index runs fastest in the fixture, so the loops must keep this
                // nesting.
                const float ref = f.read<float>();
                EXPECT_NEAR(sec(i, j), ref, 1e-3) << plane << " " << layer << " " << i << " " << j;
            }
        ++cases;
    }
    EXPECT_EQ(cases, 3);
    // plane 1 over the cell: the layer itself, closed by its first row and column
    Array<float, 2> sec(9, 7);
    // The limits are the lower corner and then the upper one, unlike the box above, which pairs
    // lower and upper for each axis. 9 by 7 points give steps of 1/8 and 1/6, so point (3, 4) is
    // node (3, 4) of layer 2.
    Get_Map_Section(rho, ng, 1, 2, {0, 0, 1, 1}, {9, 7}, sec);
    EXPECT_NEAR(sec(3, 4), rho(3, 4, 2), 1e-5);
    EXPECT_EQ(sec(9, 4), sec(1, 4));
    // bad plane, too few points, a section array too small: nothing written
    for (auto [plane, np] : {std::pair{0, std::array<int, 2>{9, 7}}, std::pair{4, std::array<int, 2>{9, 7}},
                             std::pair{1, std::array<int, 2>{1, 7}}, std::pair{1, std::array<int, 2>{10, 7}}}) {
        // Refilled for each case, so that a write in one cannot be mistaken for a write in the
        // next.
        sec.fill(-7);
        Get_Map_Section(rho, ng, plane, 1, {0, 0, 1, 1}, np, sec);
        EXPECT_EQ(sec(1, 1), -7) << plane;
    }
}

// A sampled field with the coordinates of its first and second index; x and y must have the same
// bounds as the matching dimension of grid.
struct Contour {
    Array<float, 2> grid;
    Array<float, 1> x, y;
};

Contour Read_Contour(density_map_fixture::Reader& f)
{
    std::vector<std::string> w;
    // ASSERT_TRUE returns without a value and cannot stand in a function that returns a Contour,
    // so a missing header is reported here and reading goes on.
    EXPECT_TRUE(f.next("contour", w));
    const int n1 = f.read<int>(), n2 = f.read<int>();
    Contour c{Array<float, 2>(Bounds{0, n1 - 1}, Bounds{0, n2 - 1}), Array<float, 1>(Bounds{0, n1 - 1}),
              Array<float, 1>(Bounds{0, n2 - 1})};
    for (auto& v : c.grid) v = f.read<float>();
    // Coordinates equal the zero-based indices, the units in which scikit-image gives its
    // vertices.
    for (int i = 0; i < n1; ++i) c.x(i) = static_cast<float>(i);
    for (int j = 0; j < n2; ++j) c.y(j) = static_cast<float>(j);
    return c;
}

TEST(MapContours, EndPointsOnCellSidesAreScikitImageVertices)
{
    density_map_fixture::Reader f;
    Contour c = Read_Contour(f);
    const int iub = static_cast<int>(c.grid.upper(1)), jub = static_cast<int>(c.grid.upper(2));
    std::vector<std::string> w;
    std::vector<float> levels;
    std::vector<std::set<std::pair<long, long>>> ref;
    // Rounds to a ten-thousandth so that points can be compared as integers in a set: 0.33333
    // becomes 3333 whichever side computed it.
    const auto key = [](float a, float b) { return std::pair{std::lround(a * 1e4), std::lround(b * 1e4)}; };
    while (f.next("level", w)) {
        levels.push_back(std::stof(w[1]));
        ref.emplace_back();
        for (int n = std::stoi(w[2]); n > 0; --n) {
            const float a = f.read<float>(), b = f.read<float>();
            // A set keeps a vertex once, however many segments end on it.
            ref.back().insert(key(a, b));
        }
    }
    // The calls below pass a count of 2 and index two sets, so any other number must stop the test
    // here.
    ASSERT_EQ(levels.size(), 2u);
    Point_List points(3, Max_Points);
    int np = 0;
    Calculate_Contour_Segments(c.grid, 0, iub, 0, jub, c.x, c.y, levels, 2, np, points);
    ASSERT_GT(np, 0);
    std::vector<std::set<std::pair<long, long>>> ours(2);
    for (int p = 1; p <= np; ++p) {
        const float lv = points(3, p);
        // The level number is also used as an index below, after taking off 1, so a wrong value
        // must end the test first.
        ASSERT_TRUE(lv == 1.0f || lv == 2.0f) << "row 3 holds the level number";
        // Marching squares puts its vertices on cell sides, where at least one coordinate is
        // whole. End points inside a cell have no counterpart in the reference and are left out.
        const float x = points(1, p), y = points(2, p);
        // (a side's fixed coordinate comes out of the crossing formula, within rounding)
        if (std::fabs(x - std::round(x)) < 1e-5f || std::fabs(y - std::round(y)) < 1e-5f) ours[static_cast<std::size_t>(lv) - 1].insert(key(x, y));
    }
    EXPECT_EQ(ours[0], ref[0]);
    EXPECT_EQ(ours[1], ref[1]);

    // a full list takes nothing more; a level outside every cell gives nothing
    int full = 499999;
    // The count goes in as well as out: new points are added after those already counted, which is
    // why the other calls start from 0.
    Calculate_Contour_Segments(c.grid, 0, iub, 0, jub, c.x, c.y, levels, 2, full, points);
    EXPECT_EQ(full, 499999);
    int none = 0;
    const std::vector<float> high{5};
    Calculate_Contour_Segments(c.grid, 0, iub, 0, jub, c.x, c.y, high, 1, none, points);
    EXPECT_EQ(none, 0);
}

TEST(MapContours, ALevelOnACornerRunsThroughIt)
{
    Array<float, 2> grid(Bounds{1, 2}, Bounds{1, 2});
    grid(1, 1) = 1;
    grid(2, 1) = 2;
    grid(2, 2) = 0;
    grid(1, 2) = 0;
    Array<float, 1> x(Bounds{1, 2}), y(Bounds{1, 2});
    x(1) = 0;
    x(2) = 1;
    y(1) = 0;
    y(2) = 1;
    Point_List points(3, Max_Points);
    int np = 0;
    // Level 1 equals the value at corner (0, 0). The sides leaving it go to 2 and to 0, so each
    // meets the level at the corner and nowhere else.
    const std::vector<float> level{1};
    Calculate_Contour_Segments(grid, 1, 2, 1, 2, x, y, level, 1, np, points);
    ASSERT_GT(np, 0);
    int through = 0;
    // Exact zeros are required, since a corner taken over as an end point involves no
    // interpolation.
    for (int p = 1; p <= np; ++p) through += points(1, p) == 0 && points(2, p) == 0;
    EXPECT_GT(through, 0) << "the corner itself is an end point, no crossing near it";
    for (int p = 1; p <= np; ++p)
        if (points(2, p) == 0) {
            EXPECT_EQ(points(1, p), 0) << "no crossing on the corner's sides";
        }
}

}  // namespace
