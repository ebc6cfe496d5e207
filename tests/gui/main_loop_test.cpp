// The window program's main window and message loop on the headless kit: the menu, the mode
// ticks, Load and Run on a one-cycle copy of the PbSO4 example, the last-directory file, Exit
// and close, the plot pane's messages, a job named on the command line and Run before a Load.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/fep21c_sites.h"
#include "common/menu_walk.h"
#include "common/process.h"
#include "common/text_edits.h"
#include "common/work_dir.h"
#include "gui/main_window_session.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "plotter/core/start_config.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/main_program.h"
#include "refinement/gui/plot.h"
#include "refinement/gui/start_up.h"
#include "resources/wbrk2k/dialog_101.h"
#include "resources/wbrk2k/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace menu = bremtok::resources::wbrk2k;
namespace pendrake = bremtok::pendrake;
using namespace bremtok::gui;
using bremtok::engine::Job;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

std::string Code() { return std::string(Job().Patterns.Data_File_Name(0).trimmed()); }

// The example's switch lines give each value in four columns.
std::string Field(int value)
{
    std::string f = std::to_string(value);
    return std::string(4 - f.size(), ' ') + f;
}

// Pattern 1's Ls2 as a control file gives it: the value under "Ls2" of the first "!Ipr" line
// (the single-pattern and the multi-pattern layouts order them differently).
int Ls2_Of(const std::string& pcr)
{
    const std::vector<std::string> lines = Lines_Of(pcr);
    for (std::size_t k = 0; k + 1 < lines.size(); ++k) {
        if (!lines[k].starts_with("!Ipr")) continue;
        std::istringstream names(lines[k].substr(1)), values(lines[k + 1]);
        std::string name;
        int value = 0;
        while (names >> name && values >> value)
            if (name == "Ls2") return value;
    }
    return 99;
}

int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + what.size())) ++n;
    return n;
}

// The example up to 100 degrees with the cycle line's start (NCY and Eps) and pattern 1's Ls2
// replaced; one cycle by default: a whole job, quickly.
void Write_Example(const fs::path& dir, const std::string& cycles = "  1  0.10", int ls2 = 4)
{
    std::string pcr = Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr");
    const std::string ncy = "\n 20  0.10  1.00";
    const std::size_t at = pcr.find(ncy);
    ASSERT_NE(at, std::string::npos);
    pcr.replace(at, ncy.size(), "\n" + cycles + "  1.00");
    const std::string switches = "\n   0   0   1   0   1   0   4   0";
    ASSERT_NE(pcr.find(switches), std::string::npos);
    pcr.replace(pcr.find(switches), switches.size(), "\n   0   0   1   0   1   0" + Field(ls2) + "   0");
    const std::string range = "0.025000   160.0000";
    ASSERT_NE(pcr.find(range), std::string::npos);
    pcr.replace(pcr.find(range), range.size(), "0.025000   100.0000");
    Write_File(dir / "pbso4.pcr", pcr);
    fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", dir / "pbso4.dat",
                  fs::copy_options::overwrite_existing);
}

