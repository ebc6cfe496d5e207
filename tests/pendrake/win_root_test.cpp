// The main window's dispatcher: its table serves every command of the menu and tool bars and
// ignores every other id, the mouse reaches the operation of its mode and MoveMode, navigation, the profile
// copy and its limit, internal faults that show a box and leave the program running, the status
// convention, and the shut-down that writes pendrake.dir.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <span>

#include "halvane/base/program.h"
#include "resources/pendrake/plot_modes.h"
#include "resources/pendrake/window_commands.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

void Load_Single()
{
    Load(Pattern("2theta", {10, 20, 30}), Info("a.prf"));
    pd::Set_Mode_Single();
    pd::Plot_ReMake();
}

// The table serves exactly the commands the menu and the tool bars send.
TEST(Pendrake_Win_Root, TheTableHoldsEveryCommandOfTheMenuAndToolBars)
{
    std::set<int> sent;
    for (const kit::Menu_Item_Template& item : res::Menu_30001_Items)
        if (item.command != 0) sent.insert(item.command);
    for (std::span<const kit::Tool_Item_Template> bar : {std::span<const kit::Tool_Item_Template>(res::Toolbar_30101),
                                                         std::span<const kit::Tool_Item_Template>(res::Toolbar_30102),
                                                         std::span<const kit::Tool_Item_Template>(res::Toolbar_30103),
                                                         std::span<const kit::Tool_Item_Template>(res::Toolbar_30104)})
        for (const kit::Tool_Item_Template& t : bar)
            if (t.command != 0) sent.insert(t.command);
    std::set<int> served;
    for (const pd::Command_Entry& e : pd::Command_Table()) served.insert(e.id);
    EXPECT_EQ(served, sent);
}

// Each command runs to its end (the dialogs it opens cancelled) and only Exit
// stops the program; ids without an entry do nothing at all.
TEST(Pendrake_Win_Root, EveryCommandDispatchesAndOtherIdsAreIgnored)
{
    Window_Session w("table");
    for (const pd::Command_Entry& e : pd::Command_Table()) {
        SCOPED_TRACE(e.id);
        Load_Single();
        for (int dialog : {res::Dialog_Wavelengths, res::Dialog_Dtt, 122}) Press(dialog, kit::Common_Cancel);
        bool stopped = false;
        try {
            EXPECT_TRUE(pd::Dispatch_Command(e.id));
        } catch (const halvane::program::Program_Stop& stop) {
            stopped = true;
            EXPECT_EQ(stop.status, 0);
        }
        EXPECT_EQ(stopped, e.id == res::Cmd_Exit);
        kit::script::Reset();
        kit::WindowOpen({.menu = res::Menu_Main, .title = "Pendrake"});
        pd::Clear_All_Profiles();
        w.Starts_After(0);
    }
    Load_Single();
    kit::script::Settle();
    const std::size_t calls = kit::script::Calls().size(), boxes = kit::script::Boxes().size();
    // The tool-bar ids without an action, ids beside the range and one in it with no entry.
    for (int id : {40112, 40140, 40143, 40153, 40001, 40226, 40200}) {
        EXPECT_FALSE(pd::Dispatch_Command(id)) << id;
        pd::Ihand_WinRoot(kit::Menu_Select, kit::Message{.value1 = id});
    }
    EXPECT_EQ(kit::script::Calls().size(), calls);
    EXPECT_EQ(kit::script::Boxes().size(), boxes);
    EXPECT_TRUE(w.Starts_After(0).empty());
}

// A part's failure reaches the user whole: its message is not lost on the way to the box.
TEST(Pendrake_Win_Root, APartsFailureShowsItsMessage)
{
    Window_Session w("failure");
    pd::Loaded().nperfiles = 0;
    EXPECT_TRUE(pd::Dispatch_Command(res::Cmd_Efficiency));
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"ERROR zero points in profiles!"});
}

TEST(Pendrake_Win_Root, MouseReachesTheOperationOfItsModeAndMoveMode)
{
    Window_Session w("mouse");
    Load_Single();
    const kit::Message m;
    pd::Set_Mode_None();
    EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Move, m), "");
    const char* by_move_mode[] = {"MouseMovement_Plot",        "MouseMovement_DragPlot", "MouseMovement_SelExclReg",
                                  "MouseMovement_OffsetAlign", "MouseMovement_ScalingY", "MouseMovement_ScalingX"};
    for (const char* mode : {"single", "multi"})
        for (int move = 0; move <= 5; ++move) {
            pd::Main_Plot().mode = mode;
            pd::Main_Plot().mouse_action = move;
            EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Button_Down, m), by_move_mode[move]) << mode << " " << move;
        }
    pd::Main_Plot().mode = "calculation";
    pd::Main_Plot().mouse_action = 3;
    EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Move, m), "MouseMovement_Plot");
    pd::Main_Plot().mode = "graph2dcontour";
    EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Move, m), "MouseMovement_graph2dcontour");
    for (const char* mode : {"graph3d", "graph3dsurf"}) {
        pd::Main_Plot().mode = mode;
        EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Move, m), "MouseMovement_graph3d");
    }
    // A MoveMode no command sets: the fault's box, and the program goes on.
    pd::Main_Plot().mode = "single";
    pd::Main_Plot().mouse_action = 6;
    kit::script::Reset();
    EXPECT_EQ(pd::Route_Mouse(kit::Mouse_Move, m), "");
    EXPECT_EQ(kit::script::Box_Texts(),
              std::vector<std::string>{"Fault: /pdrk_win_root/Ihand_WinRoot/17 Unknown MoveMode \r"
                                       "Refused: a mouse message with MoveMode 6"});
}

