// Gransim's window on the headless kit, through its menu commands and field messages: the
// switched groups, the field rules, New, Template, Open, Save as, Pattern Calculation with a
// plotter stub that records its arguments, and View Results.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cmath>
#include <map>
#include <tuple>
#include <thread>

#include "common/fixture_lines.h"
#include "common/menu_walk.h"
#include "common/process_limit.h"
#include "gransim/gransim_session.h"
#include "halvane/base/fixed_text.h"
#include "tools/gransim/gransim_window.h"

namespace {

using namespace bremtok::gransim;
namespace res = bremtok::resources::gransim;
namespace script = kit::script;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

using gransim_test::Command;
using gransim_test::Pump;

std::vector<int> Field_States(std::span<const int> fields)
{
    std::vector<int> v;
    kit::WDialogSelect(res::Dialog_Main);
    for (const int f : fields) v.push_back(kit::Field_State(f));
    return v;
}

std::vector<int> Menu_States()
{
    std::vector<int> v;
    for (const int c : res::Menu_Group) v.push_back(kit::WMenuGetState(c, kit::Item_Enabled));
    return v;
}

// Each atom row's state, rows 1 to the grid's count (the first cell stands for its row).
std::vector<int> Row_States()
{
    std::vector<int> v;
    kit::WDialogSelect(res::Dialog_Main);
    for (int r = 1; r <= kit::Grid_Rows(res::Atoms_Grid); ++r) v.push_back(kit::WInfoGridCell(res::Atoms_Grid, 1, r));
    return v;
}

class GransimWindow : public ::testing::Test {
protected:
    gransim_test::Session session{std::string("gransim_window_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()};
    Gransim_State s;
    void SetUp() override { Open_Gransim(s); }
    // A fresh start of the program in the same folder.
    void Restart()
    {
        script::Reset();
        kit::Register_Dialogs(res::Dialogs);
        kit::Register_Menus(res::Menus);
        s = {};
        Open_Gransim(s);
    }
    void Template()
    {
        script::Answer(kit::Common_OK, "SrTiO3_Template.kvf");
        Command(s, res::Cmd_Template);
    }
};

constexpr int E = kit::Field_Enabled, D = kit::Field_Disabled, R = kit::Field_Read_Only;
// Close, Save, Save as, Print and Pattern Calculation with the group on: Print, with no action, greyed.
const std::vector<int> On_Group = {1, 1, 1, 0, 1};

TEST_F(GransimWindow, StartsDisabledAndNewEnablesTheGroupsWithTheTemplatesConditions)
{
    EXPECT_EQ(Menu_States(), std::vector<int>(5, 0));
    EXPECT_EQ(Field_States(res::Field_Group), std::vector<int>(std::size(res::Field_Group), D));
    // The tool bar's buttons show pictures, not words.
    for (const auto& t : kit::script::Tool_Bar())
        if (t.command != 0) { EXPECT_EQ(std::pair(t.width, t.height), std::pair(24, 24)) << t.tip; }
    EXPECT_EQ(kit::script::Client_Dialog(), res::Dialog_Main);  // the form fills the main window
    Command(s, res::Cmd_New);
    EXPECT_EQ(Menu_States(), On_Group);
    std::vector<int> want(std::size(res::Field_Group), E);
    want[4] = want[5] = want[7] = D;  // 1031, 1028, 1034
    EXPECT_EQ(Field_States(res::Field_Group), want);
    // The form shows the template's conditions; the structure is left to type.
    std::string t = "x";
    kit::WDialogGetString(res::Title_Field, t);
    EXPECT_EQ(t, "Default Powder Pattern (neutrons)");
    int selected = 0;
    kit::WDialogGetRadioButton(res::Xray_Button, selected);
    EXPECT_EQ(selected, res::Neutron_Button);
    int n = 0;
    kit::WGridGetCellInteger(res::Multiplier_Grid, 2, 1, n);
    EXPECT_EQ(n, 1);
    for (const auto& [field, column, shown] : std::vector<std::tuple<int, int, std::string>>{
             {res::Lambda_Field, 0, "1.56000"}, {res::Fwhm_Grid, 3, "0.12000"}, {res::Range_Grid, 3, "140.00"},
             {res::Background_Field, 0, "20.000"}, {res::Lorentzian_Field, 0, "4900.000"}, {res::Gaussian_Field, 0, "4900.000"},
             {res::Distortion_Field, 0, "0.50"}, {res::Group_Field, 0, ""}, {res::Cell_Grid, 1, ""}}) {
        std::string shown_text;
        if (column == 0)
            kit::WDialogGetString(field, shown_text);
        else
            shown_text = script::Cell_Text(res::Dialog_Main, field, column, 1);
        shown_text.erase(0, shown_text.find_first_not_of(' ') == std::string::npos ? shown_text.size() : shown_text.find_first_not_of(' '));
        EXPECT_EQ(std::string(halvane::text::Trimmed(shown_text)), shown) << field;
    }
    // A form that cannot be read: its group's box; Pattern Calculation and Close write nothing,
    // and Close leaves the form as it is.
    Command(s, res::Cmd_Calculation);
    script::Type(res::Dialog_Main, res::Title_Field, "kept");
    Command(s, res::Cmd_Close);
    EXPECT_EQ(gransim_test::Box_Texts(),
              std::vector<std::string>({"Problems reading cell parameters!", "Problems reading cell parameters!"}));
    EXPECT_EQ(s.Status, 0);
    kit::WDialogGetString(res::Title_Field, t);
    EXPECT_EQ(t, "kept");
    EXPECT_EQ(Menu_States(), On_Group);
    EXPECT_TRUE(std::filesystem::is_empty(session.Path()));
}

TEST_F(GransimWindow, FieldRules)
{
    Command(s, res::Cmd_New);
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 3);
    Pump(s);
    EXPECT_EQ(Field_States({{res::Atoms_Grid}}), std::vector<int>({E}));
    EXPECT_EQ(Row_States(), std::vector<int>({E, E, E, R, R, R, R, R, R}));
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 9);
    Pump(s);
    EXPECT_EQ(kit::Grid_Rows(res::Atoms_Grid), 12);
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, -12);
    Pump(s);
    EXPECT_EQ(Field_States({{res::Atoms_Grid}}), std::vector<int>({D}));
    const int supercell[] = {res::Distortion_Field, res::Multiplier_Grid, res::Atom_List_Box};
    script::Click(res::Dialog_Main, res::Supercell_Box);
    Pump(s);
    EXPECT_EQ(Field_States(supercell), std::vector<int>({E, E, E}));
    script::Click(res::Dialog_Main, res::Atom_List_Box);
    script::Click(res::Dialog_Main, res::Reflection_List_Box);
    Pump(s);
    EXPECT_TRUE(s.Atom_List && s.Reflection_List);
    script::Click(res::Dialog_Main, res::Supercell_Box);
    Pump(s);
    EXPECT_EQ(Field_States(supercell), std::vector<int>({D, D, D}));
    // Browse puts the chosen directory into its field, the current one when cancelled.
    script::Answer(kit::Common_OK, "/tmp");
    script::Click(res::Dialog_Main, res::Browse_Button);
    Pump(s);
    std::string dir;
    kit::WDialogGetString(res::Work_Dir_Field, dir);
    EXPECT_EQ(dir, "/tmp");
    script::Answer(kit::Common_Cancel);
    script::Click(res::Dialog_Main, res::Browse_Button);
    Pump(s);
    kit::WDialogGetString(res::Work_Dir_Field, dir);
    EXPECT_EQ(dir, std::filesystem::current_path().string());
}

