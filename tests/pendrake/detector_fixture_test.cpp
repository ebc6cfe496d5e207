// The 2D-detector mode on a real-format numor of the fixtures (tests/pendrake/fixtures/numors/J7,
// written by scripts/make_pendrake_numor_fixtures.sh): in the mode, J7 chosen in the panel's
// list, the folder picked with "..." and Read pressed, each as the kit's script does it to the
// fields and through the mode's own dispatch; the numor read is the one the folder holds, its
// largest count the written spot's top in its second frame.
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
    const fs::path folder = d.tree / "picked";
    fs::create_directories(folder);
    fs::copy_file(fs::path(BREMTOK_FIXTURES) / "numors" / "J7" / "4711", folder / "4711");
    ASSERT_TRUE(kit::Dialog_Is_Loaded(res::Dialog_Numor_Panel));
    kit::script::Choose_Option(res::Dialog_Numor_Panel, res::Panel_Instrument, 3);
    Serve_2D();
    ASSERT_EQ(pd::Detector2D().Instrument2D.trimmed(), "J7");
    kit::script::Answer(kit::Common_OK, folder.string());
    kit::script::Click(res::Dialog_Numor_Panel, res::Panel_Choose_Directory);
    Serve_2D();
    EXPECT_EQ(d.Integer(res::Panel_Read_From), 4711);
    EXPECT_EQ(d.Integer(res::Panel_Read_To), 4711);
    kit::script::Click(res::Dialog_Numor_Panel, res::Panel_Read);
    Serve_2D();
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    Expect_The_Fixture_Numor_Read();
    EXPECT_GE(d.redraws, 1);
}

}  // namespace
