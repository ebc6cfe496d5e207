// The 2D-detector mode on a real-format numor of the fixtures (tests/pendrake/fixtures/numors/J7,
// written by scripts/make_pendrake_numor_fixtures.sh): in the mode, J7 chosen in the panel's
// list, the folder picked with "..." and Read pressed, each as the kit's script does it to the
// fields and through the mode's own dispatch; the numor read is the one the folder holds, its
// largest count the written spot's top in its second frame, its wavelength shown with the
// digits the file gives ("1.2000000E+00"), not those of the float widened to a double.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "pendrake/detector_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

TEST(Detector2D_Fixture, TheJ7NumorOfTheFixturesIsReadThroughThePanel)
{
    Detector_Session d("fixture");
    Read_The_Fixture_Numor(d);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    Expect_The_Fixture_Numor_Read();
    EXPECT_GE(d.redraws, 1);
    EXPECT_EQ(d.String(res::Panel_Wavelength), "1.2000000");
}

}  // namespace