TEST_F(GransimWindow, AWorkingFolderDeeperThanItsOldFieldIsWhereThePatternGoes)
{
    // The folder chosen by Browse was taken to 255 characters, in the field and out of it.
    const std::filesystem::path deep = session.Path() / std::string(200, 'w') / std::string(80, 'x');
    std::filesystem::create_directories(deep);
    Template();
    ASSERT_EQ(s.Code, "SrTiO3_Template");
    script::Answer(kit::Common_OK, deep.string());
    script::Click(res::Dialog_Main, res::Browse_Button);
    Pump(s);
    std::string dir;
    kit::WDialogGetString(res::Work_Dir_Field, dir);
    EXPECT_EQ(dir, deep.string());
    setenv("BREMTOK", (session.Path() / "no_plotter").c_str(), 1);
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(std::filesystem::current_path(), deep);
    EXPECT_TRUE(std::filesystem::exists(deep / "SrTiO3_Template_gransim.dat"));
}

TEST_F(GransimWindow, TemplateThenPatternCalculationStartsThePlotter)
{
    const std::filesystem::path stub = session.Path() / "suite";
    Write_File(stub / "Pendrake", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$PWD/plotter.part\"\nmv \"$PWD/plotter.part\" \"$PWD/plotter.txt\"\n");
    std::filesystem::permissions(stub / "Pendrake", std::filesystem::perms::owner_all);
    setenv("BREMTOK", stub.c_str(), 1);
    Template();
    ASSERT_EQ(s.Code, "SrTiO3_Template");
    EXPECT_EQ(s.Atoms.Num_Atoms, 3);
    // A file of 3 atoms shows 5 rows, the last two read-only.
    EXPECT_EQ(Row_States(), std::vector<int>({E, E, E, R, R}));
    std::string name;
    kit::WDialogGetString(res::Output_File_Field, name);
    EXPECT_EQ(name, "SrTiO3_Template_gransim.dat");
    script::Choose_Menu(res::Cmd_Results);
    Pump(s);
    EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>({"The file SrTiO3_Template.powder does not exist!"}));
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(gransim_test::Box_Texts().size(), 1u);
    const std::vector<std::string> lines = bremtok_test::Lines_Of(Read_File("SrTiO3_Template_gransim.dat"));
    ASSERT_EQ(lines.size(), 350u);
    EXPECT_EQ(lines[0], "!Powder diffraction pattern calculation for SrTiO3  => lambda,Ls,Gs:  1.5600 4900.0 4900.0");
    for (int i = 0; i < 250 && !std::filesystem::exists("plotter.txt"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Its size its own, its top left below this window's bars, the pattern's format named.
    EXPECT_EQ(bremtok_test::Lines_Of(Read_File("plotter.txt")),
              std::vector<std::string>({"SrTiO3_Template_gransim.dat", "-", "-", "80", "150", "FreeFormat"}));
    unsetenv("BREMTOK");
    // The report opens in the editor, which holds the loop until its close box.
    Command(s, res::Cmd_Results);
    EXPECT_EQ(gransim_test::Box_Texts().size(), 1u);
    const auto& calls = script::Calls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "edit SrTiO3_Template.powder"), calls.end());
}

TEST_F(GransimWindow, OutputNamesFromTheForm)
{
    Template();
    for (const auto& [typed, name] : std::vector<std::pair<std::string, std::string>>{
             {"", "SrTiO3_Template_gransim.dat"}, {"out", "out.dat"}, {"x.dat.txt", "x.dat.txt"}}) {
        script::Type(res::Dialog_Main, res::Output_File_Field, typed);
        Pump(s);
        ASSERT_TRUE(Read_Dialog(s));
        EXPECT_EQ(s.Output_File, name);
    }
    // No atoms, an unreadable number: the group's box, nothing more read.
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, -3);
    Pump(s);
    EXPECT_FALSE(Read_Dialog(s));
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 3);
    script::Type(res::Dialog_Main, res::Lambda_Field, "1.5x");
    Pump(s);
    EXPECT_FALSE(Read_Dialog(s));
    EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>({"No atoms was defined!", "Problem reading wavelength value!"}));
}

// Save and Pattern Calculation on a disk that takes no more than 100 bytes a file: the box names
// the file and the system's reason, and the file saved before stays as it was.
TEST_F(GransimWindow, AWriteThatFailsSaysWhy)
{
    Template();
    Command(s, res::Cmd_Save);
    const std::string saved = Read_File("SrTiO3_Template.kvf");
    const std::size_t earlier = gransim_test::Box_Texts().size();
    {
        const auto previous = std::signal(SIGXFSZ, SIG_IGN);
        const bremtok_test::Limit size(RLIMIT_FSIZE, 100);
        Command(s, res::Cmd_Save);
        Command(s, res::Cmd_Calculation);
        std::signal(SIGXFSZ, previous);
    }
    const std::vector<std::string> boxes = gransim_test::Box_Texts();
    EXPECT_EQ(std::vector<std::string>(boxes.begin() + static_cast<std::ptrdiff_t>(earlier), boxes.end()),
              std::vector<std::string>({"Error writing file: SrTiO3_Template.kvf (File too large; the file is left as it was)",
                                        "Error writing file: SrTiO3_Template_gransim.dat (File too large; the file is left as it was)"}));
    EXPECT_EQ(Read_File("SrTiO3_Template.kvf"), saved);
}