// The output pane's lines without their CR LF.
std::vector<std::string> Pane_Lines()
{
    std::vector<std::string> lines;
    const std::string text = kit::Edit_Text(1);
    for (std::size_t start = 0, end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

bool Called(std::string_view prefix)
{
    for (const std::string& c : kit::script::Calls())
        if (c.starts_with(prefix)) return true;
    return false;
}

using bremtok_test::Menu;

class GuiMainLoop : public bremtok_test::Main_Window_Session {};

TEST_F(GuiMainLoop, MenuAndWindow)
{
    struct Item {
        int command;
        const char* text;
        int depth;
    };
    const Item items[] = {{40001, "Load", 0},       {40007, "Edit PCR", 0}, {0, "Mode", 0}, {40005, "Sequential", 1},
                          {40006, "Normal", 1},     {40003, "Run", 0},      {40004, "Exit", 0}};
    ASSERT_EQ(std::size(menu::Menu_30001_Items), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        EXPECT_EQ(menu::Menu_30001_Items[i].command, items[i].command) << i;
        EXPECT_EQ(menu::Menu_30001_Items[i].text, items[i].text) << i;
        EXPECT_EQ(menu::Menu_30001_Items[i].depth, items[i].depth) << i;
    }
    EXPECT_EQ(menu::Menus[0].id, 30001);

    Work_Dir dir("gui_loop_window");
    GUI().shorten = 0.5f;
    Open(dir.path());
    EXPECT_EQ(kit::model::S().windows[0].title, "Bremtok Program");
    EXPECT_EQ(kit::Window_Width(0), 960);  // the headless screen is 1920 x 1080
    EXPECT_EQ(kit::Window_Height(0), 540);
    EXPECT_EQ(kit::model::S().windows[0].menu, 30001);
    EXPECT_EQ(kit::WMenuGetState(40006, kit::Item_Checked), 1);
    EXPECT_EQ(kit::WMenuGetState(40005, kit::Item_Checked), 0);
    EXPECT_EQ(kit::model::S().windows[GUI().output_pane].kind, kit::Child_Editor);
    // The pane shows the job's lines: read-only, in a fixed font.
    EXPECT_TRUE(kit::script::Editor_Read_Only(GUI().output_pane));
    EXPECT_EQ(kit::model::S().windows[GUI().output_pane].edit_font, kit::Edit_Fixed_Font);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
    EXPECT_EQ(kit::model::S().windows[GUI().plot_pane].kind, kit::Child_Graphics);
    EXPECT_TRUE(kit::model::S().windows[GUI().plot_pane].pane);
}

TEST_F(GuiMainLoop, ModeTicksAndExit)
{
    Work_Dir dir("gui_loop_mode");
    Open(dir.path());
    struct Step {
        int command;
        int mode, sequential, normal;
    };
    for (const Step& s : {Step{40005, 1, 1, 0}, Step{40005, 1, 1, 0}, Step{40006, 0, 0, 1}, Step{40005, 1, 1, 0}}) {
        Menu(s.command);
        Menu(40004);
        Message_Loop(GUI());
        EXPECT_EQ(GUI().sequential_mode, s.mode);
        EXPECT_EQ(kit::WMenuGetState(40005, kit::Item_Checked), s.sequential);
        EXPECT_EQ(kit::WMenuGetState(40006, kit::Item_Checked), s.normal);
    }
    // Exit and a close request end the loop before the next message.
    for (int end : {0, 1}) {
        if (end == 0) Menu(40004);
        else kit::script::Close_Window(0);
        Menu(40006);
        Message_Loop(GUI());
        EXPECT_EQ(GUI().sequential_mode, 1) << end;
        kit::script::Settle();
    }
    // Other commands and buttons are ignored; Edit PCR waits for a job.
    Menu(40099);
    kit::script::Queue(kit::Push_Button, kit::Message{});
    Menu(40007);
    Message_Loop(GUI());
    EXPECT_FALSE(Called("command"));
    EXPECT_TRUE(kit::script::Boxes().empty());
}

TEST_F(GuiMainLoop, LoadInNormalModeRunsTheJobAndRunWritesTheLastDirectory)
{
    Work_Dir dir("gui_loop_load");
    Write_Example(dir.path());
    Open(dir.path());
    kit::script::Answer(kit::Common_OK, (dir.path() / "pbso4.pcr").string());
    Menu(40001);
    Message_Loop(GUI());
    EXPECT_TRUE(GUI().job_loaded);
    EXPECT_EQ(Code(), "pbso4");
    EXPECT_TRUE(kit::script::Boxes().empty());
    const auto banner_lines = GUI_Banner_Lines(GUI());
    const std::vector<std::string> banner(banner_lines.begin(), banner_lines.end());
    const std::vector<std::string> pane = Pane_Lines();
    ASSERT_GT(pane.size(), 20u);
    EXPECT_EQ(pane[0], "");
    EXPECT_EQ(pane[1], " => " + std::string(58, '*'));
    EXPECT_EQ(pane[2], " => ** PROGRAM Bremtok.2k (Version 5.90) **");
    EXPECT_EQ(pane[4], " => M U L T I -- P A T T E R N");
    EXPECT_EQ(pane[7], " => (Multi_Pattern:  Linux-version)");
    EXPECT_EQ(pane[8], "");
    bool ended = false;
    for (const std::string& l : pane) ended = ended || l.find("END   Date:") != std::string::npos;
    EXPECT_TRUE(ended);
    const std::string out = Read_File("pbso4.out");
    EXPECT_NE(out.find("pbso4"), std::string::npos);
    EXPECT_FALSE(fs::exists("bremtok.dir"));  // Load writes nothing there

    // Run: the two lines, then the job again (its banner a second time).
    const std::size_t after_load = Pane_Lines().size();
    Menu(40003);
    Message_Loop(GUI());
    EXPECT_EQ(Read_File("bremtok.dir"), dir.path().string() + "/\npbso4\n");
    EXPECT_GT(Pane_Lines().size(), after_load + 20);
    EXPECT_EQ(Pane_Lines()[after_load + 2], " => ** PROGRAM Bremtok.2k (Version 5.90) **");

}

TEST_F(GuiMainLoop, LoadCancelledAndLoadInSequentialMode)
{
    Work_Dir dir("gui_loop_sequential");
    Open(dir.path());
    kit::script::Answer(kit::Exit_Cancelled);
    Menu(40001);
    Message_Loop(GUI());
    EXPECT_FALSE(GUI().job_loaded);
    EXPECT_TRUE(Pane_Lines().empty());

    kit::script::Reset();
    Open(dir.path());
    GUI().command_line_text = "run 1 5";
    Menu(40005);
    Menu(40001);
    Message_Loop(GUI());
    EXPECT_TRUE(GUI().job_loaded);
    EXPECT_EQ(GUI().command_line_text, "");  // the series asks for its words in its dialog
    EXPECT_FALSE(Called("select"));           // no control-file selector in this mode
    // nor the banner of a single job: the series dialog (no answer here) cancels the series
    ASSERT_EQ(Pane_Lines().size(), 1u);
    EXPECT_EQ(Pane_Lines()[0].rfind(" => Sequential run of Bremtok cancelled!", 0), 0u) << Pane_Lines()[0];
}

// After the OK of a stop box the window serves the next command: a Load runs its job as if
// nothing had stopped before. Edit PCR is greyed until there is a job.
TEST_F(GuiMainLoop, AStopBoxEndsTheJobAndTheWindowServesTheNext)
{
    Work_Dir dir("gui_loop_stop_box");
    Write_Example(dir.path() / "broken", "  x  0.10");
    Write_Example(dir.path() / "job");
    Open(dir.path());
    EXPECT_EQ(kit::WMenuGetState(40007, kit::Item_Enabled), 0);
    // The answers in the order they are asked for: each box's OK, then the next selector's.
    Menu(40003);  // no job yet: the control file ".pcr" cannot be opened
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_OK, (dir.path() / "broken" / "pbso4.pcr").string());
    Menu(40001);
    kit::script::Answer(kit::Common_OK);
    kit::script::Answer(kit::Common_OK, (dir.path() / "job" / "pbso4.pcr").string());
    Menu(40001);
    Menu(40004);
    Message_Loop(GUI());
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    for (const kit::script::Box_Shown& box : kit::script::Boxes()) EXPECT_EQ(box.title, "Stop/Warning Box");
    EXPECT_NE(kit::script::Boxes()[1].text.find("Error reading the PCR file:"), std::string::npos);
    EXPECT_TRUE(kit::Window_Is_Open(0));
    EXPECT_TRUE(GUI().job_loaded);
    EXPECT_EQ(kit::WMenuGetState(40007, kit::Item_Enabled), 1);
    const std::string out = Read_File(dir.path() / "job" / "pbso4.out");
    EXPECT_NE(out.find("Run finished at:"), std::string::npos);
    EXPECT_EQ(Read_File(dir.path() / "broken" / "pbso4.out").find("Run finished at:"), std::string::npos);
}

// A job reached as the user reaches it: the example through Load's menu command and selector.
void Load_Example(const fs::path& dir)
{
    Write_Example(dir);
    kit::script::Answer(kit::Common_OK, (dir / "pbso4.pcr").string());
    Menu(40001);
    Menu(40004);
    Message_Loop(GUI());
    ASSERT_TRUE(GUI().job_loaded);
}

TEST_F(GuiMainLoop, PlotMessagesOnlyOnceAJobIsLoaded)
{
    Work_Dir dir("gui_loop_plot");
    Open(dir.path());
    auto message = [](int win, int button) {
        kit::Message m;
        m.win = win;
        m.button = button;
        return m;
    };
    struct Case {
        int kind;
        int win;
        int button;
        bool taken;  // with a job loaded
    };
    const Case cases[] = {
        {kit::Mouse_Move, 2, 1, false},         // no rectangle yet
        {kit::Mouse_Button_Up, 2, 1, false},    // nor a release to end it
        {kit::Mouse_Button_Down, 2, 1, true},   // the zoom begins
        {kit::Mouse_Move, 2, 1, true},
        {kit::Mouse_Move, 1, 1, false},         // the output pane is not the plot
        {kit::Mouse_Button_Up, 2, 2, false},    // only the left button ends it
        {kit::Mouse_Button_Up, 2, 1, true},
        {kit::Mouse_Move, 2, 1, false},         // ended
        {kit::Mouse_Button_Down, 2, 2, true},   // the full range again
        {kit::Mouse_Button_Down, 1, 1, false},
        {kit::Expose, 2, 0, true},
        {kit::Expose, 1, 0, false},
        {kit::Resize, 2, 0, true},
        {kit::Resize, 0, 0, true},
    };
    for (const Case& c : cases) EXPECT_FALSE(Route_Plot_Message(GUI(), c.kind, message(c.win, c.button)));
    // The loop passes them on and goes on.
    kit::script::Mouse(2, kit::Mouse_Button_Down, 5, 5);
    Menu(40005);
    Menu(40006);
    Message_Loop(GUI());
    EXPECT_EQ(GUI().sequential_mode, 0);
    Load_Example(dir.path());
    for (const Case& c : cases)
        EXPECT_EQ(Route_Plot_Message(GUI(), c.kind, message(c.win, c.button)), c.taken) << c.kind << " " << c.win;
    kit::WindowCloseChild(2);  // no plot pane, no plot messages
    EXPECT_FALSE(Route_Plot_Message(GUI(), kit::Expose, message(2, 0)));
}

// The zoom takes the pointer's pixel position in the plot pane, whatever units the pane was left in.
TEST_F(GuiMainLoop, ZoomDragsAreReadFromThePointersPixels)
{
    Work_Dir dir("gui_loop_zoom");
    Open(dir.path());
    Load_Example(dir.path());
    Reset_Plot_State();
    Limits() = Plot_Limits{10.0f, 50.0f, 0.0f, 100.0f, 8.0f};
    const int width = kit::Window_Width(GUI().plot_pane), height = kit::Window_Height(GUI().plot_pane);
    auto at = [&](float fraction, int kind) {
        kit::Message m;
        m.win = GUI().plot_pane;
        m.button = 1;
        m.x = static_cast<int>(std::lround((Frame_Low + (Frame_High - Frame_Low) * fraction) * width));
        m.y = height / 2;
        m.gx = m.gy = 99.0f;  // units the pane is not in
        EXPECT_TRUE(Route_Plot_Message(GUI(), kind, m)) << kind;
    };
    at(0.25f, kit::Mouse_Button_Down);
    at(0.5f, kit::Mouse_Move);
    at(0.75f, kit::Mouse_Button_Up);
    const float pixel = 40.0f / ((Frame_High - Frame_Low) * static_cast<float>(width));
    EXPECT_NEAR(Limits().xmin, 20.0f, pixel);
    EXPECT_NEAR(Limits().xmax, 40.0f, pixel);
    EXPECT_FLOAT_EQ(Limits().ymin, 0.0f);  // a drag flat in y keeps the y limits
    EXPECT_FLOAT_EQ(Limits().ymax, 100.0f);
}

// Every menu item, chosen as the user chooses it, acts or is greyed and gives the kind of outcome
// its command is for, from no job and from the example loaded through Load's menu command and
// selector, each in Normal and Sequential mode (a tick already set shows nothing new). The window
// has no tool bar. The mode and the loop's end are the program's own state, which the walk is given.
TEST_F(GuiMainLoop, EveryMenuItemGivesTheOutcomeOfItsKind)
{
    Work_Dir dir("gui_loop_menu_walk");
    // Edit PCR starts an editor that does nothing.
    fs::create_directories(dir.path() / "suite");
    fs::create_symlink("/bin/true", dir.path() / "suite" / "Lodsen");
    const char* suite = std::getenv("BREMTOK");
    const std::optional<std::string> kept_suite = suite ? std::optional<std::string>(suite) : std::nullopt;
    setenv("BREMTOK", (dir.path() / "suite").c_str(), 1);
    bool ended = false;
    auto prepare_from = [&](bool loaded, int mode) {
        return [&, loaded, mode] {
            halvane::io::Close_All_Units();
            SetUp();
            fs::current_path(dir.path());
            Open(dir.path());
            if (loaded) Load_Example(dir.path());
            if (mode == 1) {
                Menu(menu::Menu_Sequential);
                Menu(menu::Menu_Exit);
                Message_Loop(GUI());
            }
            kit::script::Settle();
            ended = false;
        };
    };
    auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        if (kit::WMessagePeek(kind, m)) ended = !Serve_Message(GUI(), kind, m);
        if (ended) bremtok_test::walk_detail::Loop_Ended() = true;
    };
    auto program_state = [&] { return std::to_string(GUI().sequential_mode) + (ended ? " ended" : ""); };
    for (bool loaded : {false, true}) {
        SCOPED_TRACE(loaded ? "a job loaded" : "no job");
        std::vector<std::vector<bremtok_test::Menu_Walk_Item>> walks;
        for (int mode : {0, 1})
            walks.push_back(bremtok_test::Walk_Menu(menu::Menu_30001_Items, prepare_from(loaded, mode), choose,
                                                    dir.path(), program_state));
        EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
        // What each gives: in the sequential mode Load and Run go through the series' dialog; a
        // tick already set does nothing.
        using namespace bremtok_test;
        for (int mode : {0, 1}) {
            const bool sequential = mode == 1;
            std::vector<Expected_Outcome> rows = {
                sequential ? Dialog(menu::Menu_Load, menu::Dialog_Sequential) : Selector(menu::Menu_Load, "file Select input PCR file"),
                loaded ? Starts(menu::Menu_Edit_Pcr, "Lodsen", "pbso4.pcr") : Greyed(menu::Menu_Edit_Pcr),
                sequential ? Idle(menu::Menu_Sequential) : View_Changed(menu::Menu_Sequential),
                sequential ? View_Changed(menu::Menu_Normal) : Idle(menu::Menu_Normal),
                sequential ? Dialog(menu::Menu_Run, menu::Dialog_Sequential)
                : loaded   ? Writes(menu::Menu_Run, "pbso4.prf")
                           : Box(menu::Menu_Run, " => Error opening file: .pcr")
                                 .Known("without a job the run fails on a control file of no name; it could stand greyed"),
                Ends(menu::Menu_Exit),
            };
            Expect_Outcomes("wbrk2k", std::string(loaded ? "the example loaded" : "no job") + (sequential ? ", sequential" : ", normal"),
                            walks[static_cast<std::size_t>(mode)], rows);
        }
        for (const auto& walked : walks)
            EXPECT_EQ(bremtok_test::Greyed_Items(walked), loaded ? std::vector<int>{} : std::vector<int>{menu::Menu_Edit_Pcr});
        // Exit acts by ending the loop, in every mode.
        for (const auto& walked : walks)
            for (const auto& w : walked)
                if (w.command == menu::Menu_Exit) { EXPECT_TRUE(w.acted); }
    }
    if (kept_suite) setenv("BREMTOK", kept_suite->c_str(), 1);
    else unsetenv("BREMTOK");
}

