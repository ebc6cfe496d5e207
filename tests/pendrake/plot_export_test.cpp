// The plot's bitmap put back with the calculation overlay, the export format dialog (the Windows
// metafile only on Windows, every format's device, Cancel), exports that carry the label the
// screen does not show, a blank name, a device that cannot write, and printing by system.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "plot_session.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_export.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;

// Reads in binary so the byte offsets checked below are those on disk. A file that cannot be
// opened yields an empty string, so a missing export shows up as a failed comparison and not as an
// error here.
std::string Text_Of(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Holds one loaded pattern, already drawn, and a scratch directory that lives as long as the
// session. Tests that loop over cases build one session per case, so boxes, clicks and files are
// looked at from a fresh start each time.
struct Export_Session : Plot_Session {
    fs::path dir;
    Export_Session()
    {
        // Run for each session because some tests overwrite OS_Tag in the shared start
        // configuration.
        pd::Configure_For_System(kit::Os_Linux);
        const char* tmp = std::getenv("BREMTOK_TEST_TMP");
        // One directory a test: ctest runs the tests of this file side by side.
        dir = fs::path(tmp ? tmp : "/tmp") /
              ("pendrake_plot_export_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
               std::to_string(::getpid()));
        // Sessions built one after another in the same test share this path, as test name and
        // process id are the same, so the directory is emptied before it is made again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        pd::Set_Mode_None();
        Load_Ranged(Pattern("2theta", {1, 2, 3}), Info("a.dat"));
        pd::Plot_ReMake();
    }
    ~Export_Session() { fs::remove_all(dir); }
    // The pattern is taken by value, so Ranged works on a copy and the caller's pattern stays as
    // it was.
    static void Load_Ranged(pd::Diffraction_Pattern_Type p, const pd::Profile_Info& info)
    {
        Ranged(p);
        Load(p, info);
    }
};

// Compares the whole text of each operation, so a label drawn as part of a longer string would not
// count.
bool On_Screen(const std::string& text)
{
    for (const auto& op : Window_Ops())
        if (op.text == text) return true;
    return false;
}

TEST(Pendrake_Plot_Export, FormatDialogByButtonAndSystem)
{
    struct Case {
        // Button 1 closes the dialog with the chosen format and button 2 cancels it. The CGM row
        // appears twice to show that after Cancel the choice is dropped and the result is 0.
        int button, close, device;
    } cases[] = {
        {res::Export_PostScript, 1, kit::Hardcopy_PostScript}, {res::Export_SVG, 1, kit::Hardcopy_SVG},
        {res::Export_Bitmap, 1, kit::Hardcopy_Bitmap},         {res::Export_DXF, 1, kit::Hardcopy_DXF},
        {res::Export_CGM, 1, kit::Hardcopy_CGM},               {res::Export_CGM, 2, 0},
    };
    for (const Case& c : cases) {
        Export_Session s;
        pd::Open_Export_Format_Dialog();
        EXPECT_EQ(kit::Field_State(res::Export_Metafile), kit::Field_Disabled);
        // Both clicks are scripted before the dialog is served, and the serving call then returns
        // with the device and leaves the dialog unloaded.
        kit::script::Click(res::Dialog_Export_Format, c.button);
        kit::script::Click(res::Dialog_Export_Format, c.close);
        EXPECT_EQ(pd::Serve_Export_Format_Dialog(), c.device) << c.button;
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Export_Format));
    }
    Export_Session s;
    // The tag has to change after the session is built, whose constructor configures for Linux,
    // and before the dialog opens, as the metafile button's state is checked right after opening.
    pd::Start_Config().OS_Tag = "WIND";
    pd::Open_Export_Format_Dialog();
    EXPECT_EQ(kit::Field_State(res::Export_Metafile), kit::Field_Enabled);
    kit::script::Click(res::Dialog_Export_Format, res::Export_Metafile);
    kit::script::Click(res::Dialog_Export_Format, 1);
    EXPECT_EQ(pd::Serve_Export_Format_Dialog(), kit::Hardcopy_Metafile);
    const fs::path emf = s.dir / "plot.emf";
    kit::script::Answer(kit::Common_OK, emf.string());
    pd::Export_Plot(kit::Hardcopy_Metafile);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // An enhanced metafile carries its signature at byte 40 of the header. With a file shorter
    // than that, substr throws, which also fails the test.
    EXPECT_EQ(Text_Of(emf).substr(40, 4), " EMF");
}

