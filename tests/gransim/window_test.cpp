// Gransim's window on the headless kit, through its menu commands and field messages: the
// switched groups, the field rules, New, Template, Open, Save as, Pattern Calculation with a
// plotter stub that records its arguments, and View Results.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "common/menu_walk.h"
#include "gransim/gransim_session.h"
#include "halvane/base/fixed_text.h"
#include "tools/gransim/gransim_window.h"

namespace {

using namespace bremtok::gransim;
namespace res = bremtok::resources::gransim;
namespace script = kit::script;
using bremtok_test::Read_File;
using bremtok_test::Write_File;

// What the loop has pending, served as the loop serves it.
void Pump(Gransim_State& s)
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) ASSERT_TRUE(Serve_Gransim_Message(s, kind, m));
}

void Command(Gransim_State& s, int command)
{
    script::Choose_Menu(command);
    Pump(s);
}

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

TEST_F(GransimWindow, StartsDisabledAndNewEnablesTheGroupsOverAnEmptyForm)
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
    std::string t = "x";
    kit::WDialogGetString(res::Title_Field, t);
    EXPECT_EQ(t, "");
    int selected = 0;
    kit::WDialogGetRadioButton(res::Xray_Button, selected);
    EXPECT_EQ(selected, res::Xray_Button);
    int n = 0;
    kit::WGridGetCellInteger(res::Multiplier_Grid, 2, 1, n);
    EXPECT_EQ(n, 1);
    // The state holds the defaults the form does not show.
    EXPECT_EQ(s.Cond.Title, "Default Powder Pattern (neutrons)");
    EXPECT_FLOAT_EQ(s.Cond.Thmax, 140.0f);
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
    EXPECT_EQ(bremtok_test::Lines_Of(Read_File("plotter.txt")), std::vector<std::string>({"SrTiO3_Template_gransim.dat"}));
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

// Every menu item, tool-bar button and push button of the form acts or stands greyed, from the
// bare start and with a job on the form.
TEST_F(GransimWindow, EveryItemActsOrIsGreyed)
{
    bool ended = false;
    const auto choose = [&](int command) {
        script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !Serve_Gransim_Message(s, kind, m) || ended;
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
        const std::vector<int> greyed = bremtok_test::Greyed_Items(walked);
        for (const int c : {res::Cmd_Print, res::Cmd_About, res::Cmd_Manual})
            EXPECT_NE(std::find(greyed.begin(), greyed.end(), c), greyed.end()) << c;
    }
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

}  // namespace
