// Section sampling against numpy (the analytic density at the nodes) and scipy's periodic
// linear interpolation (committed fixtures), and the geometry's edge cases.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <numbers>
#include <string>

#include "fourier/gui/map_model.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/crystal/cell_type.h"
#include "analytic_map.h"
#include "quenmap_session.h"

namespace {

namespace q = bremtok::quenmap;

// Reads the cases as one stream of words and numbers, so the order of the reads is the file
// format: settings, nine matrix entries, box, probe, section size, then the values. One read too
// many or too few shifts everything after it, which the check for the word "case" catches at the
// next round.
TEST(Quenmap_Sections, MatchNumpyAndScipyOnMonoclinicAndHexagonalCells)
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/sections.txt");
    std::string word, name, sign;
    int cases = 0;
    while (in >> word >> name) {
        SCOPED_TRACE(name);
        ASSERT_EQ(word, "case");
        // Clears the view as well as the map, so that no setting of the case before carries over
        // into this one.
        quenmap_test::Reset_Program();
        halvane::cells::Vec3_SP lengths{}, angles{};
        int nx = 0, ny = 0, nz = 0, layer = 0, plane = 0, add = 0;
        q::View_State& v = q::View();
        in >> lengths[0] >> lengths[1] >> lengths[2] >> angles[0] >> angles[1] >> angles[2] >> nx >> ny >> nz >>
            v.View_Axis >> layer >> plane >> add >> v.N_Ranges >> v.Range_From[0] >> v.Range_To[0] >> v.Range_From[1] >>
            v.Range_To[1] >> sign >> v.Plane_Angle_Y >> v.Plane_Angle_Z >> v.Plane_U_Min >> v.Plane_U_Max >>
            v.Plane_V_Min >> v.Plane_V_Max >> v.Plane_Depth >> v.Slab_Below >> v.Slab_Above;
        quenmap_test::Set_Map(lengths, angles, nx, ny, nz);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                double e = 0;
                in >> e;
                EXPECT_NEAR(q::Model().Cell.Cr_Orth_cel[r][c], e, 1e-5 * 10);
            }
        // The same layer is given for all three axes, so the section gets it whichever one
        // View_Axis selects.
        v.Layer = {layer, layer, layer};
        v.Plane_Mode = plane != 0;
        v.Add_Layers = add != 0;
        v.Sum_All = sign == "all";
        v.Sum_Positive = sign == "pos";
        v.Sum_Negative = sign == "neg";
        float box[4], probe[3];
        in >> word >> box[0] >> box[1] >> box[2] >> box[3];
        in >> word >> probe[0] >> probe[1] >> probe[2];
        int nu = 0, nv = 0;
        in >> word >> nu >> nv;
        // Everything above must be set by now: this call fills the section's size, box and values
        // from the view and the map, and the checks below read them.
        q::Sample_Section();
        ASSERT_EQ(v.Section_Size, (std::array<int, 2>{nu, nv}));
        // A second box number of 0 marks a case whose box is not compared.
        if (box[1] != 0.0f) {
            EXPECT_NEAR(v.Box_U_Min, box[0], 1e-5);
            EXPECT_NEAR(v.Box_U_Max, box[1], 1e-5);
            EXPECT_NEAR(v.Box_V_Min, box[2], 1e-5);
            EXPECT_NEAR(v.Box_V_Max, box[3], 1e-5);
        }
        // The file lists i fastest, and the indices start at 1. A failed EXPECT still lets the
        // loop read on, which keeps the stream in step for the next case.
        for (int j = 1; j <= nv; ++j)
            for (int i = 1; i <= nu; ++i) {
                double e = 0;
                in >> e;
                // The tolerance is absolute up to a magnitude of 1 and relative beyond it: for 50
                // it is 0.001.
                EXPECT_NEAR(v.Section_Values(i, j), e, 2e-5 * std::max(1.0, std::abs(e))) << i << " " << j;
            }
        EXPECT_NEAR(q::Section_Value_At(probe[0], probe[1]), probe[2], 2e-5 * std::max(1.0f, std::abs(probe[2])));
        ++cases;
    }
    // If the file cannot be opened the loop does not run at all, and this count is what fails.
    EXPECT_EQ(cases, 8);
}