TEST(Pendrake_Plot_Export, ExportsCarryTheLabelTheScreenDoesNot)
{
    const std::string label = "Pendrake-2006 Version: 0.50";
    struct Case {
        int device;
        const char* file;
        // The label as each format writes it: a PostScript string in parentheses, a DXF text value
        // on the line after group code 1, and a quoted string closed by FINAL in clear-text CGM.
        std::string shows;
    } cases[] = {
        {kit::Hardcopy_PostScript, "plot.ps", "(" + label + ")"},
        {kit::Hardcopy_DXF, "plot.dxf", "\n1\n" + label + "\n"},
        {kit::Hardcopy_CGM, "plot.cgm", "FINAL '" + label + "'"},
    };
    for (const Case& c : cases) {
        Export_Session s;
        // Counted before the export, so that one stray operation drawn into the window during it
        // changes the size compared below.
        const std::size_t screen = Window_Ops().size();
        const fs::path file = s.dir / c.file;
        kit::script::Answer(kit::Common_OK, file.string());
        pd::Export_Plot(c.device);
        EXPECT_TRUE(kit::script::Boxes().empty()) << c.file;
        EXPECT_NE(Text_Of(file).find(c.shows), std::string::npos) << c.file;
        EXPECT_EQ(Window_Ops().size(), screen) << "the screen keeps its picture";
        EXPECT_FALSE(On_Screen(label));
        // No partial file may be left beside the finished one.
        EXPECT_FALSE(fs::exists(file.string() + ".part"));
    }
}

TEST(Pendrake_Plot_Export, BlankNameCancelAndADeviceThatCannotWrite)
{
    Export_Session s;
    // Three blanks count as no name. The boxes add up through this test, so the expected sizes run
    // 1, then still 1 after Cancel, then 2 after the SVG.
    kit::script::Answer(kit::Common_OK, "   ");
    pd::Export_Plot(kit::Hardcopy_DXF);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Incorrect Filename");
    // A usable name comes with the Cancel, so only the answer's status can be what stops the
    // export.
    kit::script::Answer(kit::Common_Cancel, (s.dir / "no.dxf").string());
    pd::Export_Plot(kit::Hardcopy_DXF);
    EXPECT_EQ(kit::script::Boxes().size(), 1u) << "a cancelled selector ends quietly";
    EXPECT_FALSE(fs::exists(s.dir / "no.dxf"));
    // Without real widgets the kit writes no SVG: a box, and the old file stays.
    const fs::path svg = s.dir / "plot.svg";
    // The temporary stream closes at the end of this statement, so the old text is on disk before
    // the export starts.
    std::ofstream(svg) << "old";
    kit::script::Answer(kit::Common_OK, svg.string());
    pd::Export_Plot(kit::Hardcopy_SVG);
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(kit::script::Boxes()[1].text, "The graphic could not be written to " + svg.string() + " (its device wrote nothing)");
    EXPECT_EQ(Text_Of(svg), "old");
}

TEST(Pendrake_Plot_Export, PrintingBySystem)
{
    Export_Session s;
    const fs::path ps = s.dir / "print.ps";
    kit::script::Answer(kit::Common_OK, ps.string());
    pd::Print_Plot();
    EXPECT_EQ(kit::Hardcopy_Device(), kit::Hardcopy_PostScript);
    EXPECT_EQ(Text_Of(ps).substr(0, 4), "%!PS");
    EXPECT_TRUE(kit::script::Boxes().empty());
    // An empty name is turned down with the same box as the blank one in the export.
    kit::script::Answer(kit::Common_OK, "");
    pd::Print_Plot();
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].text, "Incorrect Filename");
    // With a tag that names no known system the print ends in an error box, and no selector answer
    // is scripted for it.
    pd::Start_Config().OS_Tag = "UNKN";
    pd::Print_Plot();
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    EXPECT_EQ(kit::script::Boxes()[1].text, "Error detecting the Operating System");
}

TEST(Pendrake_Plot_Export, ExposePutsBackTheBitmapAndTheOverlay)
{
    Export_Session s;
    pd::Set_Mode_Calculation(3);
    pd::Background().nbkg = 1;
    pd::Background().bkg_x[0] = 1.5f;
    // The window is selected and emptied first, so whatever it holds afterwards was put there by
    // the restore.
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrAreaClear();
    pd::Restore_Plot_Bitmap();
    ASSERT_FALSE(Window_Ops().empty());
    EXPECT_EQ(Window_Ops()[0].kind, kit::model::Draw_Op::Kind::Bitmap);
    // Putting the bitmap back counts as one operation plus the bitmap's own. Anything above that
    // sum is overlay, which a single background point does not produce and two points do.
    EXPECT_EQ(Window_Ops().size(), Bitmap_Ops().size() + 1) << "one point: no overlay";
    pd::Background().nbkg = 2;
    pd::Background().bkg_x[1] = 2.5f;
    pd::Restore_Plot_Bitmap();
    EXPECT_GT(Window_Ops().size(), Bitmap_Ops().size() + 1);
}

}  // namespace
