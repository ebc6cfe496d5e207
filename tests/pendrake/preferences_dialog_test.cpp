// The preferences dialog scripted: nothing reaches the record before Apply, the saves are the
// file writer's, Palette A at 8 levels, the "All" rows, the field rules, the page by plot mode
// and a refinement program path too long for its field.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <unistd.h>

#include "kit/script.h"
#include "plot_session.h"
#include "plotter/core/preferences_dialog.h"
#include "plotter/core/preferences_file.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/quick_view.h"
#include "resources/pendrake/preferences_dialogs.h"


namespace {

namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;
using namespace pendrake_test;

// Drives the preferences dialog through the toolkit's script interface and checks where the
// changes end up: the dialog's working copy, the program's record or a file on disk. A test opens
// the dialog, scripts answers, presses and field changes, and then Serve_Preferences_Dialog works
// through the messages. Scripted answers are consumed in order, so they have to be given in the
// order the dialog will ask. The record, plot state, HOME and current directory are process-wide,
// so the fixture resets the plot and preferences, and tests that change HOME or the directory put
// them back.
class Preferences_Dialog : public ::testing::Test {
protected:
    // GoogleTest calls this after the fixture's members are built, so the record already holds its
    // defaults. The quick view state is reset here because Plot_Session does not touch it.
    void SetUp() override
    {
        kit::Register_Dialogs(res::Preferences_Dialogs);
        pd::Quick_View() = pd::Quick_View_State{};
    }
    // Plays a user's choice in two steps: the option is put into the field at once, but the change
    // message is queued and takes effect when the dialog is served. The page is selected first
    // because the option goes to the selected dialog.
    static void Choose(int page, int field, int option)
    {
        kit::WDialogSelect(page);
        kit::WDialogPutOption(field, option);
        kit::Message m;
        m.win = page, m.value1 = field;
        kit::WMessageEnable(kit::Field_Changed, true);
        kit::script::Queue(kit::Field_Changed, m);
    }
    // Built afresh for each test, so one test's plot mode or preferences do not carry over to the
    // next.
    Plot_Session ps;
};

TEST_F(Preferences_Dialog, ExitWithoutApplyLeavesTheRecordAndApplySetsIt)
{
    for (bool apply : {false, true}) {
        SCOPED_TRACE(apply ? "Apply" : "Exit");
        pd::Set_Default_Preferences();
        // A copy, not a reference: Apply writes into the same record, and a reference would
        // compare it with itself.
        const pd::Plot_Preferences before = pd::Preferences();
        pd::Open_Preferences_Dialog();
        // The answer is scripted ahead of the press that asks for a colour; "1 2 3" comes back as
        // RGB(1, 2, 3).
        kit::script::Answer(kit::Common_OK, "1 2 3");
        Press(res::Page_Graph_2D, 1059);
        Choose(res::Page_Contour, 1281, 5);
        kit::WDialogSelect(res::Page_Graph_3D);
        // No change message is queued for this text, so Apply has to pick it up from the field
        // itself.
        kit::WDialogPutString(1284, "Turned");
        if (apply) Press(res::Dialog_Preferences, res::Pref_Apply);
        Press(res::Dialog_Preferences, res::Pref_Exit);
        pd::Serve_Preferences_Dialog();
        EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Preferences));
        // The working copy has the new colour in both rounds; the record differs between them.
        EXPECT_EQ(pd::Working_Preferences().G2D_Background, pd::RGB(1, 2, 3));
        EXPECT_EQ(pd::Preferences().G2D_Background, apply ? pd::RGB(1, 2, 3) : before.G2D_Background);
        EXPECT_EQ(pd::Preferences().Contour_Type, apply ? 5 : before.Contour_Type);
        EXPECT_EQ(pd::Preferences().G3D_Title.trimmed(), apply ? "Turned" : before.G3D_Title.trimmed());
        EXPECT_EQ(pd::Preferences().G2D_Title_Multi, before.G2D_Title_Multi);
    }
}