TEST_F(GransimWindow, CancelledOpenKeepsTheJobAndSaveAsRenamesIt)
{
    Template();
    script::Answer(kit::Common_Cancel);
    Command(s, res::Cmd_Open);
    EXPECT_EQ(s.Code, "SrTiO3_Template");
    EXPECT_EQ(Menu_States(), On_Group);
    script::Answer(kit::Common_OK, (session.Path() / "other.kvf").string());
    Command(s, res::Cmd_Save_As);
    EXPECT_EQ(s.Code, "other");
    EXPECT_EQ(s.Input_File, "other.kvf");
    ASSERT_TRUE(std::filesystem::exists("other.kvf"));
    // Open reads the chosen file; Close saves it under its code and disables the form.
    Command(s, res::Cmd_New);
    script::Answer(kit::Common_OK, (session.Path() / "other.kvf").string());
    Command(s, res::Cmd_Open);
    EXPECT_EQ(s.Code, "other");
    EXPECT_EQ(s.Cond.Title, "Powder diffraction pattern calculation for SrTiO3");
    std::filesystem::remove("other.kvf");
    Command(s, res::Cmd_Close);
    EXPECT_TRUE(std::filesystem::exists("other.kvf"));
    EXPECT_EQ(Menu_States(), std::vector<int>(5, 0));
    // Exit ends the loop.
    script::Choose_Menu(res::Cmd_Exit);
    int kind = 0;
    kit::Message m;
    ASSERT_TRUE(kit::WMessagePeek(kind, m));
    EXPECT_FALSE(Serve_Gransim_Message(s, kind, m));
}

// With a job on the form: the files it is saved in, the pattern calculated and the plotter
// started on it, the report's view, the program's page; Print and About, which have nothing to do,
// greyed.
constexpr bremtok_test::Expected_Outcome Job_Rows[] = {
    bremtok_test::View_Changed(res::Cmd_New),
    bremtok_test::Selector(res::Cmd_Template, "file Saving Template for Powder Pattern Calculation"),
    bremtok_test::Selector(res::Cmd_Open, "file Powder Pattern Calculation"),
    bremtok_test::Writes(res::Cmd_Close, "SrTiO3_Template.kvf"),
    bremtok_test::Writes(res::Cmd_Save, "SrTiO3_Template.kvf"),
    bremtok_test::Selector(res::Cmd_Save_As, "file Powder Pattern Calculation"),
    bremtok_test::Greyed(res::Cmd_Print),
    bremtok_test::Ends(res::Cmd_Exit),
    bremtok_test::Starts(res::Cmd_Calculation, "Pendrake", "SrTiO3_Template_gransim.dat"),
    bremtok_test::View_Changed(res::Cmd_Results),
    bremtok_test::Greyed(res::Cmd_About),
    bremtok_test::Help(res::Cmd_Manual, "docs/programs/gransim.md"),
    bremtok_test::Selector(res::Browse_Button, "directory"),
};

// Bare, the form and its commands wait for a job.
constexpr bremtok_test::Expected_Outcome Bare_Rows[] = {
    bremtok_test::Greyed(res::Cmd_Close),
    bremtok_test::Greyed(res::Cmd_Save),
    bremtok_test::Greyed(res::Cmd_Save_As),
    bremtok_test::Greyed(res::Cmd_Calculation),
    bremtok_test::Greyed(res::Browse_Button),
    bremtok_test::Greyed(res::Cmd_Results),  // no job's report to show
};

// Every menu item, tool-bar button and push button of the form acts or stands greyed, from the
// bare start and with a job on the form, and gives the kind of outcome its command is for.
TEST_F(GransimWindow, EveryItemGivesTheOutcomeOfItsKind)
{
    // A plotter that starts and ends.
    const std::filesystem::path suite = session.Path() / "walk_suite";
    Write_File(suite / "Pendrake", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(suite / "Pendrake", std::filesystem::perms::owner_all);
    setenv("BREMTOK", suite.c_str(), 1);
    bool ended = false;
    const auto choose = [&](int command) {
        script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !Serve_Gransim_Message(s, kind, m) || ended;
        if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
    };
    const auto click = [&](int field) {
        script::Click(res::Dialog_Main, field);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !Serve_Gransim_Message(s, kind, m) || ended;
    };
    const auto program_state = [&] { return std::to_string(ended) + s.Code; };
    for (const bool with_job : {false, true}) {
        SCOPED_TRACE(with_job ? "with a job" : "bare");
        const auto prepare = [&] {
            Restart();
            ended = false;
            if (with_job) Template();
        };
        std::vector<bremtok_test::Menu_Walk_Item> walked =
            bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, session.Path(), program_state);
        const auto tools = bremtok_test::Walk_Tool_Bar(res::Tool_Bar_30101, prepare, choose, session.Path(), program_state);
        const auto buttons = bremtok_test::Walk_Push_Buttons(res::Dialogs[0], prepare, click, session.Path(), program_state);
        walked.insert(walked.end(), tools.begin(), tools.end());
        walked.insert(walked.end(), buttons.begin(), buttons.end());
        EXPECT_EQ(bremtok_test::Idle_Items(walked), std::vector<std::string>{});
        bremtok_test::Expect_Outcomes("Gransim", with_job ? "with a job" : "bare", walked,
                                      with_job ? bremtok_test::With_Rows(Job_Rows, {}) : bremtok_test::With_Rows(Job_Rows, Bare_Rows));
        const std::vector<int> greyed = bremtok_test::Greyed_Items(walked);
        for (const int c : {res::Cmd_Print, res::Cmd_About})
            EXPECT_NE(std::find(greyed.begin(), greyed.end(), c), greyed.end()) << c;
    }
    unsetenv("BREMTOK");
}

