// Quenmap's menu, its tool bar and the graphics window's two tool bars walked on the headless kit:
// every item gives the kind of outcome its command is for, or stands greyed.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/menu_walk.h"
#include "common/process.h"
#include "common/work_dir.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_dialogs.h"
#include "quenmap_session.h"
#include "resources/quenmap/dialogs.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/input_dialog.h"
#include "resources/quenmap/menu_30001.h"
#include "resources/quenmap/view_dialogs.h"

namespace {

namespace fs = std::filesystem;
namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

using Walk = std::vector<bremtok_test::Menu_Walk_Item>;
using namespace bremtok_test;

// The main window with a command file opened: the input dialog on each edit command's tab, the
// run of fourier on the file; the listing waits for a run, Plot for a map.
constexpr Expected_Outcome File_Rows[] = {
    Dialog(res::Cmd_New, res::Dialog_Input),
    Selector(res::Cmd_Open, "file Load Input File"),
    Greyed(res::Cmd_Save),
    Selector(res::Cmd_Print_File, "file Print Fourier Files"),
    Ends(res::Cmd_Exit),
    Dialog(res::Cmd_Title, res::Dialog_Input),
    Dialog(res::Cmd_Data_Files, res::Dialog_Input),
    Dialog(res::Cmd_Cell_Parameters, res::Dialog_Input),
    Dialog(res::Cmd_Space_Group, res::Dialog_Input),
    Dialog(res::Cmd_Atoms, res::Dialog_Input),
    Dialog(res::Cmd_List_Informations, res::Dialog_Input),
    Dialog(res::Cmd_Fourier_Procedure, res::Dialog_Input),
    Dialog(res::Cmd_Reflections, res::Dialog_Input),
    Dialog(res::Cmd_Scan_Peaks, res::Dialog_Input),
    Starts(res::Cmd_Fourier_Program, "fourier", "job.inp"),
    Greyed(res::Cmd_Output_Fourier),
    Greyed(res::Cmd_Plot),
    Help(res::Cmd_Help, "quenmap.md"),
    Dialog(res::Cmd_About, res::Dialog_About),
    Ends(res::Cmd_Quit),
};

// Bare, the edit commands and the run wait for a file.
constexpr Expected_Outcome Bare_Rows[] = {
    Greyed(res::Cmd_Title),           Greyed(res::Cmd_Data_Files),      Greyed(res::Cmd_Cell_Parameters),
    Greyed(res::Cmd_Space_Group),     Greyed(res::Cmd_Atoms),           Greyed(res::Cmd_List_Informations),
    Greyed(res::Cmd_Fourier_Procedure), Greyed(res::Cmd_Reflections),   Greyed(res::Cmd_Scan_Peaks),
    Greyed(res::Cmd_Fourier_Program),
};

// The graphics window over a map, in the contours: the styles, layers and overlays change the
// picture, the dialogs and selectors of its tools, the exports' selectors.
constexpr Expected_Outcome Contour_Rows[] = {
    View_Changed(res::Cmd_Contour_2D),
    View_Changed(res::Cmd_Fill_Contour_2D),
    View_Changed(res::Cmd_Contour_3D),
    View_Changed(res::Cmd_Isosurface),
    View_Changed(res::Cmd_View_Direction),
    View_Changed(res::Cmd_Layer_Up),
    View_Changed(res::Cmd_Layer_Down),
    Dialog(res::Cmd_Adding_Layers, res::Dialog_Adding_Layers),
    View_Changed(res::Cmd_Animate),
    View_Changed(res::Cmd_Pointer),
    Box(res::Cmd_Atoms_Overlay, "Do you want plot also Peaks?"),
    View_Changed(res::Cmd_Print_View),
    Selector(res::Cmd_Metafile, "file Graphics File"),
    Selector(res::Cmd_PostScript, "file Graphics File"),
    Selector(res::Cmd_Ascii, "file Graphics File"),
    View_Changed(res::Cmd_Initialise_View),
    Ends(res::Cmd_Leave_Graphics),
    Dialog(res::Cmd_Limits, res::Dialog_Limits),
    Dialog(res::Cmd_Plane, res::Dialog_Plane),
    Dialog(res::Cmd_Levels, res::Dialog_Level_Density),
    Greyed(res::Cmd_Disabled),
    View_Changed(res::Cmd_Legends),
    Selector(res::Cmd_Background, "colour"),
    Selector(res::Cmd_Foreground, "colour"),
};

// In the isosurface view its locked items stand greyed and its own dialogs come.
constexpr Expected_Outcome Isosurface_Rows[] = {
    Idle(res::Cmd_Isosurface),  // on already: it does nothing
    // Initialise of a view just opened draws the same scene again.
    Idle(res::Cmd_Initialise_View),
    Greyed(res::Cmd_View_Direction),
    Greyed(res::Cmd_Layer_Up),
    Greyed(res::Cmd_Layer_Down),
    Greyed(res::Cmd_Adding_Layers),
    Greyed(res::Cmd_Animate),
    Greyed(res::Cmd_Pointer),
    Greyed(res::Cmd_Atoms_Overlay),
    Greyed(res::Cmd_Ascii),
    Greyed(res::Cmd_Plane),
    Greyed(res::Cmd_Legends),
    Greyed(res::Cmd_Foreground),
    Dialog(res::Cmd_Limits, res::Dialog_Iso_Limits),
    Dialog(res::Cmd_Levels, res::Dialog_Iso_Level),
};

// The program as it starts bare in the folder, its view commands and dialogs installed and the
// graphics window given as routine.
void Fresh_Start(const Session& s, void (*graphics_window)())
{
    fs::current_path(s.Work());
    kit::script::Reset();
    quenmap_test::Reset_Program();
    q::Routines().Graphics_Window = graphics_window;
    q::Install_View_Dialogs();
    q::Install_View_Commands();
    q::Reset_Map_Model();
    q::Start_Up(0, nullptr);
}

// The main window's menu and tool bar, from the bare start and with a command file opened: each
// command served by the main loop, the graphics window it opens served until its close box.
TEST(Quenmap_Menu_Walk, EveryItemOfTheMainWindowGivesTheOutcomeOfItsKind)
{
    Session s("quenmap_walk_main");
    quenmap_test::Write_Command_File(s.Work(), "job");
    bool ended = false;
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) ended = !q::Serve_Message(kind, m) || ended;
        if (ended) walk_detail::Loop_Ended() = true;
    };
    const auto program_state = [&] { return std::to_string(ended); };
    std::vector<Walk> walks;
    for (const bool with_file : {false, true}) {
        SCOPED_TRACE(with_file ? "a command file opened" : "bare");
        const auto prepare = [&] {
            Fresh_Start(s, q::Graphics_Window);
            ended = false;
            if (with_file) {
                kit::script::Answer(kit::Common_OK, (s.Work() / "job.inp").string());
                choose(res::Cmd_Open);
            }
        };
        Walk walked = bremtok_test::Walk_Menu(res::Menu_30001_Items, prepare, choose, s.Work(), program_state);
        const Walk tools = bremtok_test::Walk_Tool_Bar(res::Tool_Bar_30101, prepare, choose, s.Work(), program_state);
        walked.insert(walked.end(), tools.begin(), tools.end());
        Expect_Outcomes("Quenmap", with_file ? "a command file opened" : "bare", walked,
                        with_file ? std::vector<Expected_Outcome>(std::begin(File_Rows), std::end(File_Rows))
                                  : With_Rows(File_Rows, Bare_Rows));
        walks.push_back(walked);
    }
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
    // With a command file opened, Save waits for an edit, Output Fourier and Plot for a run.
    const std::vector<int> waiting = {res::Cmd_Save, res::Cmd_Output_Fourier, res::Cmd_Plot};
    std::vector<int> greyed = waiting;
    greyed.insert(greyed.end(), waiting.begin(), waiting.end());  // in the menu, then on the tool bar
    EXPECT_EQ(bremtok_test::Greyed_Items(walks[1]), greyed);
}