// GUI_Main_Program as the program runs it, HOME the test directory.
class GuiProgram : public GuiMainLoop {
protected:
    void SetUp() override
    {
        GuiMainLoop::SetUp();
        if (const char* h = std::getenv("HOME")) home_ = h;
    }
    void TearDown() override
    {
        if (home_) setenv("HOME", home_->c_str(), 1);
        GuiMainLoop::TearDown();
    }
    static int Run(const fs::path& dir, std::vector<std::string> words)
    {
        setenv("HOME", dir.c_str(), 1);
        words.insert(words.begin(), "wbrk2k");
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        return halvane::program::Run_Program(
            [&] { GUI_Main_Program(static_cast<int>(words.size()), argv.data()); });
    }
    std::optional<std::string> home_;
};

TEST_F(GuiProgram, CommandLineJobRunsAtStart)
{
    Work_Dir dir("gui_program_command_line");
    Write_Example(dir.path() / "job");
    EXPECT_EQ(Run(dir.path(), {"\"job/pbso4.PCR\""}), 0);
    EXPECT_EQ(fs::current_path(), dir.path() / "job");
    EXPECT_EQ(Code(), "pbso4");
    EXPECT_EQ(std::string(Job().Patterns.Data_File_Name(1).trimmed()), "pbso4");
    EXPECT_EQ(std::string(Job().Patterns.Data_File_Ext(1).trimmed()), ".dat");
    EXPECT_TRUE(GUI().job_loaded);
    EXPECT_EQ(GUI().sequential_mode, 0);
    EXPECT_TRUE(kit::script::Boxes().empty());
    EXPECT_TRUE(fs::exists(dir.path() / "job" / "pbso4.out"));
    EXPECT_TRUE(fs::exists(dir.path() / "job" / "pbso4.prf"));
    // The end keeps the working directory (the control file's) and the code in the settings
    // directory, where Pendrake's start-up finds the last job.
    EXPECT_EQ(Read_File(dir.path() / ".bks" / "bremtok.dir"), (dir.path() / "job").string() + "/\npbso4\n");
    EXPECT_FALSE(kit::Window_Is_Open(0));  // closed at the end
    const std::optional<std::string> suite =
        std::getenv("BREMTOK") ? std::optional<std::string>(std::getenv("BREMTOK")) : std::nullopt;
    setenv("BREMTOK", dir.path().c_str(), 1);
    setenv("HOME", dir.path().c_str(), 1);
    pendrake::Configure_For_System(kit::Os_Linux);
    pendrake::Start_Config().Suite_Directory = "";
    pendrake::Init_Directories();
    if (suite) setenv("BREMTOK", suite->c_str(), 1);
    else unsetenv("BREMTOK");
    EXPECT_EQ(pendrake::Start_Config().Last_Control_File, (dir.path() / "job" / "pbso4").string());
}

