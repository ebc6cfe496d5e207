// Quenmap's main program on the headless kit: the starts (bare, .inp, .bin, .map, a missing
// file), the command states after each step against the program's table, the end questions.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/graphics_window.h"
#include "kit/model.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/input_dialog.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

// Edit, Calculations, Fourier Program, Output Fourier, Plot, Save, Print File.
constexpr int Columns[] = {res::Popup_Edit, res::Popup_Calculations, res::Cmd_Fourier_Program, res::Cmd_Output_Fourier,
                           res::Cmd_Plot, res::Cmd_Save, res::Cmd_Print_File};

std::string States()
{
    std::string s;
    for (int c : Columns) s += q::Command_State(c) ? 'E' : 'G';
    return s;
}

// Expected states over the last ones: E enabled, G greyed, - as it was.
std::string Apply(const std::string& before, const std::string& change)
{
    std::string s = before;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (change[i] != '-') s[i] = change[i];
    return s;
}

int Graphics_Windows = 0;
int Inputs_Written = 0;
int Save_Ends = 0;  // 0 written, 1 cancelled, 2 failed
bool Dialog_Confirms = true;
std::vector<std::optional<int>> Tabs;

void Count_Graphics_Window() { ++Graphics_Windows; }
void Count_Written()
{
    ++Inputs_Written;
    if (Save_Ends == 1) q::Main_State().Cancel_Flag = true;
    if (Save_Ends == 2) q::Model().Error_Flag = true;
}
void Stand_In_Dialog(std::optional<int> tab)
{
    Tabs.push_back(tab);
    q::Main_State().Cancel_Flag = !Dialog_Confirms;
    if (Dialog_Confirms) q::Main_State().Data_Changed = true;
    if (!tab && Dialog_Confirms) {
        q::Main_State().Work_Dir = fs::current_path().string();
        q::Main_State().Code_Name = "job";
    }
}

void Install_Stand_Ins()
{
    Graphics_Windows = Inputs_Written = Save_Ends = 0;
    Dialog_Confirms = true;
    Tabs.clear();
    q::Routines().Graphics_Window = Count_Graphics_Window;
    q::Routines().Write_Input_File = Count_Written;
    q::Routines().Input_Data_Dialog = Stand_In_Dialog;
}

void Start(const std::vector<std::string>& arguments)
{
    std::vector<std::string> words = {"Quenmap"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    q::Quenmap_Main(static_cast<int>(argv.size()), argv.data());
}

using kit::script::Box_Texts;

TEST(Quenmap_Main_Window, CommandStatesFollowTheTableStepByStep)
{
    Session s("quenmap_states");
    quenmap_test::Write_Command_File(s.Work(), "job");
    Install_Stand_Ins();
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    std::string expected = "GGGGGGE";
    EXPECT_EQ(States(), expected) << "start-up";
    struct Step {
        const char* name;
        int command;
        bool confirms;
        const char* change;
    };
    const Step steps[] = {
        {"New, the file saved", res::Cmd_New, true, "EEE----"},
        // The run (its listing now to be seen), then the load's own states (Fourier Program
        // stays on offer: the job can be run again).
        {"Fourier Program, a successful run and load", res::Cmd_Fourier_Program, true, "EEEEEEE"},
        {"Title cancelled", res::Cmd_Title, false, "-------"},
        {"Cell Parameters cancelled", res::Cmd_Cell_Parameters, false, "-------"},
        // A cancelled dialog does not stand in the way of the next run.
        {"Fourier Program after a cancel runs again", res::Cmd_Fourier_Program, true, "-------"},
        {"Title confirmed", res::Cmd_Title, true, "--E--EE"},
        {"Cell Parameters confirmed", res::Cmd_Cell_Parameters, true, "--E-GEE"},
        {"Scan Peaks confirmed", res::Cmd_Scan_Peaks, true, "--E-GEE"},
    };
    for (const Step& step : steps) {
        Dialog_Confirms = step.confirms;
        q::Dispatch_Command(step.command);
        expected = Apply(expected, step.change);
        EXPECT_EQ(States(), expected) << step.name;
        EXPECT_TRUE(kit::script::Boxes().empty()) << step.name << ": " << Box_Texts().front();
    }
    EXPECT_EQ(Inputs_Written, 2);  // by New, and by Fourier Program for the edits New confirmed
    EXPECT_EQ(Graphics_Windows, 2);
    EXPECT_EQ(q::Model().Input_File, "job.inp");
    EXPECT_EQ(q::Model().Grid, (std::array<int, 3>{16, 16, 16}));
    EXPECT_EQ(Tabs, (std::vector<std::optional<int>>{std::nullopt, -1, 103, -1, 103, 109}));
    EXPECT_TRUE(q::Main_State().Run_Ok);
    // The kit shows an item enabled only with its pop-up: Fourier Program and Output Fourier
    // in the Calculations pop-up, the edit items in Edit.
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Fourier_Program, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Output_Fourier, kit::Item_Enabled), 1);
    q::Set_Command_State(res::Popup_Calculations, false);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Fourier_Program, kit::Item_Enabled), 0);
    q::Set_Command_State(res::Popup_Calculations, true);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Fourier_Program, kit::Item_Enabled), 1);
    // The plot window's save and restore of its five commands.
    q::Save_Menu_State();
    for (int c : {res::Popup_Edit, res::Cmd_Plot, res::Cmd_Save, res::Cmd_Print_File, res::Cmd_Fourier_Program})
        q::Set_Command_State(c, false);
    q::Restore_Menu_State();
    EXPECT_EQ(States(), expected);
}

