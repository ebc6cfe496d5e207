// Similar space group in a new setting: the listed cases, and over the setting pairs of the
// cctbx fixture the group found is a subgroup of the reference group in the new setting, the
// whole group when every operator survives.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "common/setting_changes.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/similar_spacegroup.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

const math3d::Mat3_SP Identity = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

using bremtok_test::Key_Of;

}  // namespace

TEST(SimilarSpacegroup, ListedCases)
{
    const auto p21c = bremtok_test::Group("P 1 21/c 1");
    Space_Group_Type s;
    similar_SG(Identity, {0, 0, 0}, p21c, s);
    EXPECT_EQ(s.Spg_Number, 14);
    EXPECT_EQ(s.Multiplicity, 4);
    EXPECT_EQ(s.Setting_Type.trimmed(), "a'=a, b'=b, c'=c  -> Origin: (0,0,0)");

    // The screw gets a translation the monoclinic bounds refuse; with no rotation left the set is
    // triclinic, whose bounds keep the centre, now at (3/8,0,0).
    similar_SG(Identity, {0.125f, 0, 0}, p21c, s);
    EXPECT_EQ(s.Multiplicity, 2);
    EXPECT_EQ(s.Centring_Kind, 0);
    EXPECT_EQ(s.Op_Symbols[1].trimmed(), "-x+3/4,-y,-z");

    // An imposed C lattice adds its centring.
    similar_SG(Identity, {0, 0, 0}, bremtok_test::Group("P 1 2 1"), s, std::nullopt, "C");
    EXPECT_EQ(s.Lattice_Letter, "C");
    EXPECT_EQ(s.Multiplicity, 4);
    EXPECT_EQ(s.Spg_Number, 5);

    // A doubled cell of a primitive group is found centred.
    similar_SG({{{1, 1, 0}, {-1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, bremtok_test::Group("P 4/m m m"), s);
    EXPECT_EQ(s.Lattice_Letter, "C");
    EXPECT_EQ(s.Multiplicity, 32);
    EXPECT_EQ(s.Laue_Class.trimmed(), "4/mmm");

    similar_SG({{{1, 1, 0}, {1, 1, 0}, {0, 0, 1}}}, {0, 0, 0}, p21c, s);
    EXPECT_TRUE(Symmetry_Error);
    EXPECT_EQ(Symmetry_Error_Message.trimmed(), "Inversion Matrix Failed on: similar_SG");
    EXPECT_EQ(s.Multiplicity, 0);
}

TEST(SimilarSpacegroup, SubgroupOfTheReferenceOverSettingPairs)
{
    std::size_t cases = 0, whole = 0, named = 0;
    for (const auto& c : bremtok_test::Setting_Changes()) {
        const math3d::Mat3_SP& mat = c.matrix;
        const int m = c.multiplicity;
        const auto& want = c.ops;
        if (std::fabs(std::fabs(math3d::Determinant_3x3_R(mat)) - 1.0f) > 1e-4f || c.lattice == "Z") continue;
        const auto g = bremtok_test::Group_From_Hall(c.hall);
        Space_Group_Type s;
        similar_SG(mat, c.origin, g, s, c.convention == "IT" ? std::optional<std::string_view>("IT") : std::nullopt);
        const std::string what = c.What();
        ASSERT_GT(s.Multiplicity, 0) << what;
        for (int k = 0; k < s.Multiplicity; ++k) EXPECT_TRUE(want.count(Key_Of(s.Ops[static_cast<std::size_t>(k)]))) << what;
        if (s.Multiplicity == m) {
            // A setting of the tables is named; others keep the number 0 of a group outside them.
            if (s.Spg_Number != 0 && g.Spg_Number != 0) {
                EXPECT_EQ(s.Spg_Number, g.Spg_Number) << what;
                ++named;
            }
            ++whole;
        }
        ++cases;
    }
    EXPECT_GT(cases, 500u);
    EXPECT_GT(whole, cases / 2);
    EXPECT_GT(named, cases / 3);
}