// The stop box ends the job, not the program: the window stays, and ends as the user closes it.
TEST_F(GuiProgram, RunBeforeAnyLoadStopsInTheBoxAndTheWindowStays)
{
    Work_Dir dir("gui_program_run_first");
    Menu(40003);
    EXPECT_EQ(Run(dir.path(), {}), 0);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].title, "Stop/Warning Box");
    EXPECT_EQ(kit::script::Boxes()[0].icon, kit::Icon_Stop);
    EXPECT_NE(kit::script::Boxes()[0].text.find(".pcr"), std::string::npos) << kit::script::Boxes()[0].text;
    EXPECT_FALSE(GUI().job_loaded);
    EXPECT_FALSE(kit::Window_Is_Open(0));  // closed at the close request that follows
}

// A finish request ends a window job after the cycle it finds, and the refined control file
// keeps the user's Ls2 = -4; the listing, the summary and the pane say that the user ended it
// and at which cycle. The console program has no requests and runs every cycle.
TEST_F(GuiProgram, FinishRequestEndsTheWindowJobAndKeepsLs2)
{
    Work_Dir dir("gui_program_finish_request");
    struct Case {
        bool window;
        int cycles;
    };
    for (const Case& c : {Case{true, 1}, Case{false, 3}}) {
        const fs::path job = dir.path() / (c.window ? "window" : "console");
        Write_Example(job, "  3  0.00", -4);
        Write_File(job / "bremtok.tmp", "BREMTOK FINISH REQUIRED\n");
        const std::optional<std::string> suite =
            std::getenv("BREMTOK") ? std::optional<std::string>(std::getenv("BREMTOK")) : std::nullopt;
        unsetenv("BREMTOK");  // the request file of the job's folder
        if (c.window) {
            fs::current_path(dir.path());
            EXPECT_EQ(Run(dir.path(), {"window/pbso4.pcr"}), 0);
            EXPECT_TRUE(kit::script::Boxes().empty());
        } else {
            const bremtok_test::Process_Result r =
                bremtok_test::Run_Process({BREMTOK_BRK2K, "pbso4", "pbso4.dat"}, {job.string(), "", {}});
            EXPECT_EQ(r.status, 0) << r.out;
        }
        if (suite) setenv("BREMTOK", suite->c_str(), 1);
        const std::string out = Read_File(job / "pbso4.out");
        EXPECT_EQ(Count(out, "CYCLE No.:"), c.cycles) << c.window;
        EXPECT_EQ(Ls2_Of(Read_File(job / "pbso4.pcr")), -4) << c.window;
        EXPECT_EQ(Read_File(job / "bremtok.tmp"), "BREMTOK FINISH REQUIRED\n");
        // The listing and the summary say that the user ended the run, and at which cycle, after
        // that cycle's results; the pane ends saying it, after the engine's "Normal end".
        const std::string ended = " => The user ended the refinement at cycle 1 of 3: BREMTOK FINISH REQUIRED in bremtok.tmp\n"
                                  "    Its values are those of cycle 1: it did not run to convergence\n";
        const std::string sum = Read_File(job / "pbso4.sum");
        EXPECT_EQ(Count(out, ended), c.window ? 1 : 0);
        EXPECT_EQ(Count(sum, ended), c.window ? 1 : 0);
        if (!c.window) continue;
        EXPECT_GT(out.find(ended), out.rfind("CYCLE No.:"));
        EXPECT_LT(sum.find(ended), sum.find("BRAGG R-Factors"));
    }
    // The same job loaded in the window: the pane ends saying it, after the engine's "Normal end",
    // and a job run after the request is gone says nothing of it.
    const fs::path job = dir.path() / "loaded";
    Write_Example(job, "  3  0.00", -4);
    Write_File(job / "bremtok.tmp", "BREMTOK FINISH REQUIRED\n");
    const std::optional<std::string> suite =
        std::getenv("BREMTOK") ? std::optional<std::string>(std::getenv("BREMTOK")) : std::nullopt;
    unsetenv("BREMTOK");
    for (const bool request : {true, false}) {
        SCOPED_TRACE(request);
        kit::script::Reset();
        Open(job);
        if (!request) fs::remove(job / "bremtok.tmp");
        kit::script::Answer(kit::Common_OK, (job / "pbso4.pcr").string());
        Menu(40001);
        Menu(40004);
        Message_Loop(GUI());
        std::vector<std::string> pane = Pane_Lines();
        while (!pane.empty() && pane.back().empty()) pane.pop_back();
        ASSERT_GE(pane.size(), 2u);
        const std::string last = pane[pane.size() - 2] + "\n" + pane.back() + "\n";
        EXPECT_EQ(last == " => The user ended the refinement at cycle 1 of 3: BREMTOK FINISH REQUIRED in bremtok.tmp\n"
                          " => Its values are those of cycle 1: it did not run to convergence\n",
                  request)
            << last;
        EXPECT_EQ(Count(Read_File(job / "pbso4.sum"), "The user ended the refinement"), request ? 1 : 0);
        kit::WindowClose();
    }
    if (suite) setenv("BREMTOK", suite->c_str(), 1);
}