TEST(Quenmap_Main_Window, AFailedRunOpensNoWindowAndFourierProgramRunsAgain)
{
    Session s("quenmap_failed_run");
    quenmap_test::Write_Command_File(s.Work(), "job");
    Install_Stand_Ins();
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    q::Dispatch_Command(res::Cmd_New);
    fs::remove(s.Root() / "suite" / "fourier");
    const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    setenv("PATH", "/nonexistent", 1);
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{"Error executing Fourier Calculations\nfourier was not found in "
                                                    "BREMTOK's folder (" + (s.Root() / "suite").string() +
                                                    "), beside this program (" +
                                                    fs::read_symlink("/proc/self/exe").parent_path().string() +
                                                    ") or on PATH (/nonexistent)"});
    EXPECT_TRUE(q::Model().Error_Flag);
    EXPECT_EQ(Graphics_Windows, 0);
    fs::create_symlink(BREMTOK_FOURIER, s.Root() / "suite" / "fourier");
    q::Dispatch_Command(res::Cmd_Fourier_Program);  // runs again once fourier is there
    EXPECT_EQ(Box_Texts().size(), 1u);
    EXPECT_TRUE(q::Main_State().Run_Ok);
    EXPECT_EQ(Graphics_Windows, 1);
    Graphics_Windows = 0;
    // A run that fails is no run: its status and the listing's error line, nothing loaded, while
    // an older map of the job stands beside it.
    quenmap_test::Write_Text(s.Work() / "job.inp", "title no map\ncell 5 5 5 90 90 90\nspgr P 1\nend\n");
    quenmap_test::Write_Text(s.Work() / "job.bin", "an older map");
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    EXPECT_EQ(Box_Texts().back(), "Fourier Calculations failed: fourier ended with status 1\n"
                                  "=> Message Error: You need give the type of Fourier synthesis: no fourier line in job.inp");
    EXPECT_TRUE(q::Model().Error_Flag);
    EXPECT_FALSE(q::Main_State().Run_Ok);
    EXPECT_EQ(Graphics_Windows, 0);
}

struct Start_Case {
    const char* name;
    std::vector<std::string> files;  // made in the working folder: job.inp (and p-1.fou), job.bin, map.map
    std::string argument;
    std::vector<std::string> boxes;
    int graphics_windows;
    int kind;
    const char* states;
};