// The graphics window's two tool bars over a map fourier wrote, from the contours and from the
// isosurface view, each command served by the graphics window's loop.
TEST(Quenmap_Menu_Walk, EveryButtonOfTheGraphicsWindowGivesTheOutcomeOfItsKind)
{
    Session s("quenmap_walk_graphics");
    {
        bremtok_test::Work_Dir source("quenmap_walk_graphics_source");
        quenmap_test::Write_Command_File(source.path(), "job", 5);
        bremtok_test::Run_Process({BREMTOK_FOURIER, "job.inp"});
        fs::copy_file(source.path() / "job.bin", s.Work() / "job.bin");
    }
    bool left = false;
    const auto choose = [&](int command) {
        kit::script::Choose_Menu(command);
        int kind = 0;
        kit::Message m;
        while (!left && kit::WMessagePeek(kind, m)) left = !q::Serve_Graphics_Message(kind, m);
        if (left) walk_detail::Loop_Ended() = true;
    };
    const auto program_state = [&] { return std::to_string(left); };
    std::vector<Walk> walks;
    for (const bool isosurface : {false, true}) {
        SCOPED_TRACE(isosurface ? "isosurface" : "contours");
        const auto prepare = [&] {
            Fresh_Start(s, q::Enter_Graphics_Window);
            kit::script::Answer(kit::Common_OK, (s.Work() / "job.bin").string());
            q::Dispatch_Command(res::Cmd_Open);
            left = false;
            if (isosurface) choose(res::Cmd_Isosurface);
        };
        Walk walked;
        for (const auto& bar : {std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30102),
                                std::span<const kit::Tool_Item_Template>(res::Tool_Bar_30103)}) {
            const Walk tools = bremtok_test::Walk_Tool_Bar(bar, prepare, choose, s.Work(), program_state);
            walked.insert(walked.end(), tools.begin(), tools.end());
        }
        Expect_Outcomes("Quenmap", isosurface ? "isosurface" : "contours", walked,
                        isosurface ? With_Rows(Contour_Rows, Isosurface_Rows)
                                   : std::vector<Expected_Outcome>(std::begin(Contour_Rows), std::end(Contour_Rows)));
        walks.push_back(walked);
    }
    EXPECT_EQ(bremtok_test::Idle_In_Every(walks), std::vector<std::string>{});
}