// The close box asks before it drops what the form holds: Cancel keeps the program, No ends it,
// Yes writes the job file and ends it; a form untouched since it was saved ends at once.
TEST_F(GransimWindow, TheCloseBoxAsksBeforeItDropsTheFormsEdits)
{
    const auto close_box = [&] {
        script::Close_Window(0);
        int kind = 0;
        kit::Message m;
        bool goes_on = true;
        while (kit::WMessagePeek(kind, m)) goes_on = Serve_Gransim_Message(s, kind, m) && goes_on;
        return goes_on;
    };
    Template();
    EXPECT_FALSE(close_box()) << "nothing typed since the template was read";
    EXPECT_TRUE(gransim_test::Box_Texts().empty());
    Restart();
    Template();
    script::Type(res::Dialog_Main, res::Title_Field, "SrTiO3 at 10 K");
    Pump(s);
    script::Answer(0);  // Cancel: the box closed
    EXPECT_TRUE(close_box());
    EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>{"Do you want to save the changes of the form?"});
    script::Answer(kit::Common_No);
    EXPECT_FALSE(close_box());
    EXPECT_EQ(bremtok_test::Lines_Of(Read_File("SrTiO3_Template.kvf"))[0].find("10 K"), std::string::npos);
    script::Answer(kit::Common_Yes);
    EXPECT_FALSE(close_box());
    // The job file Yes wrote reads back with the title typed.
    Gransim_State back;
    back.Input_File = "SrTiO3_Template.kvf";
    back.Code = "SrTiO3_Template";
    Read_Job_File(back);
    EXPECT_EQ(back.Cond.Title, "SrTiO3 at 10 K");
}

// Open, New and Template ask about the form's edits before they replace it, as the close box
// does; a cancelled chooser or question keeps the edits and the mark that the close box asks by.
TEST_F(GransimWindow, EditsAreAskedAboutBeforeAnotherJobReplacesThem)
{
    // The close box with the question closed (the program stays) asks; one with nothing to ask ends.
    const auto close_box = [&](bool asks) {
        const std::size_t before = gransim_test::Box_Texts().size();
        if (asks) script::Answer(0);
        script::Close_Window(0);
        int kind = 0;
        kit::Message m;
        bool goes_on = true;
        while (kit::WMessagePeek(kind, m)) goes_on = Serve_Gransim_Message(s, kind, m) && goes_on;
        EXPECT_EQ(goes_on, asks);
        EXPECT_EQ(gransim_test::Box_Texts().size(), before + (asks ? 1 : 0));
    };
    const auto title = [] {
        std::string t;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogGetString(res::Title_Field, t);
        return t;
    };
    const std::string question = "Do you want to save the changes of the form?";
    Template();
    script::Answer(kit::Common_OK, (session.Path() / "other.kvf").string());
    Command(s, res::Cmd_Save_As);
    Template();
    script::Type(res::Dialog_Main, res::Title_Field, "SrTiO3 at 10 K");
    Pump(s);
    // No to the question, then the chooser cancelled: the form and its mark stay.
    script::Answer(kit::Common_No);
    script::Answer(kit::Common_Cancel);
    Command(s, res::Cmd_Open);
    EXPECT_EQ(gransim_test::Box_Texts(), std::vector<std::string>{question});
    EXPECT_EQ(title(), "SrTiO3 at 10 K");
    close_box(true);
    // The question cancelled: no chooser, the form stays; so for New and Template.
    for (const int command : {res::Cmd_Open, res::Cmd_New, res::Cmd_Template}) {
        script::Answer(0);
        Command(s, command);
        EXPECT_EQ(title(), "SrTiO3 at 10 K") << command;
        EXPECT_EQ(s.Code, "SrTiO3_Template") << command;
    }
    close_box(true);
    EXPECT_EQ(Read_File("SrTiO3_Template.kvf").find("10 K"), std::string::npos);
    // Yes saves the edits, then the other job replaces them.
    script::Answer(kit::Common_Yes);
    script::Answer(kit::Common_OK, (session.Path() / "other.kvf").string());
    Command(s, res::Cmd_Open);
    EXPECT_NE(Read_File("SrTiO3_Template.kvf").find("SrTiO3 at 10 K"), std::string::npos);
    EXPECT_EQ(s.Code, "other");
    // No drops them: the file shown stays as it was.
    const std::string other = Read_File("other.kvf");
    script::Type(res::Dialog_Main, res::Title_Field, "dropped");
    Pump(s);
    script::Answer(kit::Common_No);
    script::Answer(kit::Common_OK, (session.Path() / "SrTiO3_Template.kvf").string());
    Command(s, res::Cmd_Open);
    EXPECT_EQ(title(), "SrTiO3 at 10 K");
    EXPECT_EQ(Read_File("other.kvf"), other);
    close_box(false);
}

// The default title names the radiation the form shows; a title of the user's own stays.
TEST_F(GransimWindow, TheDefaultTitleFollowsTheRadiation)
{
    Template();
    const auto title = [] {
        std::string t;
        kit::WDialogSelect(res::Dialog_Main);
        kit::WDialogGetString(res::Title_Field, t);
        return t;
    };
    script::Type(res::Dialog_Main, res::Title_Field, "Default Powder Pattern (neutrons)");
    script::Click(res::Dialog_Main, res::Xray_Button);
    Pump(s);
    EXPECT_EQ(title(), "Default Powder Pattern (X-rays)");
    script::Click(res::Dialog_Main, res::Neutron_Button);
    Pump(s);
    EXPECT_EQ(title(), "Default Powder Pattern (neutrons)");
    script::Type(res::Dialog_Main, res::Title_Field, "SrTiO3");
    script::Click(res::Dialog_Main, res::Xray_Button);
    Pump(s);
    EXPECT_EQ(title(), "SrTiO3");
    ASSERT_TRUE(Read_Dialog(s));
    EXPECT_EQ(s.Cond.Job, 0);
}

// The form's four parts are group boxes round their fields.
TEST_F(GransimWindow, TheFormsPartsAreGroupBoxes)
{
    const std::pair<int, const char*> framed[] = {{res::Title_Field, "Title"},
                                                  {res::Cell_Grid, "Crystallographic parameters"},
                                                  {res::Lorentzian_Field, "Size"},
                                                  {res::Gaussian_Field, "Size"},
                                                  {res::Atoms_Grid, "Atoms Information"}};
    for (const auto& [field, caption] : framed) {
        const int box = script::Group_Box_Of(res::Dialog_Main, field);
        ASSERT_NE(box, 0) << field;
        EXPECT_EQ(script::Group_Box_Caption(res::Dialog_Main, box), caption);
    }
    EXPECT_EQ(script::Group_Box_Of(res::Dialog_Main, res::Lambda_Field), 0);
}

