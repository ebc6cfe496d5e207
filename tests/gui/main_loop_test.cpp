// The window program's main window and message loop on the headless kit: the menu, the mode
// ticks, Load and Run on a one-cycle copy of the PbSO4 example, the last-directory file, Exit
// and close, the plot pane's messages, a job named on the command line and Run before a Load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "kit/kit.h"
#include "kit/model.h"
#include "kit/script.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/gui/main_program.h"
#include "refinement/gui/plot.h"
#include "refinement/gui/start_up.h"
#include "resources/wbrk2k/menu_30001.h"

namespace {

namespace fs = std::filesystem;
namespace menu = bremtok::resources::wbrk2k;
using namespace bremtok::gui;
using bremtok::engine::Job;
using bremtok_test::Lines_Of;
using bremtok_test::Read_File;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

std::string Code() { return std::string(Job().Patterns.Data_File_Name(0).trimmed()); }

// The example with one cycle up to 40 degrees: a whole job, quickly.
void Write_Example(const fs::path& dir)
{
    std::string pcr = Read_File(fs::path(BREMTOK_EXAMPLES) / "pbso4" / "pbso4.pcr");
    const std::string ncy = "\n 20  0.10  1.00";
    const std::size_t at = pcr.find(ncy);
    ASSERT_NE(at, std::string::npos);
    pcr.replace(at, ncy.size(), "\n  1  0.10  1.00");
    const std::string range = "0.025000   160.0000";
    ASSERT_NE(pcr.find(range), std::string::npos);
    pcr.replace(pcr.find(range), range.size(), "0.025000    40.0000");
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

void Menu(int command)
{
    kit::Message m;
    m.value1 = command;
    kit::script::Queue(kit::Menu_Select, m);
}

class GuiMainLoop : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit::WInitialise();
        kit::script::Reset();
        GUI() = GUI_State{};
        GUI().os_tag = "UNIX";
        GUI().os_flavour = "LIN";
        for (int p : {0, 1}) Job().Patterns.Data_File_Name(p).assign("");
        Job().Patterns.Data_File_Ext(1).assign("");
    }
    void TearDown() override
    {
        halvane::io::Close_All_Units();
        kit::script::Reset();
        GUI() = GUI_State{};
    }
    static void Open(const fs::path& dir)
    {
        GUI().working_directory = dir.string() + "/";
        GUI().last_directory_file = (dir / ".bremtok_dir").string();
        GUI().last_directory_kept = true;
        Open_Main_Window(GUI());
        kit::script::Settle();
    }
};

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
    EXPECT_EQ(pane[2], " => ** PROGRAM Bremtok.2k (Version 5.80) **");
    EXPECT_EQ(pane[4], " => M U L T I -- P A T T E R N");
    EXPECT_EQ(pane[7], " => (Multi_Pattern:  Linux-version)");
    EXPECT_EQ(pane[8], "");
    bool ended = false;
    for (const std::string& l : pane) ended = ended || l.find("END   Date:") != std::string::npos;
    EXPECT_TRUE(ended);
    const std::string out = Read_File("pbso4.out");
    EXPECT_NE(out.find("pbso4"), std::string::npos);
    EXPECT_FALSE(fs::exists(".bremtok_dir"));  // Load writes nothing there

    // Run: the two lines, then the job again (its banner a second time).
    const std::size_t after_load = Pane_Lines().size();
    Menu(40003);
    Message_Loop(GUI());
    EXPECT_EQ(Read_File(".bremtok_dir"), dir.path().string() + "/\npbso4\n");
    EXPECT_GT(Pane_Lines().size(), after_load + 20);
    EXPECT_EQ(Pane_Lines()[after_load + 2], " => ** PROGRAM Bremtok.2k (Version 5.80) **");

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
    GUI().job_loaded = true;
    for (const Case& c : cases)
        EXPECT_EQ(Route_Plot_Message(GUI(), c.kind, message(c.win, c.button)), c.taken) << c.kind << " " << c.win;
    kit::WindowCloseChild(2);  // no plot pane, no plot messages
    EXPECT_FALSE(Route_Plot_Message(GUI(), kit::Expose, message(2, 0)));
    // The loop passes them on and goes on.
    GUI().job_loaded = false;
    kit::script::Mouse(2, kit::Mouse_Button_Down, 5, 5);
    Menu(40005);
    Message_Loop(GUI());
    EXPECT_EQ(GUI().sequential_mode, 1);
}

// The zoom takes the pointer's pixel position in the plot pane, whatever units the pane was left in.
TEST_F(GuiMainLoop, ZoomDragsAreReadFromThePointersPixels)
{
    Work_Dir dir("gui_loop_zoom");
    Open(dir.path());
    GUI().job_loaded = true;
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
    // The end keeps the working directory (the control file's) and the code.
    EXPECT_EQ(Read_File(dir.path() / ".bremtok_dir"), (dir.path() / "job").string() + "/\npbso4\n");
    EXPECT_FALSE(kit::Window_Is_Open(0));  // closed at the end
}

TEST_F(GuiProgram, RunBeforeAnyLoadEndsInTheStopBox)
{
    Work_Dir dir("gui_program_run_first");
    Menu(40003);
    EXPECT_EQ(Run(dir.path(), {}), halvane::messages::Fatal_Exit_Status);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0].title, "Stop/Warning Box");
    EXPECT_EQ(kit::script::Boxes()[0].icon, kit::Icon_Stop);
    EXPECT_NE(kit::script::Boxes()[0].text.find(".pcr"), std::string::npos) << kit::script::Boxes()[0].text;
    EXPECT_FALSE(GUI().job_loaded);
}

}  // namespace