TEST(Quenmap_Main_Window, StartsBareAndWithEachKindOfFile)
{
    const Start_Case cases[] = {
        {"bare", {}, "", {}, 0, 0, "GGGGGGE"},
        {"command file", {"inp"}, "job.inp", {}, 1, 0, "EEEEEEE"},
        {"command file without extension", {"inp"}, "job", {}, 1, 0, "EEEEEEE"},
        // Opened as a command file and run: with no map asked for, its edits and runs stay on offer.
        {"command file without a bin line", {"inp without bin"}, "job.inp", {"Error opening the binary file"}, 0, 0,
         "EEEEEGE"},
        {"binary map", {"bin"}, "job.bin", {}, 1, 1, "EEEGEEE"},
        {"density map", {"map"}, "map.map", {}, 1, 3, "EEEGEEE"},
        {"ASCII map beside its binary map", {"bin", "asc"}, "job.asc", {}, 1, 2, "EEEGEEE"},
        {"ASCII map alone", {"asc"}, "job.asc", {"Error opening the binary file"}, 0, 2, "GGGGGGE"},
        {"missing file", {}, "none.bin", {"Input Control File Not Found"}, 0, 0, "GGGGGGE"},
        {"unknown kind", {"txt"}, "job.txt", {"Input file type is unknown"}, 0, 0, "GGGGGGE"},
    };
    for (const Start_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("quenmap_start_") + std::to_string(&c - cases));
        Install_Stand_Ins();
        for (const std::string& f : c.files) {
            if (f == "inp") quenmap_test::Write_Command_File(s.Work(), "job");
            if (f == "inp without bin") {
                quenmap_test::Write_Command_File(s.Work(), "job");
                quenmap_test::Write_Text(s.Work() / "job.inp", "title job\ncell 6.3 7.1 5.9 81 97 104\nspgr P -1\n"
                                                               "grid 16 16 16\nfourier patt fcsq\nfile fou p-1.fou\nend\n");
            }
            if (f == "txt") quenmap_test::Write_Text(s.Work() / "job.txt", "x\n");
            if (f == "asc") quenmap_test::Write_Text(s.Work() / "job.asc", "a section\n");
            if (f == "map") quenmap_test::Write_Text(s.Work() / "map.map", quenmap_test::Density_Map_Text(4, 3, 2));
            if (f == "bin") {
                // The binary map of a run made beforehand, the command file gone.
                bremtok_test::Work_Dir other("quenmap_start_bin_source");
                quenmap_test::Write_Command_File(other.path(), "job");
                const std::vector<std::string> argv = {BREMTOK_FOURIER, "job.inp"};
                bremtok_test::Run_Process(argv);
                fs::copy_file(other.path() / "job.bin", s.Work() / "job.bin");
            }
        }
        fs::current_path(s.Work());
        Start(c.argument.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.argument});
        std::vector<std::string> boxes = c.boxes;
        for (std::string& b : boxes)
            if (b == "Error opening the binary file") b += "\nFile: " + (s.Work() / "job.bin").string();  // named
        EXPECT_EQ(Box_Texts(), boxes);
        EXPECT_EQ(Graphics_Windows, c.graphics_windows);
        EXPECT_EQ(q::Model().Input_Kind, c.kind);
        EXPECT_EQ(States(), c.states);
        // A command file is read as the command file it is: its title is the model's.
        if (c.files.size() == 1 && c.files[0].rfind("inp", 0) == 0) { EXPECT_EQ(q::Model().Title, "job"); }
        // The loop ended on the close request: the last directory is written.
        EXPECT_EQ(bremtok_test::Read_File(s.Home() + "/.quenmap_dir"), s.Work().string() + "\n");
        if (c.graphics_windows == 1) {
            const std::string bin = c.kind == 3 ? "map.bin" : "job.bin";
            EXPECT_EQ(q::Model().Binary_File, bin);
            EXPECT_TRUE(fs::exists(s.Work() / bin));
            EXPECT_TRUE(q::Model().Work_Map.allocated());
        }
    }
}