// A plotter stand-in that does nothing, so that a calculation starts no window.
void Quiet_Plotter(const std::filesystem::path& dir)
{
    Write_File(dir / "suite" / "Pendrake", "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(dir / "suite" / "Pendrake", std::filesystem::perms::owner_all);
    setenv("BREMTOK", (dir / "suite").c_str(), 1);
}

// The stand-in started by the last calculation has ended: until its watcher sees it end, the
// window takes it for a Pendrake still showing the pattern and asks before starting another.
void Plotter_Ended()
{
    const int child = kit::Last_Started_Child();
    for (int k = 0; k < 2000 && child != 0 && kit::Child_Running(child); ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_FALSE(kit::Child_Running(child));
}

std::string Output_Field()
{
    std::string name;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetString(res::Output_File_Field, name);
    return name;
}

// Every job writes its pattern under its own name: Save as, Open of another job (a CIF here) and
// New each name the pattern after the job's code, a job without a code is named first, and the
// pattern of another job is replaced only when the user says so.
TEST_F(GransimWindow, EachJobWritesItsOwnPattern)
{
    Quiet_Plotter(session.Path());
    Template();
    script::Answer(kit::Common_OK, (session.Path() / "nacl").string());
    Command(s, res::Cmd_Save_As);
    EXPECT_TRUE(std::filesystem::exists("nacl.kvf"));
    EXPECT_FALSE(std::filesystem::exists("nacl"));
    EXPECT_EQ(Output_Field(), "nacl_gransim.dat");
    Command(s, res::Cmd_Calculation);
    const std::string nacl = Read_File("nacl_gransim.dat");
    ASSERT_FALSE(nacl.empty());
    Write_File("caf2.cif",
               "data_caf2\n_cell_length_a 5.4626\n_cell_length_b 5.4626\n_cell_length_c 5.4626\n_cell_angle_alpha 90\n"
               "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'F m -3 m'\nloop_\n"
               "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
               "Ca1 Ca 0 0 0\nF1 F 0.25 0.25 0.25\n");
    script::Answer(kit::Common_OK, (session.Path() / "caf2.cif").string());
    Command(s, res::Cmd_Open);
    EXPECT_EQ(Output_Field(), "caf2_gransim.dat");
    Command(s, res::Cmd_Calculation);
    EXPECT_TRUE(gransim_test::Box_Texts().empty());
    EXPECT_TRUE(std::filesystem::exists("caf2_gransim.dat"));
    EXPECT_TRUE(std::filesystem::exists("caf2.powder"));
    EXPECT_EQ(Read_File("nacl_gransim.dat"), nacl);
    // Another job's pattern typed as the output: No keeps it, Yes replaces it.
    script::Type(res::Dialog_Main, res::Output_File_Field, "nacl_gransim.dat");
    Pump(s);
    script::Answer(kit::Common_No);
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(gransim_test::Box_Texts(),
              std::vector<std::string>{"The file nacl_gransim.dat exists and is not the pattern of the job caf2: replace it?"});
    EXPECT_EQ(Read_File("nacl_gransim.dat"), nacl);
    script::Answer(kit::Common_Yes);
    Command(s, res::Cmd_Calculation);
    EXPECT_NE(Read_File("nacl_gransim.dat"), nacl);
    // Once written by this job, it is the job's own: no second question.
    Plotter_Ended();
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(gransim_test::Box_Texts().size(), 2u);
    // New: a job without a code is named before its pattern is; a name not given writes nothing.
    std::filesystem::remove("caf2.powder");
    script::Answer(kit::Common_No);  // the output name typed is not kept
    Command(s, res::Cmd_New);
    EXPECT_EQ(Output_Field(), "");
    script::Type(res::Dialog_Main, res::Group_Field, "P m -3 m");
    for (int c = 1; c <= 6; ++c) script::Type_Cell(res::Dialog_Main, res::Cell_Grid, c, 1, c <= 3 ? "3.9" : "90");
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 1);
    Pump(s);
    for (int c = 1; c <= 7; ++c)
        script::Type_Cell(res::Dialog_Main, res::Atoms_Grid, c, 1, std::array{"Ti", "Ti", "0", "0", "0", "0.3", "1"}[c - 1]);
    Pump(s);
    const auto before = [] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(".")) v.push_back(e.path().filename().string());
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::string> files = before();
    script::Answer(kit::Common_Cancel);
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(before(), files);
    script::Answer(kit::Common_OK, (session.Path() / "fresh").string());
    Command(s, res::Cmd_Calculation);
    for (const char* f : {"fresh.kvf", "fresh_gransim.dat", "fresh.powder"}) EXPECT_TRUE(std::filesystem::exists(f)) << f;
    for (const char* f : {"_gransim.dat", ".powder", "fresh"}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    EXPECT_EQ(Output_Field(), "fresh_gransim.dat");
    // Template, then Open of another job: that job's name.
    Template();
    EXPECT_EQ(Output_Field(), "SrTiO3_Template_gransim.dat");
    script::Answer(kit::Common_OK, (session.Path() / "nacl.kvf").string());
    Command(s, res::Cmd_Open);
    EXPECT_EQ(Output_Field(), "nacl_gransim.dat");
    unsetenv("BREMTOK");
}

const char* const Caf2_Cif =
    "data_caf2\n_cell_length_a 5.4626\n_cell_length_b 5.4626\n_cell_length_c 5.4626\n_cell_angle_alpha 90\n"
    "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'F m -3 m'\nloop_\n"
    "_atom_site_label\n_atom_site_type_symbol\n_atom_site_fract_x\n_atom_site_fract_y\n_atom_site_fract_z\n"
    "Ca1 Ca 0 0 0\nF1 F 0.25 0.25 0.25\n";

// The Occ column of the report's atom listing, by label.
std::map<std::string, std::string> Listed_Occ(const std::string& report)
{
    std::map<std::string, std::string> occ;
    bool listing = false;
    for (const std::string& l : bremtok_test::Lines_Of(Read_File(report))) {
        if (l.find("Occ") != std::string::npos) listing = true;
        const std::string label(halvane::text::Trimmed(l.substr(std::min<std::size_t>(4, l.size()), 11)));
        if (listing && l.size() >= 70 && (label.starts_with("Ca") || label.starts_with("F")))
            occ[label] = l.substr(60, 10);
    }
    return occ;
}

// A job opened after a supercell job starts from its own file: a CIF brings no supercell, no
// lists and no title of the job before it.
TEST_F(GransimWindow, AJobOpenedStartsFromItsOwnFile)
{
    Quiet_Plotter(session.Path());
    Template();
    script::Type(res::Dialog_Main, res::Title_Field, "SrTiO3 supercell");
    script::Click(res::Dialog_Main, res::Supercell_Box);
    Pump(s);
    script::Type(res::Dialog_Main, res::Distortion_Field, "0.1");
    for (int c = 1; c <= 3; ++c) script::Type_Cell(res::Dialog_Main, res::Multiplier_Grid, c, 1, c == 1 ? "2" : "1");
    script::Click(res::Dialog_Main, res::Reflection_List_Box);
    Pump(s);
    Command(s, res::Cmd_Save);
    Command(s, res::Cmd_Calculation);
    ASSERT_EQ(gransim_test::Box_Texts(), std::vector<std::string>{});
    ASSERT_NE(Read_File("SrTiO3_Template.powder").find("SUPERCELL Calculations"), std::string::npos);
    ASSERT_NE(Read_File("SrTiO3_Template.powder").find("LIST OF REFLECTIONS AND STRUCTURE FACTORS"), std::string::npos);
    Write_File("caf2.cif", Caf2_Cif);
    script::Answer(kit::Common_OK, (session.Path() / "caf2.cif").string());
    Command(s, res::Cmd_Open);
    bool on = true;
    kit::WDialogSelect(res::Dialog_Main);
    kit::WDialogGetCheckBox(res::Supercell_Box, on);
    EXPECT_FALSE(on);
    kit::WDialogGetCheckBox(res::Reflection_List_Box, on);
    EXPECT_FALSE(on);
    // The supercell's fields, greyed, show the CIF job's values, not the earlier job's.
    EXPECT_EQ(kit::Field_State(res::Distortion_Field), kit::Field_Disabled);
    float side = 0;
    kit::WDialogGetReal(res::Distortion_Field, side);
    EXPECT_FLOAT_EQ(side, 0.5f);
    for (int c = 1; c <= 3; ++c) EXPECT_EQ(script::Cell_Text(res::Dialog_Main, res::Multiplier_Grid, c, 1), "1") << c;
    Plotter_Ended();
    Command(s, res::Cmd_Calculation);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    const std::string report = Read_File("caf2.powder");
    EXPECT_EQ(report.find("SUPERCELL"), std::string::npos);
    EXPECT_EQ(report.find("LIST OF REFLECTIONS AND STRUCTURE FACTORS"), std::string::npos);
    EXPECT_EQ(bremtok_test::Lines_Of(Read_File("caf2_gransim.dat"))[0].rfind("!Default Powder Pattern (neutrons)", 0), 0u);
    unsetenv("BREMTOK");
}

// Fluorite typed as the form's note says (Ca 4, F 8 at full sites) in a supercell: the listing
// gives each generated atom its occupancy, 1, never the group's 192 over the site's multiplicity.
TEST_F(GransimWindow, TheSupercellListingGivesEachAtomItsOccupancy)
{
    Quiet_Plotter(session.Path());
    Command(s, res::Cmd_New);
    script::Type(res::Dialog_Main, res::Group_Field, "F m -3 m");
    for (int c = 1; c <= 6; ++c) script::Type_Cell(res::Dialog_Main, res::Cell_Grid, c, 1, c <= 3 ? "5.4626" : "90");
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 2);
    Pump(s);
    const std::array<std::array<const char*, 7>, 2> atoms = {
        {{"Ca", "Ca", "0", "0", "0", "0.6", "4"}, {"F", "F", "0.25", "0.25", "0.25", "0.8", "4"}}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 7; ++c) script::Type_Cell(res::Dialog_Main, res::Atoms_Grid, c, r, atoms[r - 1][c - 1]);
    script::Click(res::Dialog_Main, res::Supercell_Box);
    Pump(s);
    script::Type(res::Dialog_Main, res::Distortion_Field, "0.1");
    Pump(s);
    script::Answer(kit::Common_OK, (session.Path() / "caf2").string());
    Command(s, res::Cmd_Calculation);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    const std::map<std::string, std::string> occ = Listed_Occ("caf2.powder");
    ASSERT_EQ(occ.size(), 12u);  // 4 Ca and 8 F (F at a site of 8 typed 4: half full)
    for (const auto& [label, value] : occ) EXPECT_EQ(value, label[0] == 'C' ? "    1.0000" : "    0.5000") << label;
    unsetenv("BREMTOK");
}