// A map opened after the graphics window was left in the isosurface view gets back the items
// that view greyed.
TEST(Quenmap_Menu_Walk, ANewMapGivesBackWhatTheIsosurfaceViewGreyed)
{
    Session s("quenmap_walk_isosurface");
    {
        bremtok_test::Work_Dir source("quenmap_walk_isosurface_source");
        quenmap_test::Write_Command_File(source.path(), "job", 5);
        bremtok_test::Run_Process({BREMTOK_FOURIER, "job.inp"});
        fs::copy_file(source.path() / "job.bin", s.Work() / "job.bin");
    }
    Fresh_Start(s, q::Enter_Graphics_Window);
    const auto graphics_command = [](int command) { return q::Serve_Graphics_Message(kit::Menu_Select, kit::Message{0, command}); };
    const auto enabled = [] {
        std::vector<int> on;
        for (int command : q::Isosurface_Locked_Items)
            if (kit::WMenuGetState(command, kit::Item_Enabled) == 1) on.push_back(command);
        return on;
    };
    kit::script::Answer(kit::Common_OK, (s.Work() / "job.bin").string());
    q::Dispatch_Command(res::Cmd_Open);
    const std::vector<int> all(std::begin(q::Isosurface_Locked_Items), std::end(q::Isosurface_Locked_Items));
    ASSERT_EQ(enabled(), all);
    EXPECT_TRUE(graphics_command(res::Cmd_Isosurface));
    EXPECT_TRUE(enabled().empty());
    EXPECT_FALSE(graphics_command(res::Cmd_Leave_Graphics));
    kit::script::Answer(kit::Common_OK, (s.Work() / "job.bin").string());
    q::Dispatch_Command(res::Cmd_Open);
    EXPECT_EQ(enabled(), all);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Contour_2D, kit::Item_Checked), 1);
}

}  // namespace