TEST(Quenmap_Main_Window, TheEndAsksItsQuestionsOnlyForWhatChanged)
{
    struct End_Case {
        const char* name;
        bool data_changed, settings_changed;
        std::vector<int> answers;
        std::vector<std::string> questions;
        int written;
        bool settings_written;
        int save_ends = 0;
    };
    const End_Case cases[] = {
        {"nothing changed", false, false, {}, {}, 0, false},
        {"both, yes and yes", true, true, {kit::Common_Yes, kit::Common_Yes},
         {"Do you want to save the last modifications?", "Do you want to save the present settings?"}, 1, true},
        {"both, no and no", true, true, {kit::Common_No, kit::Common_No},
         {"Do you want to save the last modifications?", "Do you want to save the present settings?"}, 0, false},
        {"settings, closed box", false, true, {kit::Exit_Cancelled}, {"Do you want to save the present settings?"}, 0, false},
        // The save cancelled, or failed: Quenmap stays; the next close request asks again.
        {"input, yes, the save cancelled", true, false, {kit::Common_Yes, kit::Common_No},
         {"Do you want to save the last modifications?", "Do you want to save the last modifications?"}, 1, false, 1},
        {"input, yes, the save failed", true, false, {kit::Common_Yes, kit::Common_No},
         {"Do you want to save the last modifications?", "Do you want to save the last modifications?"}, 1, false, 2},
    };
    for (const End_Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session s(std::string("quenmap_end_") + std::to_string(&c - cases));
        Install_Stand_Ins();
        q::Reset_Map_Model();
        q::Start_Up(0, nullptr);
        q::Main_State().Data_Changed = c.data_changed;
        q::Main_State().Settings_Changed = c.settings_changed;
        Save_Ends = c.save_ends;
        for (int a : c.answers) kit::script::Answer(a);
        kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_Quit});
        if (c.save_ends) kit::script::Queue(kit::Close_Request, kit::Message{0});
        q::Main_Loop();
        EXPECT_EQ(Box_Texts(), c.questions);
        EXPECT_EQ(Inputs_Written, c.written);
        EXPECT_EQ(fs::exists(s.Home() + "/.bks/quenmap.set"), c.settings_written);
        EXPECT_TRUE(fs::exists(s.Home() + "/.quenmap_dir"));
    }
}

TEST(Quenmap_Main_Window, ChildCloseBoxesAndRepaints)
{
    Session s("quenmap_children");
    Install_Stand_Ins();
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    kit::Window_Options o;
    o.title = "View of calculations";
    q::Main_State().Output_Window = kit::WindowOpenChild(o, kit::Child_Editor);
    const int child = q::Main_State().Output_Window;
    ASSERT_GT(child, 0);
    EXPECT_TRUE(q::Serve_Message(kit::Close_Request, kit::Message{child}));
    EXPECT_FALSE(kit::Window_Is_Open(child));
    EXPECT_EQ(q::Main_State().Output_Window, -1);
    EXPECT_TRUE(q::Serve_Message(kit::Resize, kit::Message{0}));
    EXPECT_TRUE(q::Serve_Message(kit::Expose, kit::Message{0}));
    EXPECT_TRUE(q::Serve_Message(kit::Menu_Select, kit::Message{0, 12345}));  // not a command: ignored
    EXPECT_FALSE(q::Serve_Message(kit::Close_Request, kit::Message{0}));
}