// The saves write the preferences file where its writer puts it ($HOME/.bks): read back, it
// gives the record; with no HOME the save fails with the dialog's box.
TEST_F(Preferences_Dialog, SavesGoThroughTheFileWriter)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    // The process id keeps runs in parallel out of each other's folders, and the removal below
    // clears what an earlier run with the same id may have left.
    const fs::path home = fs::path(tmp ? tmp : "/tmp") / ("pendrake_preferences_dialog_home_" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const char* old = std::getenv("HOME");
    // Copied into a string because the pointer from getenv may no longer be good once setenv
    // changes HOME.
    const std::string old_home = old ? old : "";
    setenv("HOME", home.c_str(), 1);
    pd::Configure_For_System(kit::Os_Linux);
    pd::Preferences().G3D_Title = "Saved title";
    for (int button : {res::Pref_Save_Global, res::Pref_Save_Local}) {
        pd::Open_Preferences_Dialog();
        Press(res::Dialog_Preferences, button);
        Press(res::Dialog_Preferences, res::Pref_Exit);
        pd::Serve_Preferences_Dialog();
    }
    EXPECT_TRUE(kit::script::Boxes().empty());
    const fs::path file = home / ".bks" / std::string(pd::Start_Config().Preferences_File.trimmed());
    ASSERT_TRUE(fs::exists(file)) << file;
    // Back to defaults first, so that the title found below can have come from the file alone.
    pd::Set_Default_Preferences();
    // Starts at a value other than 0, so that a 0 afterwards was set by the reader.
    int status = 5;
    std::string message(180, ' ');
    pd::Read_Preferences(file.string(), status, message);
    EXPECT_EQ(status, 0) << message;
    EXPECT_EQ(pd::Preferences().G3D_Title.trimmed(), "Saved title");
    // A home whose .bks is a plain file, then no home at all: the box keeps its words and says why.
    const fs::path blocked = home / "blocked";
    fs::create_directories(blocked);
    std::ofstream(blocked / ".bks") << "not a folder\n";
    const std::string blocked_file = (blocked / ".bks" / file.filename()).string();
    for (const bool with_home : {true, false}) {
        if (with_home)
            setenv("HOME", blocked.c_str(), 1);
        else
            unsetenv("HOME");
        pd::Open_Preferences_Dialog();
        Press(res::Dialog_Preferences, res::Pref_Save_Global);
        Press(res::Dialog_Preferences, res::Pref_Exit);
        pd::Serve_Preferences_Dialog();
    }
    // If HOME was unset at the start there is nothing to restore: the loop's last pass has just
    // unset it.
    if (old) setenv("HOME", old_home.c_str(), 1);
    fs::remove_all(home);
    EXPECT_EQ(kit::script::Box_Texts(),
              (std::vector<std::string>{"Trouble saving preferences! Check file!\nUnable to write setting file\nError writing file: " +
                                            blocked_file + " (Not a directory; the file is left as it was)",
                                        "Trouble saving preferences! Check file!\nHOME is not set: no place for the setting file"}));
}

