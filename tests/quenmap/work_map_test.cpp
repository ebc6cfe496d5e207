// The working map against scipy's periodic linear interpolation (a committed fixture), the
// whole-cell copy, nodes taken without blending, and the oblique-axis flags.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fourier/gui/work_map.h"
#include "halvane/crystal/cell_type.h"
#include "quenmap_session.h"

namespace {

namespace q = bremtok::quenmap;

// Rho gets one node per grid step, Work_Map one more along each axis so that the upper limit has a
// node of its own. The old arrays are released first, so a test can change size. A failed ASSERT
// leaves this helper but not the test that called it.
void Set_Grid(int nx, int ny, int nz)
{
    q::Map_Model& m = q::Model();
    m.Grid = {nx, ny, nz};
    m.Rho.deallocate();
    m.Work_Map.deallocate();
    ASSERT_TRUE(m.Rho.allocate(nx, ny, nz));
    ASSERT_TRUE(m.Work_Map.allocate(nx + 1, ny + 1, nz + 1));
    m.Cell.Cell_Angles = {90.0f, 90.0f, 90.0f};
}

// Needs Set_Grid first, since the steps divide by Grid. Limits 0.25 to 1.25 on 4 intervals give a
// step of 0.25, with node 5 at 1.25.
void Set_Limits(float x1, float x2, float y1, float y2, float z1, float z2)
{
    q::Map_Model& m = q::Model();
    m.X_Lim = {x1, x2};
    m.Y_Lim = {y1, y2};
    m.Z_Lim = {z1, z2};
    m.Step = {(x2 - x1) / static_cast<float>(m.Grid[0]), (y2 - y1) / static_cast<float>(m.Grid[1]),
              (z2 - z1) / static_cast<float>(m.Grid[2])};
}

TEST(Quenmap_Work_Map, MatchesScipyForShiftedNarrowedAndFarLimits)
{
    quenmap_test::Reset_Program();
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/work_maps.txt");
    std::string word;
    int nx = 0, ny = 0, nz = 0;
    in >> word >> nx >> ny >> nz;
    ASSERT_EQ(word, "grid");
    Set_Grid(nx, ny, nz);
    q::Map_Model& m = q::Model();
    // The densities go straight into storage, so the fixture must list them in the array's own
    // memory order.
    for (long long p = 0; p < m.Rho.size(); ++p) in >> m.Rho.data()[p];
    int cases = 0;
    std::string name;
    while (in >> word >> name) {
        SCOPED_TRACE(name);
        ASSERT_EQ(word, "case");
        float l[6];
        for (float& v : l) in >> v;
        Set_Limits(l[0], l[1], l[2], l[3], l[4], l[5]);
        q::Build_Work_Map();
        // Gathered from the same floats that Build_Work_Map stored, which is why the range can be
        // compared exactly below.
        float lo = 1e30f, hi = -1e30f;
        for (int k = 1; k <= nz + 1; ++k)
            for (int j = 1; j <= ny + 1; ++j)
                for (int i = 1; i <= nx + 1; ++i) {
                    double expected = 0;
                    in >> expected;
                    // Absolute up to magnitude 1, relative above it: an expected 50 allows 0.001.
                    EXPECT_NEAR(m.Work_Map(i, j, k), expected, 2e-5 * std::max(1.0, std::abs(expected))) << i << " " << j << " " << k;
                    lo = std::min(lo, m.Work_Map(i, j, k));
                    hi = std::max(hi, m.Work_Map(i, j, k));
                }
        EXPECT_EQ(m.Rho_Min, lo);
        EXPECT_EQ(m.Rho_Max, hi);
        ++cases;
    }
    // The loop ends quietly when the fixture runs out, so the count is what catches lost cases.
    EXPECT_EQ(cases, 3);
}

TEST(Quenmap_Work_Map, WholeCellCopyNodesAndObliqueAxes)
{
    quenmap_test::Reset_Program();
    Set_Grid(4, 4, 4);
    q::Map_Model& m = q::Model();
    for (long long p = 0; p < m.Rho.size(); ++p) m.Rho.data()[p] = static_cast<float>(p * p % 23) - 5.0f;
    // The small z offset must still count as the whole cell: blending would miss the exact node
    // values expected below.
    Set_Limits(0.0f, 1.0f, 0.0f, 1.0f, 0.00005f, 1.00005f);
    m.Step = {};  // not consulted for the whole cell
    q::Build_Work_Map();
    for (int k = 1; k <= 5; ++k)
        for (int j = 1; j <= 5; ++j) {
            // Node 5 of a 4-step axis lies at 1, which is node 1 again by periodicity.
            EXPECT_EQ(m.Work_Map(5, j, k), m.Rho(1, j <= 4 ? j : 1, k <= 4 ? k : 1));
            EXPECT_EQ(m.Work_Map(2, j, k), m.Rho(2, j <= 4 ? j : 1, k <= 4 ? k : 1));
        }
    // Limits on nodes (a quarter cell shifted, and x = 1 at the top): node values, no blending.
    Set_Limits(0.25f, 1.25f, -0.5f, 0.5f, 1.0f, 2.0f);
    q::Build_Work_Map();
    // Start x = 0.25 is one step up, so node 2; y = -0.5 is two steps down and wraps to node 3; z
    // = 1 wraps to node 1.
    EXPECT_EQ(m.Work_Map(1, 1, 1), m.Rho(2, 3, 1));
    EXPECT_EQ(m.Work_Map(4, 5, 2), m.Rho(1, 3, 2));
    EXPECT_EQ(m.Work_Map(5, 3, 5), m.Rho(2, 1, 1));
    EXPECT_EQ(q::View().Oblique_Axes, (std::array<int, 3>{0, 0, 0}));
    // The second angle sets the third flag, so flags and angles don't share an order. The flags
    // follow a change of angles at the next Build_Work_Map.
    m.Cell.Cell_Angles = {90.0f, 110.0f, 90.0f};
    q::Build_Work_Map();
    EXPECT_EQ(q::View().Oblique_Axes, (std::array<int, 3>{0, 0, 1}));
    // An empty map leaves the range inverted at the largest finite value.
    m.Work_Map.deallocate();
    ASSERT_TRUE(m.Work_Map.allocate(0, 0, 0));
    m.Grid = {0, 0, 0};
    q::Build_Work_Map();
    EXPECT_EQ(m.Rho_Min, std::numeric_limits<float>::max());
    EXPECT_EQ(m.Rho_Max, -std::numeric_limits<float>::max());
}

}  // namespace