// While a map shows, one click of the window's close box ends the program, from the start on a
// map and from a map opened later; the last directory is written as at the main window's end.
TEST(Quenmap_Main_Window, OneCloseBoxEndsTheProgramWhileAMapShows)
{
    Session s("quenmap_close_map");
    {
        bremtok_test::Work_Dir source("quenmap_close_map_source");
        quenmap_test::Write_Command_File(source.path(), "job");
        bremtok_test::Run_Process({BREMTOK_FOURIER, "job.inp"});
        fs::copy_file(source.path() / "job.bin", s.Work() / "job.bin");
    }
    fs::current_path(s.Work());
    for (const bool at_start : {true, false}) {
        SCOPED_TRACE(at_start ? "started on the map" : "the map opened");
        kit::script::Reset();
        quenmap_test::Reset_Program();
        q::Routines().Graphics_Window = q::Graphics_Window;
        // The graphics window's close box, then About: a program still running would show it.
        kit::script::Queue(kit::Close_Request, kit::Message{0});
        kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_About});
        if (at_start) {
            Start({"job.bin"});
        } else {
            q::Reset_Map_Model();
            q::Start_Up(0, nullptr);
            kit::script::Answer(kit::Common_OK, (s.Work() / "job.bin").string());
            EXPECT_FALSE(q::Serve_Message(kit::Menu_Select, kit::Message{0, res::Cmd_Open})) << "the loop ends";
        }
        EXPECT_TRUE(kit::script::Boxes().empty());
        const auto& queue = kit::model::S().queue;
        EXPECT_TRUE(std::any_of(queue.begin(), queue.end(), [](const auto& e) {
            return e.first == kit::Menu_Select && e.second.value1 == res::Cmd_About;
        })) << "About was never taken";
        EXPECT_EQ(bremtok_test::Read_File(s.Home() + "/.quenmap_dir"), s.Work().string() + "\n");
    }
}

// A copy of the example's command file under another name: the map opened after the run is the
// one its File bin line names, the job keeps the user's atoms and words (not fourier's peaks nor
// its reading of the title and the group), an Atoms edit confirmed without a change leaves nothing
// to save, and Save writes the words back as read, with the map's name.
TEST(Quenmap_Main_Window, ACommandFileKeepsItsMapAtomsAndWords)
{
    Session s("quenmap_copy_job");
    for (const char* f : {"pbso4.inp", "pbso4.fou"})
        fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "fourier" / f, s.Work() / (std::string(f) == "pbso4.inp" ? "copy.inp" : f));
    Graphics_Windows = 0;
    q::Routines().Graphics_Window = Count_Graphics_Window;
    Start({"copy.inp"});
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{});
    EXPECT_EQ(Graphics_Windows, 1);
    const q::Map_Model& m = q::Model();
    EXPECT_EQ(m.Binary_File, "pbso4.bin");
    EXPECT_FALSE(fs::exists(s.Work() / "copy.bin"));
    EXPECT_EQ(m.Title, "PbSO4 anglesite, Fobs map");
    std::vector<std::string> labels;
    for (int i = 0; i < m.Atoms.Num_Atoms; ++i) labels.emplace_back(m.Atoms.Atoms[static_cast<std::size_t>(i)].Label.trimmed());
    EXPECT_EQ(labels, (std::vector<std::string>{"Pb", "S", "O1", "O2", "O3"}));
    EXPECT_GT(m.Map_Atoms.Num_Atoms, m.Atoms.Num_Atoms);  // the peaks the map draws
    EXPECT_TRUE(q::Command_State(res::Cmd_Fourier_Program));
    // Edit > Atoms, OK without a change: nothing to save.
    kit::script::Queue(kit::Push_Button, kit::Message{res::Dialog_Input, res::Input_OK});
    q::Dispatch_Command(res::Cmd_Atoms);
    EXPECT_FALSE(q::Main_State().Data_Changed);
    EXPECT_EQ(q::Model().Atoms.Num_Atoms, 5);
    kit::script::Answer(kit::Common_OK, (s.Work() / "copy.inp").string());
    q::Dispatch_Command(res::Cmd_Save);
    const std::string saved = bremtok_test::Read_File(s.Work() / "copy.inp");
    for (const char* words : {" Title  PbSO4 anglesite, Fobs map", " Spgr P n m a", " File bin pbso4.bin", " Atom  O3 "})
        EXPECT_NE(saved.find(words), std::string::npos) << words;
    EXPECT_EQ(saved.find("Pk_"), std::string::npos);
}

}  // namespace