// Load local pref. on a file with a damaged line: the line keeps its value, the rest is read,
// and the box names the file, the line, the item and the word.
TEST_F(Preferences_Dialog, LoadLocalToldOfALineThatKeptItsValue)
{
    const char* tmp = std::getenv("BREMTOK_TEST_TMP");
    const fs::path dir = fs::path(tmp ? tmp : "/tmp") / ("pendrake_preferences_load_local_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path before = fs::current_path();
    fs::current_path(dir);
    pd::Configure_For_System(kit::Os_Linux);
    const std::string name(pd::Start_Config().Preferences_File.trimmed());
    std::ifstream in(std::string(BREMTOK_SOURCE) + "/tests/damage/fixtures/pendrake_preferences/pdrk050.set");
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    ASSERT_EQ(lines.size(), 59u);
    lines[39] = "         0       1.5         1         2         5";
    std::ofstream out(name);
    for (const std::string& l : lines) out << l << "\n";
    // Closed here so that the whole text is on disk before the dialog reads it.
    out.close();
    pd::Set_Default_Preferences();
    // Set after the defaults, so a style still at 6 shows that the damaged line left the record
    // alone.
    pd::Preferences().Ycalc_Curve.Style = 6;
    pd::Open_Preferences_Dialog();
    Press(res::Dialog_Preferences, res::Pref_Load_Local);
    Press(res::Dialog_Preferences, res::Pref_Exit);
    pd::Serve_Preferences_Dialog();
    // The process leaves the folder before it is removed.
    fs::current_path(before);
    fs::remove_all(dir);
    // Apply was not pressed: the load itself puts its values in the record.
    EXPECT_EQ(pd::Preferences().Ycalc_Curve.Style, 6);
    EXPECT_EQ(pd::Preferences().QV_Excluded_Colour, 3);
    EXPECT_EQ(kit::script::Box_Texts(),
              std::vector<std::string>{"WARNING: Reading local preferences file.\r" + name +
                                       ", line 40, item 2 (line style): \"1.5\" is not a whole number\n"
                                       "The settings of these lines keep their defaults."});
}

TEST_F(Preferences_Dialog, PaletteAAtEightLevelsLeavesTheRestAndFieldRulesHold)
{
    pd::Plot_Preferences& pr = pd::Preferences();
    pr.Contour_Levels = 10, pr.Contour_Granularity = 70;
    // A filler colour that is not in Palette A marks the entries the palette leaves alone.
    for (int& c : pr.Contour_Palette) c = pd::RGB(7, 7, 7);
    pd::Open_Preferences_Dialog();
    EXPECT_EQ(pr.Contour_Granularity, 50);  // forced into its range as the pages fill
    kit::WDialogSelect(res::Page_Contour);
    int levels = 0;
    kit::WDialogGetMenu(1442, levels);
    // The record's 10 levels come up as menu option 2, which means 8: the eighth colour button is
    // enabled and the ninth is not.
    EXPECT_EQ(levels, 2);
    EXPECT_EQ(kit::Field_State(res::Palette_Button_1 + 7), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::Palette_Button_1 + 8), kit::Field_Disabled);
    Press(res::Page_Contour, res::Palette_A);
    Press(res::Dialog_Preferences, res::Pref_Apply);
    Press(res::Dialog_Preferences, res::Pref_Exit);
    pd::Serve_Preferences_Dialog();
    const int eight[] = {pd::RGB(255, 255, 192), pd::RGB(255, 255, 0), pd::RGB(192, 255, 0), pd::RGB(0, 255, 0),
                         pd::RGB(0, 128, 128),   pd::RGB(0, 0, 255),   pd::RGB(128, 0, 128), pd::RGB(255, 0, 0)};
    // Entries 0 to 7 take the palette's colours; 8 to 19 keep the filler.
    for (int k = 0; k < 20; ++k) EXPECT_EQ(pr.Contour_Palette[static_cast<std::size_t>(k)], k < 8 ? eight[k] : pd::RGB(7, 7, 7)) << k;
    EXPECT_EQ(pr.Contour_Levels, 8);
}