// A search (the shipped Monte-Carlo search, Cry 2, and simulated annealing, Cry 3) with a
// finish request standing and Ls2 -4, which asks the least-squares cycles to read it: loaded in
// the window, it says before the search that a search reads no requests, then runs it whole,
// finding the O sites the intensities were calculated from, as the console program does beside
// it (which reads no request file and says nothing of it).
TEST_F(GuiProgram, ASearchSaysItReadsNoRequestAndRunsWhole)
{
    Work_Dir dir("gui_program_search_request");
    const std::string flags = "!Ipr Ppl Ioc Mat Pcr Ls1 Ls2 Ls3 NLI Prf Ins Rpa Sym Hkl Fou Sho Ana\n"
                              "   0   0   1   0   1   0";
    const std::optional<std::string> suite =
        std::getenv("BREMTOK") ? std::optional<std::string>(std::getenv("BREMTOK")) : std::nullopt;
    unsetenv("BREMTOK");  // the request file of the job's folder
    for (const std::string code : {"fep21c_mc", "fep21c_sa"}) {
        SCOPED_TRACE(code);
        for (const char* side : {"window", "console"}) {
            const fs::path job = dir.path() / code / side;
            const fs::path example = fs::path(BREMTOK_EXAMPLES) / "fep21c";
            Write_File(job / (code + ".pcr"),
                       bremtok_test::Edited(Read_File(example / (code + ".pcr")), {{flags + "   0", flags + "  -4"}}));
            fs::copy_file(example / (code + "1.int"), job / (code + "1.int"));
            Write_File(job / "bremtok.tmp", "BREMTOK FINISH REQUIRED\n");
        }
        const fs::path window = dir.path() / code / "window", console = dir.path() / code / "console";
        // Loaded in the window, which runs it.
        kit::script::Reset();
        Open(window);
        kit::script::Answer(kit::Common_OK, (window / (code + ".pcr")).string());
        Menu(40001);
        Message_Loop(GUI());
        EXPECT_TRUE(kit::script::Boxes().empty()) << kit::script::Boxes().front().text;
        const std::string pane = [] {
            std::string text;
            for (const std::string& line : Pane_Lines()) text += line + "\n";
            return text;
        }();
        kit::WindowClose();
        const bremtok_test::Process_Result r = bremtok_test::Run_Process({BREMTOK_BRK2K, code}, {console.string(), "", {}});
        EXPECT_EQ(r.status, 0) << r.out;

        // Said in the pane and the listing, line by line and before the search, which reads none.
        const std::string listing = Read_File(window / (code + ".out"));
        for (const std::string* text : {&pane, &listing}) {
            std::size_t at = 0;
            for (const char* line : {"The request file bremtok.tmp\n", "asks BREMTOK FINISH REQUIRED,\n",
                                     "but this job does not read it:\n", "a search reads no requests\n"}) {
                EXPECT_EQ(Count(*text, line), 1) << line << *text;
                at = text->find(line, at);
                ASSERT_NE(at, std::string::npos) << line << *text;
            }
            EXPECT_LT(at, text->find("SEARCH FOR STARTING CONFIGURATION")) << *text;
            EXPECT_EQ(Count(*text, "this job ends after its first cycle"), 0);
            EXPECT_EQ(Count(*text, "The user ended"), 0);
        }
        EXPECT_EQ(Count(Read_File(console / (code + ".out")), "bremtok.tmp"), 0);
        EXPECT_EQ(Count(r.out, "bremtok.tmp"), 0);

        // The whole search on both: its three solutions kept, the best one with the O atoms on
        // the two sites (the annealing's either way round; the Monte-Carlo search moves O2
        // alone); the request file left as it was.
        for (const fs::path& job : {window, console}) {
            SCOPED_TRACE(job.filename().string());
            const std::string so1 = Read_File(job / (code + ".so1"));
            EXPECT_TRUE(fs::exists(job / (code + ".so3")));
            const std::array<double, 3> o2 = bremtok_test::Atom_Site(so1, "O2"), o3 = bremtok_test::Atom_Site(so1, "O3");
            const auto& truth = bremtok_test::Fep21c_True_O;
            using bremtok_test::Site_Error;
            EXPECT_LT(std::min(std::max(Site_Error(o2, truth[0]), Site_Error(o3, truth[1])),
                               std::max(Site_Error(o2, truth[1]), Site_Error(o3, truth[0]))),
                      0.005)
                << so1;
            EXPECT_EQ(Read_File(job / "bremtok.tmp"), "BREMTOK FINISH REQUIRED\n");
        }
    }
    if (suite) setenv("BREMTOK", suite->c_str(), 1);
}