namespace {

// Quenmap started, the command file opened from File and run by Fourier Program, no box shown.
void Open_And_Run(const fs::path& file)
{
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
    kit::script::Answer(kit::Common_OK, file.string());
    q::Dispatch_Command(res::Cmd_Open);
    q::Dispatch_Command(res::Cmd_Fourier_Program);
    EXPECT_EQ(Box_Texts(), std::vector<std::string>{});
}

// Started on a command file, the run's map shows; its window's Exit button gives back the menu
// with the job's commands on offer as the kit shows them, Fourier Program among them.
TEST(Quenmap_Main_Window, LeavingTheMapOfACommandFileOffersItsRunAgain)
{
    Session s("quenmap_leave_job_map");
    quenmap_test::Write_Command_File(s.Work(), "job");
    q::Routines().Graphics_Window = q::Graphics_Window;
    kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_Leave_Graphics});
    Open_And_Run(s.Work() / "job.inp");
    ASSERT_TRUE(q::Main_State().Run_Ok);
    EXPECT_FALSE(kit::script::Menu_Bar().empty());
    for (int c : {res::Cmd_Fourier_Program, res::Cmd_Output_Fourier, res::Cmd_Title, res::Cmd_Atoms, res::Cmd_Plot, res::Cmd_Save})
        EXPECT_EQ(kit::WMenuGetState(c, kit::Item_Enabled), 1) << c;
}

// A map opened draws in the graphics window; after its Exit, Plot draws the same map again and
// Edit, Save and Print stay on offer, whichever kind of file was opened.
TEST(Quenmap_Main_Window, PlotDrawsTheMapAgainAfterTheGraphicsExit)
{
    for (const char* kind : {"bin", "inp"}) {
        SCOPED_TRACE(kind);
        Session s(std::string("quenmap_plot_again_") + kind);
        quenmap_test::Write_Command_File(s.Work(), "job");
        q::Routines().Graphics_Window = q::Graphics_Window;
        kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_Leave_Graphics});
        if (std::string(kind) == "inp") Open_And_Run(s.Work() / "job.inp");
        else {
            const std::vector<std::string> argv = {BREMTOK_FOURIER, "job.inp"};
            bremtok_test::Process_Options o;
            o.directory = s.Work().string();
            bremtok_test::Run_Process(argv, o);
            q::Reset_Map_Model();
            q::Start_Up(0, nullptr);
            q::Routines().Graphics_Window = q::Graphics_Window;
            kit::script::Answer(kit::Common_OK, (s.Work() / "job.bin").string());
            q::Dispatch_Command(res::Cmd_Open);
        }
        ASSERT_EQ(Box_Texts(), std::vector<std::string>{});
        ASSERT_FALSE(kit::script::Menu_Bar().empty()) << "the graphics window was left";
        for (int c : {res::Cmd_Plot, res::Cmd_Save, res::Cmd_Print_File, res::Cmd_Title})
            EXPECT_EQ(kit::WMenuGetState(c, kit::Item_Enabled), 1) << c;
        const std::string title = kit::script::Window_Title(0);
        kit::script::Queue(kit::Menu_Select, kit::Message{0, res::Cmd_Leave_Graphics});
        kit::script::Choose_Menu(res::Cmd_Plot);
        for (auto [k, m] = std::pair{0, kit::Message{}}; kit::WMessagePeek(k, m);) q::Serve_Message(k, m);
        EXPECT_EQ(kit::WMenuGetState(res::Cmd_Plot, kit::Item_Enabled), 1);
        EXPECT_EQ(Box_Texts(), std::vector<std::string>{});
    }
}


}  // namespace

