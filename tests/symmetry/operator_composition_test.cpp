// Products of operators, as records and as texts.
#include <gtest/gtest.h>

#include "common/space_groups.h"
#include "halvane/symmetry/operator_composition.h"
#include "halvane/symmetry/operator_text.h"

using namespace halvane;
using namespace halvane::symmetry;

namespace {

Symmetry_Operator_Type Op(std::string_view xyz) { return bremtok_test::Operator_Of(xyz); }

}  // namespace

TEST(OperatorComposition, ProductAndReduction)
{
    // The second operator acts first: b takes z to -z+1/2, then a adds 1/2, giving -z+1, which is
    // reduced to -z unless the last argument is false.
    const auto a = Op("-x,-y,z+1/2"), b = Op("-x,y,-z+1/2");
    const auto ab = Compose_Symmetry_Operators(a, b);
    EXPECT_EQ(ab.Rot, Op("x,-y,-z").Rot);
    EXPECT_EQ(ab.Tr, (math3d::Vec3_SP{0, 0, 0}));
    EXPECT_EQ(Compose_Symmetry_Operators(a, b, false).Tr, (math3d::Vec3_SP{0, 0, 1}));
    EXPECT_EQ(Compose_Symmetry_Operators(a, b, true).Tr, (math3d::Vec3_SP{0, 0, 0}));
    // With the order swapped the halves cancel, -(z+1/2)+1/2 = -z, so the translation is 0 even
    // without reduction.
    EXPECT_EQ(Compose_Symmetry_Operators(b, a, false).Tr, (math3d::Vec3_SP{0, 0, 0}));
    const auto c = Compose_Symmetry_Operators(Op("x-1/4,y,z"), Op("x,y,z"));
    // Reduction takes negative translations into the cell too: -1/4 becomes 3/4.
    EXPECT_EQ(c.Tr[0], 0.75f);

    // The # filling shows that the result is padded with blanks over the whole length.
    std::string r(20, '#');
    Compose_Xyz_Operators("-x,-y,z+1/2", "-x,y,-z+1/2", r);
    EXPECT_EQ(r, text::Pad("x,-y,-z", 20));
    Compose_Xyz_Operators("-x,-y,z+1/2", "-x,y,-z+1/2", r, false);
    EXPECT_EQ(r, text::Pad("x,-y,-z+1", 20));
    Compose_Xyz_Operators("y,-x+y,z+1/3", "x-y,x,z+1/2", r);
    EXPECT_EQ(r, text::Pad("x,y,z+5/6", 20));
    Compose_Xyz_Operators("x,q,z", "x,y,z", r);
    EXPECT_TRUE(Symmetry_Error);
}
