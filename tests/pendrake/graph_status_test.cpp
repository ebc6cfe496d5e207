// The main window's status fields 3 and 4 through the View menu's graphs of a series: the 3D
// graph and the 3D surface show their rotation and elevation there, and the 2D graph and the
// contour graph chosen after them do not keep those texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pendrake/detector_session.h"
#include "plot_session.h"
#include "plotter/detector/detector_pictures.h"
#include "plotter/detector/detector_toolbar.h"
#include "plotter/plot/plot_preferences.h"
#include "user_session.h"

namespace {

using namespace pendrake_test;
namespace fs = std::filesystem;
namespace res = bremtok::resources::pendrake;

bool Shows_Angles()
{
    return kit::Status_Bar_Text(3).find("Rotation") != std::string::npos ||
           kit::Status_Bar_Text(4).find("Elevation") != std::string::npos;
}

TEST(Pendrake_Graph_Status, OnlyThe3DViewsShowTheirAngles)
{
    struct Step {
        int command;
        bool angles;
    };
    // From each 3D view to each flat graph, and back.
    const Step walk[] = {{res::Cmd_Graph_3D, true},      {res::Cmd_Graph_2D, false},      {res::Cmd_Graph_Surface, true},
                         {res::Cmd_Graph_Contour, false}, {res::Cmd_Graph_3D, true},      {res::Cmd_Graph_Contour, false},
                         {res::Cmd_Graph_Surface, true},  {res::Cmd_Graph_2D, false}};
    User_Session s("graph_status");
    std::vector<std::string> files;
    for (const char* name : {"t1.dat", "t2.dat", "t3.dat", "t4.dat"}) {
        files.push_back((s.Window().Dir() / name).string());
        fs::copy_file(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", files.back());
    }
    Choose_In(res::Dialog_Data_Format, res::Data_Format_Buttons[9]);
    kit::script::Answer_Files(files);
    Menu(res::Cmd_Open_Pattern);
    pd::Set_File_Dialog_Steps({});
    ASSERT_EQ(pd::Loaded().nperfiles, 4);  // the surface and the contours want four
    const std::size_t boxes = kit::script::Box_Texts().size();
    for (const Step& step : walk) {
        SCOPED_TRACE(step.command);
        ASSERT_EQ(kit::WMenuGetState(step.command, kit::Item_Enabled), 1);
        Menu(step.command);
        ASSERT_EQ(kit::script::Box_Texts().size(), boxes) << kit::script::Box_Texts().back();
        EXPECT_EQ(Shows_Angles(), step.angles) << kit::Status_Bar_Text(3) << " | " << kit::Status_Bar_Text(4);
    }
}

}  // namespace

namespace {

// PbSO4's counts opened and zoomed, then File > Pendrake 2D and its window's close box: the
// main window shows the same pattern in the same zoom again, its mouse still working.
TEST(Pendrake_Graph_Status, TheTwoDModeLeavesThePatternShownAsItWas)
{
    User_Session s("two_d_and_back");
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);  // GSAS
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Drag(28.6f, 50.0f, 30.8f, 17000.0f);
    const pd::Main_Plot_Type before = pd::Main_Plot();
    ASSERT_LT(before.xmax_win - before.xmin_win, 3.0f);
    Menu(res::Cmd_Pendrake_2D);  // the spent script closes its window
    EXPECT_EQ(kit::script::Box_Texts().back(), " Leaving 2D mode");
    EXPECT_EQ(pd::Loaded().nperfiles, 1);
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "single");
    EXPECT_EQ(std::vector<float>({pd::Main_Plot().xmin_win, pd::Main_Plot().xmax_win, pd::Main_Plot().ymin_win,
                                  pd::Main_Plot().ymax_win}),
              std::vector<float>({before.xmin_win, before.xmax_win, before.ymin_win, before.ymax_win}));
    EXPECT_EQ(Polylines(Bitmap_Ops(), pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour)).size(), 1u);
    // A right click goes back to the whole pattern, as before the mode.
    const Pixel_At p = Pixel_Of(29.7f, 5000.0f);
    Pointer(kit::Mouse_Button_Down, p, pd::Right_Button);
    Pointer(kit::Mouse_Button_Up, p, pd::Right_Button);
    EXPECT_GT(pd::Main_Plot().xmax_win - pd::Main_Plot().xmin_win, 100.0f);
}

