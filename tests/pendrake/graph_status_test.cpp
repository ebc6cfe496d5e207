// The main window's status fields 3 and 4 through the View menu's graphs of a series: the 3D
// graph and the 3D surface show their rotation and elevation there, and the 2D graph and the
// contour graph chosen after them do not keep those texts.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "plot_session.h"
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

}  // namespace