// A POWfile line after the atoms names the pattern; a junk or cut CIF is refused in a box
// that names the file and the reader's reason, and the job shown stays.
TEST_F(GransimWindow, OpenReadsAPatternNameAfterTheAtomsAndRefusesDamagedFiles)
{
    Write_File("late.kvf", "Title  late\nCell 3.9 3.9 3.9 90 90 90\nSpgr P m -3 m\nAtom Ti Ti 0 0 0 0.3 1\nPOWfile late_pattern.dat\n");
    script::Answer(kit::Common_OK, (session.Path() / "late.kvf").string());
    Command(s, res::Cmd_Open);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    EXPECT_EQ(Output_Field(), "late_pattern.dat");
    const std::string cif = Caf2_Cif;
    Write_File("junk.cif", "\x01\x02 not a crystal \xff\n\n");
    Write_File("cut.cif", cif.substr(0, cif.find("loop_") + 30));
    Write_File("nothing.cif", "data_nothing\n_cell_length_a 5\n_cell_length_b 5\n_cell_length_c 5\n_cell_angle_alpha 90\n"
                              "_cell_angle_beta 90\n_cell_angle_gamma 90\n_symmetry_space_group_name_H-M 'P 1'\n");
    // The cut file ends in a name of its atom loop, and is refused as cut there.
    const std::pair<const char*, std::string> files[] = {
        {"junk.cif", " cannot be read. The file junk.cif is not a text file (line 1 holds the byte 0x01, of no text)"},
        {"nothing.cif", " cannot be read. Error reading atoms: the file holds no loop of "
                        "_atom_site_fract_x, _atom_site_fract_y and _atom_site_fract_z"},
        {"cut.cif", " cannot be read. => Line 11 of the CIF file ends with _atom_s: no value follows it, the file is cut => "
                    "The file cut.cif ends inside its line 11, \"_atom_s\", which has no line end: the file was cut"}};
    for (const auto& [name, reason] : files) {
        SCOPED_TRACE(name);
        const std::size_t before = gransim_test::Box_Texts().size();
        script::Answer(kit::Common_OK, (session.Path() / name).string());
        Command(s, res::Cmd_Open);
        ASSERT_EQ(gransim_test::Box_Texts().size(), before + 1);
        EXPECT_EQ(gransim_test::Box_Texts().back(), std::string("The file ") + name + reason);
        EXPECT_EQ(s.Code, "late");
    }
}

