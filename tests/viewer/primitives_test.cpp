// The unit primitives: what each list holds, and the setters' limits.
#include <gtest/gtest.h>

#include "viewer/primitives.h"
#include "viewer_state.h"

namespace {

using namespace bremtok::vistrom;
namespace gl = kit::gl;

class PrimitivesTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewer_tests::Fresh_Viewer();
        // The settings go back to their defaults before the lists are built, since the lists take
        // their sizes from them and another test may have changed them.
        Primitives() = {};
        Build_Atom_Sphere_List();
        Build_Moment_Arrow_List();
        Build_Bond_Cylinder_List();
        Build_Axis_Arrow_List();
    }
};

TEST_F(PrimitivesTest, EachListLiesAlongX) {
    const Primitive_Settings& p = Primitives();
    // The sphere and the cylinders are built along z; the turn by 90 about y brings that axis onto
    // x.
    EXPECT_EQ(gl::Recorded_List(p.Sphere_List.Held()), (std::vector<std::string>{"rotate 90 0 1 0", "sphere 0.3 20 20"}));
    EXPECT_EQ(gl::Recorded_List(p.Cylinder_List.Held()),
              (std::vector<std::string>{"rotate 90 0 1 0", "disk 0 0.05 20 1 inside", "cylinder 0.05 0.05 1 20 1 outside",
                                        "translate 0 0 1", "disk 0 0.05 20 1 inside"}));
    // The shaft of 0.7 and the head of 0.3 make a length of 1, and the shift by -0.5 centres the
    // arrow on the origin.
    EXPECT_EQ(gl::Recorded_List(p.Arrow_List.Held()),
              (std::vector<std::string>{"translate -0.5 0 0", "rotate 90 0 1 0", "disk 0 0.07 20 1 inside",
                                        "cylinder 0.07 0.07 0.7 20 1 outside", "translate 0 0 0.7",
                                        "disk 0 0.27 20 1 inside", "cylinder 0.27 0.005 0.3 20 1 outside"}));
    EXPECT_EQ(gl::Recorded_List(p.Axis_Arrow_List.Held())[2], "disk 0 0.05 15 1 inside");
}

TEST_F(PrimitivesTest, CoarseFineAndTheSettersLimits) {
    Primitive_Settings& p = Primitives();
    const int sphere = p.Sphere_List.Held();
    Set_Coarse_Primitives();
    EXPECT_EQ(gl::Recorded_List(sphere)[1], "sphere 0.3 6 6");
    EXPECT_EQ(p.Cylinder_Slices, 2);
    EXPECT_FALSE(p.Fine);
    Set_Fine_Primitives();
    EXPECT_EQ(gl::Recorded_List(sphere)[1], "sphere 0.3 20 20");
    EXPECT_EQ(p.Sphere_List.Held(), sphere);  // rebuilt under its own number
    // Values just outside the accepted range are ignored, not clamped: the count stays at 20.
    for (int n : {5, 61}) Set_Primitive_Slices(n);
    EXPECT_EQ(p.Sphere_Slices, 20);
    Set_Primitive_Slices(30);
    // Going to coarse and back has to restore the chosen 30, not the default 20.
    Set_Coarse_Primitives();
    Set_Fine_Primitives();
    EXPECT_EQ(p.Sphere_Slices, 30);
    EXPECT_EQ(p.Sphere_Stacks, 30);
    EXPECT_EQ(p.Arrow_Slices, 30);
    // The setters take hundredths, so 6 means 0.06.
    Set_Arrow_Head_Radius(6);  // below the shaft radius 0.07
    EXPECT_EQ(p.Head_Radius, 0.27);
    Set_Arrow_Shaft_Radius(4);
    EXPECT_EQ(p.Shaft_Radius, 0.07);
    // The shaft is set first, and 0.1 still lies below the present head radius of 0.27.
    Set_Arrow_Shaft_Radius(10);
    Set_Arrow_Head_Radius(40);
    EXPECT_EQ(p.Shaft_Radius, 0.1);
    EXPECT_EQ(p.Head_Radius, 0.4);
}

}  // namespace