// NCY 1000 or more cannot stand in the refined control file's three digits: the reader refuses
// it with its range in the stop box, and no cycle runs nor a .new is written.
TEST_F(GuiProgram, ACycleCountTheRefinedFileCannotHoldIsRefused)
{
    Work_Dir dir("gui_program_ncy");
    Write_Example(dir.path() / "job", "1000  0.10");
    const std::string before = Read_File(dir.path() / "job" / "pbso4.pcr");
    EXPECT_EQ(Run(dir.path(), {"job/pbso4.pcr"}), 0);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_NE(kit::script::Boxes()[0].text.find(
                  "pbso4.pcr, line 13: NCY 1000 is outside its range: 0 to 999 cycles (0 and 1 run one; the refined "
                  "control file holds three digits)"),
              std::string::npos)
        << kit::script::Boxes()[0].text;
    EXPECT_EQ(Count(Read_File(dir.path() / "job" / "pbso4.out"), "CYCLE No.:"), 0);
    EXPECT_FALSE(fs::exists(dir.path() / "job" / "pbso4.new"));
    EXPECT_EQ(Read_File(dir.path() / "job" / "pbso4.pcr"), before);
}

// A control file that is empty or no text, or whose job line's Job does not read, is read first:
// its box says what it is, and neither the data-file selector nor a run follows, from the
// command line or from Load.
TEST_F(GuiProgram, AnEmptyOrBinaryControlFileIsRefusedBeforeAnyDataFile)
{
    const struct {
        const char* name;
        std::string bytes;
        const char* why;
    } cases[] = {
        {"empty", "", "The file job.pcr contains nothing"},
        {"binary", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x03\0>\0\x01\0\0\0", 24) + "\n\x10\x20\n",
         "The file job.pcr is not a text file (line 1 holds the byte 0x7f, of no text)"},
        // A job line whose Job is no number asks for no data file: the scan names it.
        {"a word for Job", "COMM pbso4\n!Job Npr Nph\n 0x 5 1\n", "job.pcr, line 3, item 1 (Job): \"0x\" is not a number"},
    };
    for (const auto& c : cases)
        for (const bool load : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (load ? ", Load" : ", command line"));
            Work_Dir dir("gui_program_not_a_job");
            SetUp();
            Write_File(dir.path() / "job.pcr", c.bytes);
            fs::copy_file(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.dat", dir.path() / "other.dat");
            if (load) {
                Menu(40001);
                kit::script::Answer(kit::Common_OK, (dir.path() / "job.pcr").string());
            }
            kit::script::Answer(kit::Common_OK, (dir.path() / "other.dat").string());  // a data file, were one asked
            Run(dir.path(), load ? std::vector<std::string>{} : std::vector<std::string>{"job.pcr"});
            int selectors = 0;
            for (const std::string& call : kit::script::Calls()) selectors += call.starts_with("select file Select data") ? 1 : 0;
            EXPECT_EQ(selectors, 0);
            ASSERT_EQ(kit::script::Boxes().size(), 1u) << kit::script::Box_Texts().back();
            EXPECT_EQ(kit::script::Boxes()[0].text, std::string("! Error reading the job.pcr file !\n") + c.why);
            EXPECT_FALSE(fs::exists(dir.path() / "job.out"));
            EXPECT_EQ(Read_File(dir.path() / "job.pcr"), c.bytes);
            fs::current_path(dir.path());
        }
}