// A binary file named as a job (kvf or CIF) is no text: refused before it is read, the box
// whole however long its name, naming the byte and its line, never showing the bytes or
// calling the file cut (the "the file was cu").
TEST_F(GransimWindow, ABinaryJobIsRefusedAsNoTextInAWholeBox)
{
    Write_File("late.kvf", "Title  late\nCell 3.9 3.9 3.9 90 90 90\nSpgr P m -3 m\nAtom Ti Ti 0 0 0 0.3 1\n");
    script::Answer(kit::Common_OK, (session.Path() / "late.kvf").string());
    Command(s, res::Cmd_Open);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    const std::string bytes = std::string("Title  x\nCell 3.9 3.9 3.9 90 90 90\n\x7f\x45\x4c\x46\x02\x01\x01", 40) + std::string(300, '\x03');
    const std::string base = "a_job_whose_name_is_long_enough_that_its_box_runs_well_past_one_hundred_and_fifty_characters";
    for (const std::string& name : {base + ".kvf", base + ".cif"}) {
        SCOPED_TRACE(name);
        Write_File(name, bytes);
        const std::size_t before = gransim_test::Box_Texts().size();
        script::Answer(kit::Common_OK, (session.Path() / name).string());
        Command(s, res::Cmd_Open);
        ASSERT_EQ(gransim_test::Box_Texts().size(), before + 1);
        const std::string box = gransim_test::Box_Texts().back();
        EXPECT_EQ(box, "The file " + name + " cannot be read. The file " + name +
                           " is not a text file (line 3 holds the byte 0x7f, of no text)");
        EXPECT_EQ(box.find_first_of(std::string("\x01\x02\x03\x7f", 4)), std::string::npos);
        EXPECT_EQ(box.find(" cut"), std::string::npos);
        EXPECT_EQ(s.Code, "late");
    }
}

// A job written by hand as docs/programs/gransim.md writes its lines (one blank after each
// keyword, an X-ray job without a title): File > Open puts every condition on the form and the
// default title names X-rays; a line that names no keyword is refused with its file, line and
// text, and the job shown stays.
TEST_F(GransimWindow, AJobWrittenAsTheDocsShowIsReadWholeAndAnUnknownLineRefused)
{
    const std::string head = "! written by hand\nCell 3.9 3.9 3.9 90 90 90\nSpgr P m -3 m\nJobtype X-rays\nLambda 1.5406\n"
                             "UVWX 0.05 -0.03 0.2 0.004\nPattern 10 0.02 100\nBackgd 35\nSize_LG 1000 2000\n";
    const std::string atoms = "Atom Sr Sr 0.5 0.5 0.5 0.44 1\nAtom Ti Ti 0 0 0 0.34 1\nAtom O O 0.5 0 0 0.53 3\n";
    Write_File("by_hand.kvf", head + atoms);
    script::Answer(kit::Common_OK, (session.Path() / "by_hand.kvf").string());
    Command(s, res::Cmd_Open);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    ASSERT_TRUE(Read_Dialog(s));
    const Pattern_Conditions& c = s.Cond;
    EXPECT_EQ(c.Job, 0);
    EXPECT_EQ(c.Title, "Default Powder Pattern (X-rays)");
    for (const auto& [got, want] : std::vector<std::pair<float, float>>{{c.Lambda, 1.5406f}, {c.U, 0.05f}, {c.V, -0.03f}, {c.W, 0.2f},
                                                                        {c.X, 0.004f}, {c.Thmin, 10.0f}, {c.Step, 0.02f},
                                                                        {c.Thmax, 100.0f}, {c.Background, 35.0f},
                                                                        {c.Ls, 1000.0f}, {c.Gs, 2000.0f}})
        EXPECT_FLOAT_EQ(got, want);
    Write_File("titled.kvf", "Title My SrTiO3\n" + head + atoms);
    script::Answer(kit::Common_OK, (session.Path() / "titled.kvf").string());
    Command(s, res::Cmd_Open);
    ASSERT_TRUE(Read_Dialog(s));
    EXPECT_EQ(s.Cond.Title, "My SrTiO3");

    Write_File("typo.kvf", "Title Typo\n" + head + "Lamda 2.0\n" + atoms);
    script::Answer(kit::Common_OK, (session.Path() / "typo.kvf").string());
    Command(s, res::Cmd_Open);
    EXPECT_EQ(gransim_test::Box_Texts(),
              std::vector<std::string>{"The file typo.kvf cannot be read. typo.kvf, line 11: \"Lamda 2.0\" names no keyword of a Gransim job"});
    EXPECT_EQ(s.Code, "titled");
    ASSERT_TRUE(Read_Dialog(s));
    EXPECT_EQ(s.Cond.Title, "My SrTiO3");
    EXPECT_FLOAT_EQ(s.Cond.Lambda, 1.5406f);
}