TEST(Pendrake_Win_Root, NavigationMovesTheLimitsByTheirWidth)
{
    Window_Session w("navigation");
    Load_Single();
    pd::Main_Plot_Type& p = pd::Main_Plot();
    auto set = [&] { p.xmin_win = 12, p.xmax_win = 22, p.ymin_win = 0, p.ymax_win = 100, p.xmin_dat = 10, p.xmax_dat = 30; };
    set();
    pd::Dispatch_Command(res::Cmd_Left);
    EXPECT_FLOAT_EQ(p.xmin_win, 11);
    pd::Dispatch_Command(res::Cmd_Right);
    EXPECT_NEAR(p.xmin_win, 12, 1e-5);
    EXPECT_NEAR(p.xmax_win, 22, 1e-5);
    // Contract then Expand: 10 % wider, then 10 % of the wider window narrower.
    pd::Dispatch_Command(res::Cmd_Contract);
    pd::Dispatch_Command(res::Cmd_Expand);
    EXPECT_NEAR(p.xmax_win - p.xmin_win, 9.9, 1e-4);
    struct Case {
        int id;
        float xmin, xmax, ymin, ymax;
    };
    for (const Case& c : {Case{res::Cmd_All_Left, 10, 20, 0, 100}, Case{res::Cmd_All_Right, 20, 30, 0, 100},
                          Case{res::Cmd_Go_Up, 12, 22, -5, 95}, Case{res::Cmd_Go_Down, 12, 22, 5, 105}}) {
        set();
        pd::Dispatch_Command(c.id);
        EXPECT_NEAR(p.xmin_win, c.xmin, 1e-4) << c.id;
        EXPECT_NEAR(p.xmax_win, c.xmax, 1e-4) << c.id;
        EXPECT_NEAR(p.ymin_win, c.ymin, 1e-4) << c.id;
        EXPECT_NEAR(p.ymax_win, c.ymax, 1e-4) << c.id;
    }
    // Out of the modes that show the bar: a box, the limits kept.
    pd::Set_Mode_None();
    set();
    kit::script::Reset();
    pd::Dispatch_Command(res::Cmd_Left);
    pd::Dispatch_Command(res::Cmd_Go_Up);
    pd::Dispatch_Command(res::Cmd_Focus);
    EXPECT_EQ(kit::script::Box_Texts(),
              (std::vector<std::string>{
                  "/Fault: /pdrk_win_root/ihand_winroot/035 Op. not permitted\rRefused: command 40106 in mode none",
                  "/Fault: /pdrk_win_root/ihand_winroot/035 Op. not permited\rRefused: command 40118 in mode none",
                  "Fault: pdrk_win_root/ihand_win_root/017 focus no permited\rRefused: command 40021 in mode none"}));
    EXPECT_FLOAT_EQ(p.xmin_win, 12);
    EXPECT_FLOAT_EQ(p.ymin_win, 0);
}

TEST(Pendrake_Win_Root, CopyProfileAppendsACopyAndIsRefusedAtTheLimit)
{
    Window_Session w("copy");
    Load_Single();
    pd::Dispatch_Command(res::Cmd_Copy_Profile);
    const pd::Loaded_Profiles& l = pd::Loaded();
    ASSERT_EQ(l.nperfiles, 2);
    EXPECT_EQ(l.Profiles[1].Title, "Copy of a.prf");
    EXPECT_EQ(l.Profile_Infos[1].File_Name, "<copy>");
    EXPECT_EQ(l.Profile_Infos[1].File_Kind, "COPY");
    EXPECT_EQ(l.Profiles[1].X, l.Profiles[0].X);
    pd::Loaded().nperfiles = pd::Max_Profiles;
    kit::script::Reset();
    pd::Dispatch_Command(res::Cmd_Copy_Profile);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"The maximum number of profiles has been attained!"});
    EXPECT_EQ(pd::Loaded().nperfiles, pd::Max_Profiles);
    pd::Loaded().nperfiles = 2;
}

TEST(Pendrake_Win_Root, MessagesFollowTheStatusConvention)
{
    Window_Session w("status");
    Load_Single();
    kit::script::Reset();
    pd::Report_Failure("Cancelled      ");
    EXPECT_TRUE(kit::script::Boxes().empty());
    pd::Report_Failure("Cancelled by the reader   ");
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Cancelled by the reader"});
    // 2theta with mixed scattering variables converts nothing; the fitting start by x-space.
    kit::script::Reset();
    pd::Plot_State().Mixed_Scat_Var = true;
    pd::Dispatch_Command(res::Cmd_2Theta);
    pd::Plot_State().Mixed_Scat_Var = false;
    pd::Loaded().Profiles[0].Scattering_Variable = "Energy";
    pd::Dispatch_Command(res::Cmd_Fit_Start);
    EXPECT_EQ(kit::script::Box_Texts(),
              (std::vector<std::string>{"Profiles with diferent scat_var were loaded.\rUnable to converter xspace to scar_var of origin.",
                                        "Fitting procedure is not available for this type of data"}));
    EXPECT_EQ(pd::Loaded().Profiles[0].X, (std::vector<float>{10, 20, 30}));
}

TEST(Pendrake_Win_Root, ShutDownWritesTheWorkingDirectoryAndEndsWithStatusZero)
{
    Window_Session w("shutdown");
    int status = -1;
    try {
        pd::Ihand_WinRoot(kit::Close_Request, kit::Message{});
    } catch (const halvane::program::Program_Stop& stop) {
        status = stop.status;
    }
    EXPECT_EQ(status, 0);
    std::ifstream in(w.Dir() / "pendrake.dir");
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, (w.Dir() / "job").string());
    EXPECT_EQ(pd::Start_Config().Last_Directory, (w.Dir() / "job").string());
}

}  // namespace