// A control file that cannot be read: the stop box tells why (the pane behind it is not all the
// user sees), the job ends there and the last-directory file keeps the folder.
TEST_F(GuiProgram, BrokenControlFileStopsWithTheReasonInTheBox)
{
    Work_Dir dir("gui_program_broken");
    Write_Example(dir.path() / "job", "  x  0.10");
    EXPECT_EQ(Run(dir.path(), {"job/pbso4.pcr"}), 0);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    const kit::script::Box_Shown& box = kit::script::Boxes()[0];
    EXPECT_EQ(box.title, "Stop/Warning Box");
    EXPECT_EQ(box.text.rfind("Program interrupted\n\nError reading the PCR file:\n", 0), 0u) << box.text;
    for (const char* why : {"FindFMT: invalid character in a numeric field", "at line:     13"})
        EXPECT_NE(box.text.find(why), std::string::npos) << box.text;
    EXPECT_EQ(Read_File(dir.path() / ".bks" / "bremtok.dir"), (dir.path() / "job").string() + "/\npbso4\n");
}

// The permissions bind a user, not root: under root the program runs as nobody for a while.
class As_Nobody {
public:
    As_Nobody()
    {
        if (geteuid() != 0) return;
        EXPECT_EQ(setegid(65534), 0);
        EXPECT_EQ(seteuid(65534), 0);
        root_ = true;
    }
    ~As_Nobody()
    {
        if (!root_) return;
        EXPECT_EQ(seteuid(0), 0);
        EXPECT_EQ(setegid(0), 0);
    }

private:
    bool root_ = false;
};

// A folder nobody reaches by its whole path, wherever the build tree stands (a clone in a folder
// only root may enter, say): the program moves into the job's folder by that path.
class Open_Temp_Dir {
public:
    Open_Temp_Dir()
    {
        std::string name = (fs::temp_directory_path() / "bremtok_gui_read_only_XXXXXX").string();
        if (::mkdtemp(name.data()) == nullptr) throw std::runtime_error("no temporary folder");
        path_ = name;
        fs::permissions(path_, fs::perms::all);
        previous_ = fs::current_path();
        fs::current_path(path_);
    }
    ~Open_Temp_Dir()
    {
        std::error_code ec;
        fs::current_path(previous_, ec);
        fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_, previous_;
};

// A control file the user may only read is read, as brk2k reads it, by a job that keeps it
// (Pcr 0); one nobody may read is named in the boxes with the system's reason.
TEST_F(GuiProgram, AReadOnlyControlFileIsReadByAJobThatKeepsIt)
{
    Open_Temp_Dir dir;
    const fs::path job = dir.path() / "job";
    Write_Example(job);
    std::string pcr = Read_File(job / "pbso4.pcr");
    const std::string keeps = "\n   0   0   1   0   1   0   4   0";
    ASSERT_NE(pcr.find(keeps), std::string::npos);
    pcr.replace(pcr.find(keeps), keeps.size(), "\n   0   0   1   0   0   0   4   0");
    Write_File(job / "pbso4.pcr", pcr);
    using fs::perms;
    for (const fs::path& d : {dir.path(), job}) fs::permissions(d, perms::all);
    fs::permissions(job / "pbso4.pcr", perms::owner_read | perms::group_read | perms::others_read);
    {
        As_Nobody nobody;
        EXPECT_EQ(Run(dir.path(), {"job/pbso4.pcr"}), 0);
    }
    EXPECT_TRUE(kit::script::Boxes().empty()) << kit::script::Boxes()[0].text;
    EXPECT_NE(Read_File(job / "pbso4.sum").find("Run finished at:"), std::string::npos);
    EXPECT_EQ(Read_File(job / "pbso4.pcr"), pcr);

    fs::permissions(job / "pbso4.pcr", perms::none);
    kit::script::Reset();
    {
        As_Nobody nobody;
        EXPECT_EQ(Run(dir.path(), {"job/pbso4.pcr"}), 0);
    }
    fs::permissions(job / "pbso4.pcr", perms::owner_read | perms::owner_write);
    const std::vector<std::string> boxes = kit::script::Box_Texts();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "! Error opening the pbso4.pcr file !\nThe file pbso4.pcr cannot be opened (Permission denied)");
    EXPECT_EQ(boxes[1], " => Error opening file: pbso4.pcr Unit: 1 (Permission denied)");
}