namespace {

// A command file naming its reflections deeper than the 120 characters its lines were read to,
// as Quenmap writes it: opened, run and saved again from the menu, the name stays whole.
TEST(Quenmap_Main_Window, AReflectionFileDeeperThanALineIsOpenedRunAndSavedWhole)
{
    Session s("quenmap_deep_reflections");
    const std::string folder = "data/" + std::string(130, 'f');
    fs::create_directories(s.Work() / folder);
    quenmap_test::Write_Command_File(s.Work(), "job");
    fs::rename(s.Work() / "p-1.fou", s.Work() / folder / "p-1.fou");
    const std::string inp = bremtok_test::Read_File(s.Work() / "job.inp");
    quenmap_test::Write_Text(s.Work() / "job.inp", inp.substr(0, inp.find("file fou")) + " File fou " + folder + "/p-1.fou" +
                                                       inp.substr(inp.find("\n", inp.find("file fou"))));
    Open_And_Run(s.Work() / "job.inp");
    EXPECT_TRUE(q::Main_State().Run_Ok);
    kit::script::Answer(kit::Common_OK, (s.Work() / "copy.inp").string());
    q::Dispatch_Command(res::Cmd_Save);
    EXPECT_NE(bremtok_test::Read_File(s.Work() / "copy.inp").find(" File fou " + folder + "/p-1.fou\n"), std::string::npos);
}

}  // namespace

namespace {

// A job giving Pb, on a mirror, the occupancy 1.0 and two distances, run; then its map opened on
// its own (File > Open) and saved: the job written is its command file's, not fourier's reading
// of it (Pb's site occupancy 0.5, a third distance). Without the command file beside the map, the
// saved job leaves the occupancies and the third distance to fourier, as the map's job did.
TEST(Quenmap_Main_Window, AMapOpenedOnItsOwnSavesTheJobThatMadeIt)
{
    Session s("quenmap_map_save");
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "fourier" / "pbso4.fou", s.Work() / "pbso4.fou");
    std::string job = bremtok_test::Read_File(fs::path(BREMTOK_EXAMPLES) / "fourier" / "pbso4.inp");
    job.replace(job.find("atom Pb 0.1882 0.25 0.167"), 25, "atom Pb 0.1882 0.25 0.167 1.0");
    job.replace(job.find("scan 5"), 6, "scan 5\nlist dist 0.5 3.0");
    bremtok_test::Write_File(s.Work() / "pbso4.inp", job);
    Start({"pbso4.inp"});
    ASSERT_EQ(Box_Texts(), std::vector<std::string>{});
    ASSERT_TRUE(fs::exists(s.Work() / "pbso4.bin"));
    for (const bool beside : {true, false}) {
        SCOPED_TRACE(beside ? "the command file beside the map" : "the map alone");
        if (!beside) fs::rename(s.Work() / "pbso4.inp", s.Work() / "kept.txt");
        quenmap_test::Reset_Program();
        q::Start_Up(0, nullptr);
        kit::script::Answer(kit::Common_OK, (s.Work() / "pbso4.bin").string());
        q::Dispatch_Command(res::Cmd_Open);
        ASSERT_EQ(q::Model().Input_Kind, q::Kind_Binary_Map);
        kit::script::Answer(kit::Common_OK, (s.Work() / "saved.inp").string());
        q::Dispatch_Command(res::Cmd_Save);
        const std::vector<std::string> saved = bremtok_test::Lines_Of(bremtok_test::Read_File(s.Work() / "saved.inp"));
        const auto line_of = [&saved](const std::string& start) {
            for (const std::string& l : saved)
                if (l.starts_with(start)) return l;
            return std::string();
        };
        std::istringstream pb(line_of(" Atom  Pb"));
        std::vector<std::string> words{std::istream_iterator<std::string>(pb), {}};
        ASSERT_GE(words.size(), 5u) << line_of(" Atom  Pb");
        if (beside) {
            ASSERT_EQ(words.size(), 6u);
            EXPECT_FLOAT_EQ(std::stof(words[5]), 1.0f);
        } else {
            EXPECT_EQ(words.size(), 5u) << line_of(" Atom  Pb");
        }
        std::istringstream dist(line_of(" List dist"));
        std::vector<std::string> d{std::istream_iterator<std::string>(dist), {}};
        ASSERT_EQ(d.size(), 4u) << line_of(" List dist");
        EXPECT_FLOAT_EQ(std::stof(d[2]), 0.5f);
        EXPECT_FLOAT_EQ(std::stof(d[3]), 3.0f);
    }
}

}  // namespace