TEST(Quenmap_Sections, SnappingDepthColoursPlaneFrameAndLayerRanges)
{
    quenmap_test::Reset_Program();
    quenmap_test::Set_Map({10.0f, 10.0f, 10.0f}, {90.0f, 90.0f, 90.0f}, 4, 4, 4);
    // On a 10 angstrom cell, 0.000005 of an edge is 0.00005 angstrom and comes out as exactly 0,
    // while ten times that is kept as 0.0005. The other way, 0.0005 angstrom is 0.00005 of an edge
    // and does become 0, so a round trip is not exact near zero.
    EXPECT_EQ(q::Map_Frac_To_Cart({0.000005f, 0.0f, 0.0f}), (q::Point3{0.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(q::Map_Frac_To_Cart({0.00005f, 0.0f, 0.0f})[0], 0.0005f, 1e-9f);
    EXPECT_EQ(q::Map_Cart_To_Frac({0.0005f, 5.0f, -10.0f}), (q::Point3{0.0f, 0.5f, -1.0f}));

    struct Colour_Case {
        float z, lo, hi;
        int colour;
    };
    // The colours run down from 95 at lo to 83 at hi, 12 steps: 7.5 of 10 gives 95 - 9 = 86. A
    // depth below lo is held at 95, and an empty range gives 95 too.
    for (const Colour_Case& c : {Colour_Case{0, 0, 10, 95}, {10, 0, 10, 83}, {5, 0, 10, 89}, {-3, 0, 10, 95},
                                 {2, 2, 2, 95}, {7.5f, 0, 10, 86}})
        EXPECT_EQ(q::Depth_Colour(c.z, c.lo, c.hi), c.colour) << c.z << " " << c.lo << " " << c.hi;

    q::View_State& v = q::View();
    v.Plane_Angle_Y = 40.0f;
    v.Plane_Angle_Z = 25.0f;
    const float st = std::sin(40.0f * std::numbers::pi_v<float> / 180), ct = std::cos(40.0f * std::numbers::pi_v<float> / 180);
    const float sp = std::sin(25.0f * std::numbers::pi_v<float> / 180), cp = std::cos(25.0f * std::numbers::pi_v<float> / 180);
    // The direction tilted 40 degrees from z and turned 25 degrees about z is the plane's normal,
    // so in the plane's frame it must be the third axis.
    const q::Point3 normal = q::To_Plane_Frame({st * cp, st * sp, ct});
    EXPECT_NEAR(normal[0], 0.0f, 1e-6f);
    EXPECT_NEAR(normal[1], 0.0f, 1e-6f);
    EXPECT_NEAR(normal[2], 1.0f, 1e-6f);
    const q::Point3 back = q::From_Plane_Frame(q::To_Plane_Frame({1.5f, -2.0f, 0.75f}));
    EXPECT_NEAR(back[0], 1.5f, 1e-5f);
    EXPECT_NEAR(back[1], -2.0f, 1e-5f);
    EXPECT_NEAR(back[2], 0.75f, 1e-5f);
    // A turn by 90 degrees takes +y to -z, which fixes the sense of the rotation.
    const q::Point3 turned = q::Rotate_View_X({0.0f, 1.0f, 0.0f}, 90.0f);
    EXPECT_NEAR(turned[1], 0.0f, 1e-6f);
    EXPECT_NEAR(turned[2], -1.0f, 1e-6f);

    // Full-cell ranges: 0 is layer 1, 1 is layer Nw; a reversed range adds nothing.
    q::Set_Section_Frame();
    v.Add_Layers = true;
    v.N_Ranges = 2;
    v.Range_From = {0.0f, 0.9f};
    v.Range_To = {1.0f, 0.3f};
    // The reversed range stays in the list as {4, 1}, neither swapped nor dropped.
    EXPECT_EQ(q::Section_Layer_Ranges(), (std::vector<std::pair<int, int>>{{1, 4}, {4, 1}}));
    v.Add_Layers = false;
    v.Layer = {2, 3, 5};
    // Without adding, the ranges shrink to the one layer of the viewed axis, here the third entry,
    // and the call itself sets N_Ranges back from 2 to 1.
    EXPECT_EQ(q::Section_Layer_Ranges(), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_EQ(v.N_Ranges, 1);

    // A positive-only sum of a negative region stays 0.
    for (long long p = 0; p < q::Model().Work_Map.size(); ++p) q::Model().Work_Map.data()[p] = -1.0f;
    v.Sum_All = v.Sum_Negative = false;
    q::Sample_Section();
    EXPECT_EQ(v.Section_Size, (std::array<int, 2>{5, 5}));
    EXPECT_EQ(v.Section_Values(3, 2), 0.0f);
    // A plane window of zero width steps by 1 angstrom (x = 0, 0.1, .. 4.9 cells, read with
    // wrap); an empty slab samples one depth and a slab of 1 angstrom eleven.
    for (int k = 1; k <= 4; ++k)
        for (int j = 1; j <= 4; ++j)
            for (int i = 1; i <= 4; ++i) q::Model().Rho(i, j, k) = static_cast<float>(i - 1);
    // The density is now 0, 1, 2, 3 along x and the same in y and z. Work_Map still holds -1, so
    // the values expected below can come only from Rho.
    v.Plane_Mode = v.Add_Layers = true;
    v.Plane_Angle_Y = v.Plane_Angle_Z = 0.0f;
    v.Plane_U_Min = v.Plane_U_Max = 0.0f;
    v.Plane_V_Min = 0.0f, v.Plane_V_Max = 4.9f;
    v.Plane_Depth = 2.5f;
    for (const float slab : {0.0f, 0.5f}) {
        v.Slab_Below = v.Slab_Above = slab;
        q::Sample_Section();
        const float depths = slab == 0.0f ? 1.0f : 11.0f;
        // Column j lies j - 1 angstroms along x, a tenth of the cell each, or 0.4 grid steps.
        // Column 11 is a whole cell on and wraps to 0; column 10 is at 3.6, between the last
        // node's 3 and the first node's 0, so it reads 3 x 0.4 = 1.2. The density does not change
        // with depth, so eleven depths give 13.2.
        for (const auto& [j, x] : {std::pair{11, 0.0f}, {12, 0.4f}, {3, 0.8f}, {8, 2.8f}, {10, 1.2f}})
            EXPECT_NEAR(v.Section_Values(j, 7), depths * x, 1e-5f * std::max(1.0f, depths * x)) << j << " " << slab;
    }
}

}  // namespace
