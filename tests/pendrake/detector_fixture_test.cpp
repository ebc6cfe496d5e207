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
namespace fs = std::filesystem;

TEST(Detector2D_Fixture, TheJ7NumorOfTheFixturesIsReadThroughThePanel)
{
    Detector_Session d("fixture");
    Read_The_Fixture_Numor(d.tree);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    Expect_The_Fixture_Numor_Read();
    EXPECT_GE(d.redraws, 1);
    EXPECT_EQ(d.String(res::Panel_Wavelength), "1.2000000");
}

// The folder typed into the panel's data directory instead of picked with "...": a name still
// being typed takes nothing and shows no box; the whole name takes the folder, proposes its
// numor and enables Read, which reads it.
TEST(Detector2D_Fixture, AFolderTypedIntoTheDataDirectoryIsRead)
{
    Detector_Session d("typed");
    const fs::path folder = d.tree / "typed";
    fs::create_directories(folder);
    fs::copy_file(fs::path(BREMTOK_FIXTURES) / "numors" / "J7" / "4711", folder / "4711");
    kit::script::Choose_Option(res::Dialog_Numor_Panel, res::Panel_Instrument, 3);
    Serve_2D();
    ASSERT_EQ(pd::Detector2D().Instrument2D.trimmed(), "J7");
    const std::string partial = folder.string().substr(0, folder.string().size() - 2);
    kit::script::Type(res::Dialog_Numor_Panel, res::Panel_Directory, partial);
    Serve_2D();
    EXPECT_NE(d.Integer(res::Panel_Read_From), 4711);
    kit::script::Type(res::Dialog_Numor_Panel, res::Panel_Directory, folder.string());
    Serve_2D();
    EXPECT_EQ(d.State(res::Panel_Read), kit::Field_Enabled);
    EXPECT_EQ(d.Integer(res::Panel_Read_From), 4711);
    EXPECT_EQ(d.Integer(res::Panel_Read_To), 4711);
    EXPECT_EQ(d.String(res::Panel_Directory), folder.string()) << "the field keeps what was typed";
    kit::script::Click(res::Dialog_Numor_Panel, res::Panel_Read);
    Serve_2D();
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    Expect_The_Fixture_Numor_Read();
}

}  // namespace