TEST_F(Preferences_Dialog, TheAllRowSetsEveryRow)
{
    pd::Open_Preferences_Dialog();
    Choose(res::Page_Profiles, res::All_Style, 1);  // "------": nothing
    pd::Serve_Preferences_Dialog();
    for (const pd::Line_Pref& l : pd::Working_Preferences().Profile_Line) EXPECT_NE(l.Style, -1);

    pd::Open_Preferences_Dialog();
    Choose(res::Page_Profiles, res::All_Style, 2);  // "-None-"
    Choose(res::Page_Profiles, res::All_Marker, 3);  // "circle"
    Press(res::Dialog_Preferences, res::Pref_Apply);
    // Checked before the loop's end: the pitch lists while the dialog is loaded.
    kit::Message m;
    m.win = res::Dialog_Preferences, m.value1 = res::Pref_Exit;
    kit::script::Queue(kit::Push_Button, m);
    pd::Serve_Preferences_Dialog();
    // Option 2 of the style list is stored as -1 and option 3 of the marker list as 2.
    for (const pd::Line_Pref& l : pd::Preferences().Profile_Line) {
        EXPECT_EQ(l.Style, -1);
        EXPECT_EQ(l.Marker, 2);
    }
    pd::Open_Preferences_Dialog();
    kit::WDialogSelect(res::Page_Profiles);
    // With all styles at -1 there are no lines to space, so the pitch lists are disabled as soon
    // as the dialog opens, before a message is served.
    for (int pitch : res::Row_Pitch) EXPECT_EQ(kit::Field_State(pitch), kit::Field_Disabled);
    int all = 0;
    kit::WDialogGetMenu(res::All_Style, all);
    // The "All" row opens on "------" even though the rows now agree.
    EXPECT_EQ(all, 1);
    pd::Serve_Preferences_Dialog();
}

TEST_F(Preferences_Dialog, ThePageFollowsThePlotMode)
{
    // rows_open is the expected state of the Profiles and Prf tabs. The last case has a 3D mode
    // and an open quick view, and the quick view decides the page.
    struct Case {
        const char* mode;
        bool quick_view;
        int page;
        bool rows_open;
    } cases[] = {{"none", false, res::Page_Environment, true}, {"multi", false, res::Page_Graph_2D, true},
                 {"graph3d", false, res::Page_Graph_3D, false}, {"graph2dcontour", false, res::Page_Contour, false},
                 {"graph3dsurf", true, res::Page_Quick_View, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // Mode and quick view are set before the dialog opens, since the page is checked before
        // any message is served.
        pd::Main_Plot().mode = c.mode;
        pd::Quick_View().qv_open = c.quick_view;
        pd::Open_Preferences_Dialog();
        kit::WDialogSelect(res::Dialog_Preferences);
        int page = 0;
        kit::WDialogGetTab(res::Preferences_Tab, page);
        EXPECT_EQ(page, c.page);
        for (int p : {res::Page_Profiles, res::Page_Prf})
            EXPECT_EQ(kit::Tab_State(res::Preferences_Tab, p), c.rows_open ? kit::Field_Enabled : kit::Field_Disabled);
        pd::Serve_Preferences_Dialog();
    }
    pd::Quick_View().qv_open = false;
}

TEST_F(Preferences_Dialog, ARefinementProgramTooLongForItsFieldIsRefused)
{
    const std::string before(pd::Preferences().Refinement_Exe.trimmed());
    pd::Open_Preferences_Dialog();
    // This path has 42 characters against the field's 30; the second one, with 14, fits.
    kit::script::Answer(kit::Common_OK, "/a/rather/long/directory/of/programs/brk2k");
    kit::script::Answer(kit::Common_OK);  // the refusal's box
    Press(res::Page_Environment, 1564);
    kit::script::Answer(kit::Common_OK, "/opt/bin/brk2k");
    Press(res::Page_Environment, 1564);
    Press(res::Dialog_Preferences, res::Pref_Apply);
    pd::Serve_Preferences_Dialog();
    // Exactly one box means the short path was taken without complaint. The assertion also guards
    // the index below.
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Box_Texts()[0].find("longer than 30 characters"), std::string::npos);
    EXPECT_EQ(pd::Preferences().Refinement_Exe.trimmed(), "/opt/bin/brk2k");
    // Shows that the stored path really changed and was not the default all along.
    EXPECT_NE(before, "/opt/bin/brk2k");
}

}  // namespace