// Fluorite typed into the form as its note says (Occ = site multiplicity x occupancy): the peaks
// of the neutron pattern against pymatgen's, and the listing's multiplicities against its sites.
TEST_F(GransimWindow, FluoriteTypedAsTheFormSaysAgreesWithPymatgen)
{
    Quiet_Plotter(session.Path());
    std::map<std::string, int> site_mult;
    struct Peak {
        double tth, intensity;
        std::string hkl;
    };
    std::vector<Peak> peaks;
    for (const auto& w : bremtok_test::Fixture_Words("caf2_neutrons_pymatgen.txt", 12)) {
        if (w[0] == "site") site_mult[w[1]] = std::stoi(w[3]);
        else peaks.push_back({std::stod(w[1]), std::stod(w[6]), w[2] + w[3] + w[4]});
    }
    ASSERT_EQ(site_mult.size(), 2u);
    Command(s, res::Cmd_New);
    script::Type(res::Dialog_Main, res::Group_Field, "F m -3 m");
    for (int c = 1; c <= 6; ++c) script::Type_Cell(res::Dialog_Main, res::Cell_Grid, c, 1, c <= 3 ? "5.4626" : "90");
    script::Step_Spinner(res::Dialog_Main, res::Atom_Count_Field, 2);
    Pump(s);
    const std::array<std::array<std::string, 7>, 2> atoms = {
        {{"Ca", "Ca", "0", "0", "0", "0.6", std::to_string(site_mult["Ca"])},
         {"F", "F", "0.25", "0.25", "0.25", "0.8", std::to_string(site_mult["F"])}}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 7; ++c) script::Type_Cell(res::Dialog_Main, res::Atoms_Grid, c, r, atoms[r - 1][c - 1]);
    // Narrow Gaussian peaks on a fine grid without background, so that each window holds its peak.
    for (const auto& [column, value] : std::vector<std::pair<int, const char*>>{{1, "0"}, {2, "0"}, {3, "0.0004"}, {4, "0"}})
        script::Type_Cell(res::Dialog_Main, res::Fwhm_Grid, column, 1, value);
    for (const auto& [column, value] : std::vector<std::pair<int, const char*>>{{1, "10"}, {2, "0.005"}, {3, "100"}})
        script::Type_Cell(res::Dialog_Main, res::Range_Grid, column, 1, value);
    for (const int f : {res::Lorentzian_Field, res::Gaussian_Field}) script::Type(res::Dialog_Main, f, "100000");
    script::Type(res::Dialog_Main, res::Background_Field, "0");
    Pump(s);
    script::Answer(kit::Common_OK, (session.Path() / "caf2").string());
    Command(s, res::Cmd_Calculation);
    ASSERT_TRUE(gransim_test::Box_Texts().empty());
    const std::vector<std::string> lines = bremtok_test::Lines_Of(Read_File("caf2_gransim.dat"));
    ASSERT_GT(lines.size(), 2u);
    std::vector<double> y;
    for (std::size_t i = 2; i < lines.size(); ++i)
        for (std::size_t at = 0; at + 16 <= lines[i].size(); at += 16) y.push_back(std::stod(lines[i].substr(at, 16)));
    ASSERT_EQ(y.size(), 18001u);
    std::vector<double> area;
    for (const Peak& p : peaks) {
        double a = 0.0;
        for (std::size_t i = 0; i < y.size(); ++i)
            if (std::fabs(10.0 + 0.005 * static_cast<double>(i) - p.tth) < 0.25) a += y[i];
        area.push_back(a);
    }
    const double top = *std::max_element(area.begin(), area.end());
    for (std::size_t k = 0; k < peaks.size(); ++k)
        EXPECT_NEAR(100.0 * area[k] / top, peaks[k].intensity, 0.01 * peaks[k].intensity + 0.1) << peaks[k].hkl;
    // The listing gives each atom its site's multiplicity.
    const std::string report = Read_File("caf2.powder");
    const std::vector<std::string> listed = bremtok_test::Lines_Of(report);
    std::map<std::string, int> listed_mult;
    for (const std::string& l : listed)
        if (l.size() > 80 && (l.substr(4, 3) == "Ca " || l.substr(4, 2) == "F ")) listed_mult[std::string(halvane::text::Trimmed(l.substr(4, 10)))] = std::stoi(l.substr(71, 9));
    EXPECT_EQ(listed_mult, site_mult);
    unsetenv("BREMTOK");
}

// A second calculation of the same pattern while the Pendrake started on it still shows it:
// a question, No keeps that one, Yes starts another.
TEST_F(GransimWindow, APendrakeStillShowingThePatternIsAskedAbout)
{
    const std::filesystem::path stub = session.Path() / "suite";
    Write_File(stub / "Pendrake", "#!/bin/sh\necho \"$1 $4 $5\" >> \"$PWD/starts.txt\"\nwhile [ -d \"$PWD\" ] && [ ! -e \"$PWD/stop\" ]; do sleep 0.05; done\n");
    std::filesystem::permissions(stub / "Pendrake", std::filesystem::perms::owner_all);
    setenv("BREMTOK", stub.c_str(), 1);
    const auto starts = [] { return bremtok_test::Lines_Of(Read_File("starts.txt")).size(); };
    const auto wait_for = [&](std::size_t n) {
        for (int i = 0; i < 500 && starts() < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
        return starts();
    };
    Template();
    Command(s, res::Cmd_Calculation);
    ASSERT_EQ(wait_for(1), 1u);
    script::Answer(kit::Common_No);
    Command(s, res::Cmd_Calculation);
    ASSERT_EQ(gransim_test::Box_Texts().size(), 1u);
    // The question says what No leaves and how to see the new pattern in the Pendrake shown.
    EXPECT_EQ(gransim_test::Box_Texts()[0],
              "Pendrake, started on SrTiO3_Template_gransim.dat, still shows its earlier pattern.\n"
              "Start another Pendrake on the new one?\n"
              "No keeps the earlier pattern there: its File > Open Pattern file (*.dat) on SrTiO3_Template_gransim.dat "
              "shows the new one.");
    script::Answer(kit::Common_Yes);
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(wait_for(2), 2u);
    // Another job's run in between: its own Pendrake, and the first job's still counts as shown.
    script::Answer(kit::Common_OK, (session.Path() / "other.kvf").string());
    Command(s, res::Cmd_Save_As);
    Command(s, res::Cmd_Calculation);
    EXPECT_EQ(wait_for(3), 3u);
    EXPECT_EQ(gransim_test::Box_Texts().size(), 2u);
    script::Answer(kit::Common_OK, (session.Path() / "SrTiO3_Template.kvf").string());
    Command(s, res::Cmd_Open);
    script::Answer(kit::Common_No);
    Command(s, res::Cmd_Calculation);
    ASSERT_EQ(gransim_test::Box_Texts().size(), 3u);
    EXPECT_EQ(gransim_test::Box_Texts()[2], gransim_test::Box_Texts()[0]);
    Write_File("stop", "");
    // Each Pendrake shown steps further from this window's bars.
    EXPECT_EQ(bremtok_test::Lines_Of(Read_File("starts.txt")),
              std::vector<std::string>({"SrTiO3_Template_gransim.dat 80 150", "SrTiO3_Template_gransim.dat 110 180",
                                        "other_gransim.dat 140 210"}));
    unsetenv("BREMTOK");
}

}  // namespace