// The same with the mode used before it is left: the fixtures' J7 numor read through the panel
// and a zone dragged over its picture, which the 3D plot reads from the main plot's limits, and
// the panel's Preferences, which set the main plot's mode to the contour graph's. Leaving gives
// the main window its own limits and mode back, not those the mode left there.
TEST(Pendrake_Graph_Status, TheTwoDModeLeavesThePatternAsItWasAfterAZoomInIt)
{
    User_Session s("two_d_zoom_and_back");
    Register_Program_Dialogs();
    s.Open_Pattern(std::string(BREMTOK_SOURCE) + "/examples/pbso4/pbso4.dat", res::Data_Format_Buttons[9]);  // GSAS
    ASSERT_EQ(pd::Loaded().nperfiles, 1);
    Drag(28.6f, 50.0f, 30.8f, 17000.0f);
    const pd::Main_Plot_Type before = pd::Main_Plot();
    const auto limits = [](const pd::Main_Plot_Type& p) {
        return std::vector<float>({p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win});
    };
    ASSERT_LT(before.xmax_win - before.xmin_win, 3.0f);

    // File > Pendrake 2D as its command enters the mode, each act then served by the mode's
    // dispatch as its loop serves it.
    const fs::path tree = s.Window().Dir() / "numors";
    fs::create_directories(tree / "data" / "J7");
    Use_Numor_Tree(tree);
    const std::size_t boxes = kit::script::Boxes().size();
    pd::Reset_Detector2D();
    pd::Install_Detector_Pictures();
    pd::Install_Toolbar_2D();
    pd::Enter_Detector2D();
    Read_The_Fixture_Numor(tree);
    Expect_The_Fixture_Numor_Read();
    const int window = pd::Detector2D().Window2D;
    const std::array<int, 2> from = Graph_Pixel(5, 5), to = Graph_Pixel(20, 15);
    for (const auto& [kind, at] : {std::pair{kit::Mouse_Move, from}, {kit::Mouse_Button_Down, from},
                                   {kit::Mouse_Move, to}, {kit::Mouse_Button_Up, to}}) {
        kit::script::Mouse(window, kind, at[0], at[1]);
        Serve_2D();
    }
    const std::vector<float> zone = limits(pd::Main_Plot());
    ASSERT_NEAR(zone[0], 5.0f, 0.1f);
    ASSERT_NEAR(zone[3], 15.0f, 0.1f);
    kit::script::Click(res2d::Dialog_Numor_Panel, res2d::Panel_Preferences);
    Serve_2D();
    ASSERT_EQ(pd::Main_Plot().mode.trimmed(), "graph_2dcontour");
    kit::script::Close_Window(pd::Detector2D().ModeWindow);
    Serve_2D();
    fs::current_path(s.Window().Dir() / "job");  // the catalogue's scan entered the numors' folder
    halvane::patterns::Set_Numor_Environment({});

    ASSERT_EQ(kit::script::Boxes().size(), boxes + 1);
    EXPECT_EQ(kit::script::Box_Texts().back(), " Leaving 2D mode");
    EXPECT_FALSE(kit::Window_Is_Open(window));
    EXPECT_EQ(pd::Main_Plot().mode.trimmed(), "single");
    EXPECT_EQ(limits(pd::Main_Plot()), limits(before));
    EXPECT_EQ(Polylines(Bitmap_Ops(), pd::Kit_Colour(pd::Preferences().Profile_Line[0].Colour)).size(), 1u);
    const Pixel_At p = Pixel_Of(29.7f, 5000.0f);
    Pointer(kit::Mouse_Button_Down, p, pd::Right_Button);
    Pointer(kit::Mouse_Button_Up, p, pd::Right_Button);
    EXPECT_GT(pd::Main_Plot().xmax_win - pd::Main_Plot().xmin_win, 100.0f);
}

}  // namespace
