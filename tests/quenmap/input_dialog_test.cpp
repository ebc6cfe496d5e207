// Quenmap's input dialog and the roads through it on the headless kit: New with fields typed,
// Save, the run of fourier, the load and the graphics window; OK stopping at a failing tab; the
// model written into each tab; the save's cancels and the questions at the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/input_dialog.h"
#include "fourier/gui/input_file.h"
#include "quenmap_session.h"
#include "resources/quenmap/input_dialog.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
namespace script = kit::script;
using quenmap_test::Session;

std::function<void()> Typing;
int Graphics_Windows = 0;

// The real dialog, with what the user types between its load and its loop.
void Typed_Dialog(std::optional<int> tab)
{
    q::Load_Input_Dialog(tab);
    if (Typing) Typing();
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!q::Serve_Input_Dialog(kind, m)) break;
    }
    q::Unload_Input_Dialog();
}

void Count_Graphics_Window() { ++Graphics_Windows; }

// What the user's actions sent, served by the dialog as they come.
void Pump()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) q::Serve_Input_Dialog(kind, m);
}

void Start(Session&)
{
    Typing = nullptr;
    Graphics_Windows = 0;
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    q::Routines().Input_Data_Dialog = Typed_Dialog;
    q::Routines().Graphics_Window = Count_Graphics_Window;
}

using kit::script::Box_Texts;

int Tab_Index(int page)
{
    for (std::size_t i = 0; i < std::size(res::Input_Pages); ++i)
        if (res::Input_Pages[i] == page) return static_cast<int>(i) + 1;
    return 0;
}

void Tab(int page) { script::Choose_Tab(res::Dialog_Input, res::Input_Tabs, Tab_Index(page)); }