// Started on jobs that read no data file (a single-crystal calculation, a Laue job) no selector
// asks for one; on a folder named as a control file the one box says it is a folder, before any
// selector; a data file that is missing is said in the box, never with a console prompt in the
// pane that no one can answer.
TEST_F(GuiProgram, CommandLineJobsAskOnlyForTheDataTheyRead)
{
    struct Case {
        std::vector<std::string> files;  // under the source tree, the first the control file
        bool asks;                       // a data-file selector asks
        std::string box;                 // the first box ("" none)
    };
    const Case cases[] = {
        {{"tests/engine/fixtures/pbso4_sx.pcr"}, false, ""},
        {{"tests/engine/fixtures/nacl_laue.pcr", "tests/engine/fixtures/nacl_laue.hkl"}, false, ""},
        {{}, false, "! Error opening the job.pcr file !\nThe file job.pcr is a folder"},
        {{"examples/pbso4/pbso4.pcr"}, true, ""},
    };
    for (const Case& c : cases) {
        Work_Dir dir("gui_program_no_data");
        SCOPED_TRACE(c.files.empty() ? std::string("folder") : c.files[0]);
        SetUp();
        if (c.files.empty()) fs::create_directories(dir.path() / "job.pcr");
        for (const std::string& f : c.files) {
            const fs::path from = fs::path(BREMTOK_SOURCE) / f;
            fs::copy_file(from, from.extension() == ".pcr" ? dir.path() / "job.pcr" : dir.path() / from.filename());
        }
        kit::script::Answer(kit::Exit_Cancelled);  // a data-file selector, were one to ask
        Run(dir.path(), {"job.pcr"});
        int selectors = 0;
        for (const std::string& call : kit::script::Calls()) selectors += call.starts_with("select file Select data") ? 1 : 0;
        EXPECT_EQ(selectors, c.asks ? 1 : 0);
        if (!c.box.empty()) {
            ASSERT_FALSE(kit::script::Boxes().empty());
            EXPECT_EQ(kit::script::Boxes()[0].text, c.box);
        }
        // The folder's box says all: no run follows to say it again.
        if (c.files.empty()) {
            EXPECT_EQ(kit::script::Boxes().size(), 1u) << kit::script::Box_Texts().back();
        }
        for (const std::string& line : Pane_Lines()) EXPECT_EQ(line.find("(<cr> ="), std::string::npos) << line;
        fs::current_path(dir.path());
    }
}

// After a job that converged before its last cycle a redraw (a resize, a zoom, the right button)
// titles the plot with the cycle the job ended on, not the engine's counter set to NCY.
TEST_F(GuiMainLoop, RedrawAfterConvergenceShowsTheLastCycle)
{
    Work_Dir dir("gui_loop_title");
    Write_Example(dir.path(), " 30  0.10");
    Open(dir.path());
    kit::script::Answer(kit::Common_OK, (dir.path() / "pbso4.pcr").string());
    Menu(40001);
    Menu(40004);
    Message_Loop(GUI());
    int cycles = 0;
    for (const std::string& l : Pane_Lines()) cycles += (l.find("=>>> CYCLE:") != std::string::npos);
    ASSERT_NE(Read_File("pbso4.out").find("Convergence reached"), std::string::npos);
    ASSERT_LT(cycles, 30);
    EXPECT_EQ(Job().Flags.Cycle_Number, 30);
    auto title = [] {
        std::string t;
        for (const kit::model::Draw_Op& op : kit::model::S().window_surfaces[GUI().plot_pane].ops)
            if (op.kind == kit::model::Draw_Op::Kind::Text && op.text.starts_with("Cycle:")) t = op.text;
        return t;
    };
    const std::string want = "Cycle:" + std::string(cycles < 10 ? "  " : " ") + std::to_string(cycles) + "     Chi2:";
    EXPECT_EQ(title().substr(0, want.size()), want) << title();
    kit::Message m;
    m.win = GUI().plot_pane;
    for (int kind : {kit::Resize, kit::Mouse_Button_Down}) {
        m.button = 2;
        EXPECT_TRUE(Route_Plot_Message(GUI(), kind, m));
        EXPECT_EQ(title().substr(0, want.size()), want) << kind << " " << title();
        // "Chi2:" runs into the file's name as the title's layout has it.
        EXPECT_NE(title().find("pbso4.dat"), std::string::npos);
    }
}

}  // namespace

namespace {

// The same after a series, from the command line and again by Run: a redraw titles the plot with
// the cycle the last job's last drawing showed, not the engine's counter.
TEST_F(GuiMainLoop, RedrawAfterASeriesShowsItsLastCycle)
{
    Work_Dir dir("gui_loop_series_title");
    Write_Example(dir.path(), " 30  0.10");
    fs::copy_file(dir.path() / "pbso4.dat", dir.path() / "scan1.dat");
    Open(dir.path());
    auto title = [] {
        std::string t;
        for (const kit::model::Draw_Op& op : kit::model::S().window_surfaces[GUI().plot_pane].ops)
            if (op.kind == kit::model::Draw_Op::Kind::Text && op.text.starts_with("Cycle:")) t = op.text;
        return t;
    };
    for (const bool run : {false, true}) {
        SCOPED_TRACE(run ? "Run" : "command line");
        if (run) {
            fs::remove("pbso4.log");
            Menu(40003);
            Menu(40004);
            Message_Loop(GUI());
        } else {
            Take_Command_Line(GUI(), std::vector<std::string>{"cyc", "pbso4", "scan", "1", "1"});
        }
        ASSERT_NE(Read_File("pbso4.log").find("Convergence reached"), std::string::npos);
        EXPECT_EQ(Job().Flags.Cycle_Number, 30);
        const std::string drawn = title();
        ASSERT_TRUE(drawn.starts_with("Cycle:")) << drawn;
        EXPECT_EQ(drawn.find("Cycle: 30"), std::string::npos) << drawn;
        kit::Message m;
        m.win = GUI().plot_pane;
        EXPECT_TRUE(Route_Plot_Message(GUI(), kit::Resize, m));
        EXPECT_EQ(title(), drawn);
    }
}

}  // namespace