std::vector<std::string> File_Lines(const fs::path& file)
{
    std::vector<std::string> lines;
    std::string text = bremtok_test::Read_File(file);
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

// The P-1 job typed in: code and folder, cell, group by number, a Patterson of Fc squared on a
// grid of 16, the reflection file browsed for with its columns set.
void Type_P1_Job(const fs::path& work)
{
    script::Type(res::Page_Data_Files, res::Code_File, "p1job");
    script::Type(res::Page_Data_Files, res::Work_Directory, work.string());
    Tab(res::Page_Cell);
    const char* cell[] = {"6.3", "7.1", "5.9", "81", "97", "104"};
    for (int i = 0; i < 6; ++i) script::Type(res::Page_Cell, res::Cell_Fields[i], cell[i]);
    Pump();
    Tab(res::Page_Space_Group);
    script::Step_Spinner(res::Page_Space_Group, res::Group_Number, 2);
    Pump();
    Tab(res::Page_Fourier);
    kit::WDialogSelect(res::Page_Fourier);
    kit::WDialogPutOption(res::Kind_List, 5);
    script::Click(res::Page_Fourier, res::Grid_User);
    Pump();
    for (int f : res::Grid_Fields) script::Step_Spinner(res::Page_Fourier, f, 16);
    Tab(res::Page_Reflections);
    script::Answer(kit::Common_OK, "p-1.fou");
    script::Click(res::Page_Reflections, res::Browse);
    Pump();
    // h k l Fo Fc phase A B: no sigma, phase 6, A 7, B 8.
    script::Step_Spinner(res::Page_Reflections, res::Column_Fields[5], -6);
    script::Step_Spinner(res::Page_Reflections, res::Column_Fields[6], -1);
    script::Step_Spinner(res::Page_Reflections, res::Column_Fields[7], 7);
    script::Step_Spinner(res::Page_Reflections, res::Column_Fields[8], 8);
    script::Type(res::Dialog_Input, res::Input_Title, "P-1 Patterson");
    Pump();
    script::Answer(kit::Common_OK, "p1job.inp");  // the save selector New opens after the dialog
    script::Click(res::Dialog_Input, res::Input_OK);
}

TEST(Quenmap_Input_Dialog, NewSaveRunLoadAndTheGraphicsWindow)
{
    Session s("quenmap_new_run");
    fs::copy_file(fs::path(BREMTOK_FOURIER_FIXTURES) / "p-1.fou", s.Work() / "p-1.fou");
    const fs::path elsewhere = s.Root() / "elsewhere";
    fs::create_directories(elsewhere);
    fs::current_path(elsewhere);
    Start(s);
    Typing = [&] { Type_P1_Job(s.Work()); };
    q::Dispatch_Command(res::Cmd_New);
    ASSERT_TRUE(script::Boxes().empty()) << Box_Texts().front();
    EXPECT_EQ(fs::current_path(), s.Work());
    EXPECT_EQ(q::Model().Input_File, "p1job.inp");
    const std::vector<std::string> lines = File_Lines(s.Work() / "p1job.inp");
    EXPECT_EQ(lines, q::Command_File_Lines(q::Model(), s.Work().string()));
    EXPECT_EQ(q::Model().Title, "P-1 Patterson");
    for (const std::string& line : {" Spgr P -1" + std::string(16, ' '), std::string(" Fourier patterson fcsq"),
                                   std::string(" Grid   16  16  16"), std::string(" File fou p-1.fou"),
                                   std::string(" Form h k l fo fc ph a b"),
                                   std::string(" Cell   6.3000  7.1000  5.9000   81.00   97.00  104.00")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << bremtok_test::Read_File(s.Work() / "saved.inp");
    EXPECT_TRUE(q::Command_State(res::Cmd_Fourier_Program));
    // The run, the load of p1job.bin and the graphics window.
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    ASSERT_TRUE(script::Boxes().empty()) << Box_Texts().front();
    EXPECT_TRUE(q::Main_State().Run_Ok);
    EXPECT_EQ(Graphics_Windows, 1);
    EXPECT_EQ(q::Model().Grid, (std::array<int, 3>{16, 16, 16}));
    EXPECT_TRUE(q::Model().Work_Map.allocated());
    EXPECT_TRUE(fs::exists(s.Work() / "p1job.fout"));
    // The recorded road: the reflection file browsed for, the save, fourier started once.
    std::vector<std::string> road;
    for (const std::string& c : script::Calls())
        if (c.starts_with("select file") || c.starts_with("command")) road.push_back(c);
    EXPECT_EQ(road, (std::vector<std::string>{"select file Load Reflections File", "select file Save Input Data",
                                              "command " + (s.Root() / "suite" / "fourier").string()}));
    // The listing in its child window, unwrapped in a fixed font; its close box ends only it.
    q::Dispatch_Command(res::Cmd_Output_Fourier);
    const int viewer = q::Main_State().Output_Window;
    ASSERT_GT(viewer, 0);
    EXPECT_EQ(q::Main_State().Output_File, "p1job.fout");
    EXPECT_NE(kit::Edit_Text(viewer).find("Fourier"), std::string::npos);
    EXPECT_TRUE(script::Editor_Read_Only(viewer));
    EXPECT_TRUE(q::Serve_Message(kit::Close_Request, kit::Message{viewer}));
    EXPECT_FALSE(kit::Window_Is_Open(viewer));
    q::Dispatch_Command(res::Cmd_Output_Fourier);
    EXPECT_GT(q::Main_State().Output_Window, 0);
    EXPECT_TRUE(kit::Window_Is_Open(q::Main_State().Output_Window));
}

TEST(Quenmap_Input_Dialog, OkStopsAtTheFirstFailingTabKeepingTheEarlierOnes)
{
    Session s("quenmap_failing_tab");
    Start(s);
    q::Load_Input_Dialog(std::nullopt);
    auto ok = [] { return q::Serve_Input_Dialog(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_OK}); };
    EXPECT_TRUE(ok());
    EXPECT_EQ(Box_Texts().back(), "Some fields are undefined on Data File Dialog");
    script::Type(res::Page_Data_Files, res::Code_File, "kept");
    for (int i = 0; i < 5; ++i) script::Type(res::Page_Cell, res::Cell_Fields[i], "5");
    EXPECT_TRUE(ok());
    EXPECT_EQ(Box_Texts().back(), "Some fields are undefined on Cell parameters");
    EXPECT_EQ(q::Main_State().Code_Name, "kept");
    EXPECT_FALSE(q::Model().Error_Flag);
    script::Type(res::Page_Cell, res::Cell_Fields[5], "abc");
    EXPECT_TRUE(ok());
    EXPECT_EQ(Box_Texts().back(), "Some fields are undefined on Cell parameters");
    script::Type(res::Page_Cell, res::Cell_Fields[5], "90");
    EXPECT_TRUE(ok());  // the number radio on 0 names no group
    EXPECT_EQ(Box_Texts().back(), "The SpaceGroup Information is undefined");
    EXPECT_FLOAT_EQ(q::Model().Cell.Cell_Lengths[0], 5.0f);
    EXPECT_EQ(Box_Texts().size(), 4u);
    EXPECT_FALSE(q::Serve_Input_Dialog(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_Cancel}));
    q::Unload_Input_Dialog();
    EXPECT_TRUE(q::Main_State().Cancel_Flag);
    EXPECT_EQ(q::Main_State().Code_Name, "kept");  // a Cancel undoes nothing
}

TEST(Quenmap_Input_Dialog, EditModeWritesTheModelIntoEveryTab)
{
    Session s("quenmap_edit_tabs");
    Start(s);
    q::Map_Model& m = q::Model();
    q::Read_Command_Lines(std::vector<std::string>{"title Spinel", "cell 8.394 8.394 8.394 90 90 90", "spgr p 21/c",
                                                   "atom Fe1 0.1 0.2 0.3 0.5", "atom O1 0 0 0.5", "grid 32 32 48",
                                                   "list atom", "list dist 1 2.5 3", "scan 5", "file fou x.fou"},
                          m);
    q::Main_State().Code_Name = "test";
    q::Load_Input_Dialog(103);
    EXPECT_TRUE(script::Boxes().empty());
    int shown = 0;
    kit::WDialogSelect(res::Dialog_Input);
    kit::WDialogGetTab(res::Input_Tabs, shown);
    EXPECT_EQ(shown, res::Page_Cell);
    std::string text;
    kit::WDialogGetString(res::Input_Title, text);
    EXPECT_EQ(text, "Spinel");
    auto field = [&](int page, int f) {
        kit::WDialogSelect(page);
        std::string t;
        kit::WDialogGetString(f, t);
        return t;
    };
    auto state = [&](int page, int f) {
        kit::WDialogSelect(page);
        return kit::Field_State(f);
    };
    EXPECT_EQ(field(res::Page_Cell, res::Cell_Fields[0]), "  8.3940");
    EXPECT_EQ(field(res::Page_Cell, res::Cell_Fields[5]), "  90.000");
    // P 21/C found in the table: its entry in both lists and its number.
    kit::WDialogSelect(res::Page_Space_Group);
    int hm = 0, hall = 0, number = 0;
    kit::WDialogGetMenu(res::HM_List, hm);
    kit::WDialogGetMenu(res::Hall_List, hall);
    kit::WDialogGetInteger(res::Group_Number, number);
    EXPECT_GT(hm, 0);
    EXPECT_EQ(hm, hall);
    EXPECT_EQ(number, 14);
    EXPECT_EQ(state(res::Page_Space_Group, res::Hall_List), kit::Field_Disabled);
    EXPECT_EQ(state(res::Page_Space_Group, res::HM_List), kit::Field_Enabled);
    // The grid user-defined; two atoms in three rows, the third locked.
    kit::WDialogSelect(res::Page_Fourier);
    int selected = 0;
    kit::WDialogGetRadioButton(res::Grid_Automatic, selected);
    EXPECT_EQ(selected, res::Grid_User);
    kit::WDialogGetInteger(res::Grid_Fields[2], number);
    EXPECT_EQ(number, 48);
    kit::WDialogSelect(res::Page_Atoms);
    EXPECT_EQ(kit::Grid_Rows(res::Atom_Grid), 3);
    EXPECT_EQ(kit::WInfoGridCell(res::Atom_Grid, 1, 3), kit::Field_Disabled);
    EXPECT_EQ(kit::WInfoGridCell(res::Atom_Grid, 1, 2), kit::Field_Enabled);
    std::string label;
    kit::WGridGetCellString(res::Atom_Grid, 1, 2, label);
    EXPECT_EQ(label, "O1");
    EXPECT_EQ(field(res::Page_Peaks, res::Peaks_File), "test.pks");
    EXPECT_EQ(field(res::Page_List, res::Dist_Fields[1]), "   2.500");
    // The peak search switched off and on again shows the literal code name.
    Tab(res::Page_Peaks);
    script::Click(res::Page_Peaks, res::Peaks_On);
    script::Click(res::Page_Peaks, res::Peaks_On);
    Pump();
    EXPECT_EQ(field(res::Page_Peaks, res::Peaks_File), "codefil.pks");
    // OK stores the model back unchanged, with both list boxes as mode 3 and the group in the
    // user's words: nothing to save.
    EXPECT_FALSE(q::Serve_Input_Dialog(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_OK}));
    q::Unload_Input_Dialog();
    EXPECT_TRUE(script::Boxes().empty()) << Box_Texts().front();
    EXPECT_FALSE(q::Main_State().Data_Changed);
    EXPECT_EQ(m.Spg_Symbol, "p 21/c");
    EXPECT_EQ(m.List_Mode, 3);
    EXPECT_EQ(m.List_Dist, (std::array<float, 3>{1.0f, 2.5f, 3.0f}));
    EXPECT_EQ(m.Grid, (std::array<int, 3>{32, 32, 48}));
    ASSERT_EQ(m.Atoms.Num_Atoms, 2);
    EXPECT_EQ(m.Atoms.Atoms[0].Label.trimmed(), "Fe1");
    EXPECT_FLOAT_EQ(m.Atoms.Atoms[0].Occ, 0.5f);
    EXPECT_EQ(m.N_Peaks, 5);
    // A change typed is one to save.
    q::Load_Input_Dialog(103);
    script::Type(res::Dialog_Input, res::Input_Title, "Spinel at 10 K");
    EXPECT_FALSE(q::Serve_Input_Dialog(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_OK}));
    q::Unload_Input_Dialog();
    EXPECT_TRUE(q::Main_State().Data_Changed);
    EXPECT_EQ(m.Title, "Spinel at 10 K");
    // A Hall symbol is not in the Hermann-Mauguin list: the dialog says so and opens all the same.
    m.Spg_Symbol = "-P 2YBC";
    q::Load_Input_Dialog(-1);
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Space Group undetermined"});
    q::Unload_Input_Dialog();
}

TEST(Quenmap_Input_Dialog, NotUsingAtomsClearsTheAtomsAndAutomaticClearsTheGrid)
{
    Session s("quenmap_no_atoms");
    Start(s);
    q::Map_Model& m = q::Model();
    q::Read_Command_Lines(std::vector<std::string>{"cell 5 5 5 90 90 90", "spgr P 1", "atom Fe1 0.1 0.2 0.3", "grid 8 8 8",
                                                   "file fou x.fou"},
                          m);
    q::Main_State().Code_Name = "job";
    q::Load_Input_Dialog(118);
    script::Click(res::Page_Atoms, res::No_Atoms);
    Pump();
    Tab(res::Page_Fourier);
    script::Click(res::Page_Fourier, res::Grid_Automatic);
    Pump();
    kit::WDialogSelect(res::Page_Fourier);
    EXPECT_EQ(kit::Field_State(res::Grid_Fields[0]), kit::Field_Disabled);
    EXPECT_FALSE(q::Serve_Input_Dialog(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_OK}));
    q::Unload_Input_Dialog();
    EXPECT_EQ(m.Atoms.Num_Atoms, 0);
    EXPECT_EQ(m.Grid, (std::array<int, 3>{0, 0, 0}));
}

// The save: a cancel keeps the edits (and Quenmap open at the end); a cancelled reflection file
// cancels the save; Fourier Program saves confirmed edits first, and runs nothing when that
// save is cancelled.
TEST(Quenmap_Input_Dialog, ASaveThatIsCancelledKeepsTheEdits)
{
    Session s("quenmap_save_cancels");
    Start(s);
    quenmap_test::Write_Command_File(s.Work(), "job");
    q::Model().Input_File = "job.inp";
    q::Read_Input_File("job.inp");
    ASSERT_FALSE(q::Model().Error_Flag);
    q::Main_State().Data_Changed = true;
    q::Model().N_Peaks = 7;
    // Save cancelled.
    script::Answer(kit::Exit_Cancelled);
    q::Dispatch_Command(res::Cmd_Save);
    EXPECT_TRUE(q::Main_State().Cancel_Flag);
    EXPECT_TRUE(q::Main_State().Data_Changed);
    // Fourier Program asks to save first; cancelled, nothing runs.
    script::Answer(kit::Exit_Cancelled);
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    EXPECT_FALSE(q::Main_State().Run_Ok);
    EXPECT_FALSE(fs::exists(s.Work() / "job.bin"));
    // A reflection file asked for and cancelled cancels the save.
    q::Model().Reflection_File.clear();
    script::Answer(kit::Common_OK, "other.inp");
    script::Answer(kit::Exit_Cancelled);
    q::Dispatch_Command(res::Cmd_Save);
    EXPECT_TRUE(q::Main_State().Cancel_Flag);
    EXPECT_FALSE(fs::exists(s.Work() / "other.inp"));
    EXPECT_EQ(q::Model().Input_File, "job.inp");
    // Quitting: yes to the question, the save cancelled: Quenmap stays open.
    script::Answer(kit::Common_Yes);
    script::Answer(kit::Exit_Cancelled);
    EXPECT_TRUE(q::Serve_Message(kit::Close_Request, kit::Message{0}));
    EXPECT_FALSE(fs::exists(s.Home() + "/.quenmap_dir"));
    // Saved, then run: the run takes the saved edits.
    q::Model().Reflection_File = "p-1.fou";
    script::Answer(kit::Common_OK, "job.inp");
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    ASSERT_TRUE(q::Main_State().Run_Ok) << Box_Texts().back();
    EXPECT_FALSE(q::Main_State().Data_Changed);
    EXPECT_NE(bremtok_test::Read_File(s.Work() / "job.inp").find(" Scan      7"), std::string::npos);
    EXPECT_EQ(Graphics_Windows, 1);
    EXPECT_EQ(q::Model().N_Peaks, 7);
}

// The user's numbers come back as written after an Open, a look through the dialog closed with
// OK and a Save: more decimals than the file's columns, and two distances not made three.
TEST(Quenmap_Input_Dialog, SaveKeepsTheNumbersTheUserWrote)
{
    Session s("quenmap_save_as_read");
    fs::copy_file(fs::path(BREMTOK_FOURIER_FIXTURES) / "p-1.fou", s.Work() / "p-1.fou");
    quenmap_test::Write_Text(s.Work() / "mine.inp",
                             "title mine\ncell 6.30125 7.1 5.9 81.125 97 104\nspgr P -1\n"
                             "atom Pb 0.18769 0.25 0.123456 0.8125\ngrid 16 16 16\nfourier patt fcsq\n"
                             "f000 12.34567 1\nfile fou p-1.fou\nfile bin\nlist dist 1.5 3.25\nend\n");
    Start(s);
    script::Answer(kit::Common_OK, (s.Work() / "mine.inp").string());
    q::Dispatch_Command(res::Cmd_Open);
    ASSERT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    for (int command : {res::Cmd_Atoms, res::Cmd_Cell_Parameters, res::Cmd_List_Informations, res::Cmd_Fourier_Procedure}) {
        Typing = [] { script::Click(res::Dialog_Input, res::Input_OK); };
        q::Dispatch_Command(command);
        ASSERT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    }
    script::Answer(kit::Common_OK, (s.Work() / "saved.inp").string());
    q::Dispatch_Command(res::Cmd_Save);
    ASSERT_TRUE(Box_Texts().empty()) << Box_Texts().front();
    const std::vector<std::string> lines = File_Lines(s.Work() / "saved.inp");
    for (const std::string& line : {std::string(" Cell   6.30125  7.1000  5.9000   81.125   97.00  104.00"),
                                   std::string(" Atom  Pb    0.18769  0.2500  0.123456   0.8125"),
                                   std::string(" F000    12.34567    1.0000"), std::string(" List dist   1.500  3.250")})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\n" << bremtok_test::Read_File(s.Work() / "saved.inp");
}

}  // namespace
