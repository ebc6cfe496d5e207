// The mouse operations of the main plot on the headless back end: the pan keeping the grabbed
// point under the pointer, the band's clamps and its x = 0 edge, the offset arrow clamped to the window,
// the two drags of a scaling with their texts and refusals, and a right click ending each one
// with no data changed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "calculation_session.h"
#include "halvane/base/format.h"
#include "plotter/core/win_root.h"
#include "plotter/plot/mouse_operations.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/editing_dialogs.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;

constexpr int Width = 1200, Height = 800;  // one pixel a graphics unit

struct Operations_Session : Calculation_Session {
    explicit Operations_Session(float lo = -20, int profiles = 1)
    {
        kit::Register_Dialogs(res::Editing_Dialogs);
        kit::script::Resize_Window(0, Width, Height);
        kit::script::Settle();
        for (int k = 0; k < profiles; ++k) {
            std::vector<float> x, y;
            for (float v = lo; v <= 100; v += 1) x.push_back(v), y.push_back(2 * v + 300);
            Load_Kind(k == 0 ? "a.dat" : "b.dat", "DATA", x, y, std::vector<float>(x.size(), 4));
        }
        pd::Set_Mode_Multi();
        pd::Plot_ReMake();
        pd::Profile_Selection().assign(static_cast<std::size_t>(profiles), 1);
    }
};

// The graphics place of a data point, which is its pixel here (y from the top).
void At(int kind, float x, float y, int button = pd::Left_Button)
{
    float gx = 0, gy = 0;
    pd::Data_To_Graphics(x, y, gx, gy);
    kit::Message m;
    m.x = static_cast<int>(std::lround(gx)), m.y = static_cast<int>(std::lround(Height - gy)), m.button = button;
    pd::MouseMovement_Plot(kind, m);
}
void Pixel(int kind, int px, int py, int button = pd::Left_Button)
{
    kit::Message m;
    m.x = px, m.y = py, m.button = button;
    pd::MouseMovement_Plot(kind, m);
}
// The data x of the pixel nearest x, as a drag there reads it.
float Read_X(float x)
{
    float gx = 0, gy = 0, rx = 0, ry = 0;
    pd::Data_To_Graphics(x, 0, gx, gy);
    pd::Graphics_To_Data(std::round(gx), gy, rx, ry);
    return rx;
}

TEST(Pendrake_Mouse_Operations, PanKeepsTheGrabbedPointUnderThePointer)
{
    Operations_Session s;
    ASSERT_TRUE(pd::Dispatch_Command(res::Cmd_Shift_Graphically));
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Shift_End, kit::Item_Enabled), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Shift_Graphically, kit::Item_Enabled), 0);
    const pd::Main_Plot_Type before = pd::Main_Plot();
    float gx = 0, gy = 0;
    pd::Data_To_Graphics(40, 380, gx, gy);
    const int px = static_cast<int>(std::lround(gx)), py = static_cast<int>(std::lround(Height - gy));
    // The data point under a pixel with the limits in force.
    auto Under = [](int x, int y) {
        float dx = 0, dy = 0;
        pd::Graphics_To_Data(static_cast<float>(x), static_cast<float>(Height - y), dx, dy);
        return std::array<float, 2>{dx, dy};
    };
    const auto grabbed = Under(px, py);
    Pixel(kit::Mouse_Button_Down, px, py);
    // Each move, however many, brings the grabbed point under the pointer.
    for (const auto& [mx, my] : {std::pair{px + 60, py}, {px + 150, py + 40}, {px + 90, py - 30}}) {
        Pixel(kit::Mouse_Move, mx, my);
        EXPECT_NEAR(Under(mx, my)[0], grabbed[0], 1e-3f) << mx;
        EXPECT_NEAR(Under(mx, my)[1], grabbed[1], 1e-2f) << my;
    }
    EXPECT_NEAR(pd::Main_Plot().xmax_win - pd::Main_Plot().xmin_win, before.xmax_win - before.xmin_win, 1e-3f);
    Pixel(kit::Mouse_Button_Up, px + 90, py - 30);
    const float held = pd::Main_Plot().xmin_win;
    Pixel(kit::Mouse_Move, px + 200, py);  // released: no pan
    EXPECT_EQ(pd::Main_Plot().xmin_win, held);
    Pixel(kit::Mouse_Button_Down, px + 200, py, pd::Right_Button);
    EXPECT_EQ(pd::Main_Plot().mouse_action, 0);
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Arrow);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Shift_End, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Shift_Graphically, kit::Item_Enabled), 1);
}

TEST(Pendrake_Mouse_Operations, BandClampsToTheAreaAndStopsAtZero)
{
    struct Case {
        float lo;                      // the profile's first x
        int press_px, release_px;      // pixels; 0 for data x given below
        float press_x, release_x;
        float want_min, want_max;      // NaN: the drawn limit of that side
    };
    const float drawn = NAN;
    const Case cases[] = {
        {50, 20, 1150, 0, 0, drawn, drawn},  // left of the area to beyond its right edge
        {-20, 0, 0, -10, 50, 0, 50},         // a negative x starts at x = 0
        {-20, 0, 0, 60, 30, 30, 60},         // dragged leftwards
    };
    for (const Case& c : cases) {
        Operations_Session s(c.lo);
        pd::Start_Excluded_Band();
        const pd::Main_Plot_Type& p = pd::Main_Plot();
        if (c.press_px) {
            Pixel(kit::Mouse_Button_Down, c.press_px, 400);
            Pixel(kit::Mouse_Move, c.release_px, 400);
            Pixel(kit::Mouse_Button_Up, c.release_px, 400);
        } else {
            At(kit::Mouse_Button_Down, c.press_x, 350);
            At(kit::Mouse_Move, c.release_x, 350);
            At(kit::Mouse_Button_Up, c.release_x, 350);
        }
        ASSERT_EQ(Info_Of(1).Num_Excl, 1) << c.lo;
        const float lo = std::isnan(c.want_min) ? p.xmin_drawn : c.press_px ? c.want_min : (c.want_min == 0 ? 0 : Read_X(c.want_min));
        const float hi = std::isnan(c.want_max) ? p.xmax_drawn : Read_X(c.want_max);
        EXPECT_NEAR(Info_Of(1).Excl_Min[0], lo, 1e-3) << c.lo;
        EXPECT_NEAR(Info_Of(1).Excl_Max[0], hi, 1e-3) << c.lo;
        EXPECT_EQ(p.mouse_action, 0);
    }
    // A right click ends the band with nothing stored; a full profile gets its box.
    Operations_Session s;
    pd::Start_Excluded_Band();
    At(kit::Mouse_Button_Down, 10, 350);
    At(kit::Mouse_Move, 30, 350);
    At(kit::Mouse_Button_Down, 30, 350, pd::Right_Button);
    EXPECT_EQ(Info_Of(1).Num_Excl, 0);
    EXPECT_EQ(pd::Main_Plot().mouse_action, 0);
    Info_Of(1).Num_Excl = pd::Max_Excluded_Regions;
    pd::Start_Excluded_Band();
    At(kit::Mouse_Button_Down, 10, 350);
    At(kit::Mouse_Button_Up, 30, 350);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Profile No a.dathas too much number of Excluded Regions"});
}

TEST(Pendrake_Mouse_Operations, OffsetArrowClampedToTheWindow)
{
    Operations_Session s(-20, 2);
    pd::Profile_Selection() = {0, 1};
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    pd::Start_Offset_Align();
    At(kit::Mouse_Move, 40, 350);
    At(kit::Mouse_Button_Down, 40, 350);
    Pixel(kit::Mouse_Move, 1190, 5);  // beyond the top right of the window
    kit::script::Answer(kit::Common_Yes);
    At(kit::Mouse_Button_Up, 200, 2000);
    float x0 = 0, y0 = 0, gx = 0, gy = 0;
    pd::Data_To_Graphics(40, 350, gx, gy);
    pd::Graphics_To_Data(std::round(gx), std::round(gy), x0, y0);
    const float dx = p.xmax_win - x0, dy = p.ymax_win - y0;
    EXPECT_NEAR(Profile(2).X[0], -20 + dx, 1e-2);
    EXPECT_NEAR(Profile(2).Y[0], 260 + dy, 1e-2);
    EXPECT_EQ(Profile(1).X[0], -20);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    std::string fx = halvane::io::Format("(F8.3)", {Profile(2).X[0] + 20}), fy = halvane::io::Format("(F8.1)", {Profile(2).Y[0] - 260});
    EXPECT_EQ(kit::script::Boxes()[0].text, "The following profiles will be shift to\rthe relative position: " + fx + " , " + fy + "\rb.dat\r");
    EXPECT_EQ(kit::script::Boxes()[0].title, "Confirmation");
    EXPECT_EQ(p.mouse_action, 0);
    // No, or a right click during the drag, changes nothing.
    const std::vector<float> x = Profile(2).X;
    pd::Start_Offset_Align();
    At(kit::Mouse_Move, 40, 350);
    At(kit::Mouse_Button_Down, 40, 350);
    At(kit::Mouse_Move, 50, 350);
    kit::script::Answer(kit::Common_No);
    At(kit::Mouse_Button_Up, 50, 350);
    pd::Start_Offset_Align();
    At(kit::Mouse_Move, 40, 350);
    At(kit::Mouse_Button_Down, 40, 350);
    At(kit::Mouse_Button_Down, 50, 350, pd::Right_Button);
    EXPECT_EQ(Profile(2).X, x);
    EXPECT_EQ(p.mouse_action, 0);
}

// The two drags of a scaling: the reference at ref, then the factor from start to end.
void Scaling_Drags(bool x_axis, float ref, float start, float end, float other)
{
    const auto Point = [&](int kind, float v) { x_axis ? At(kind, v, other) : At(kind, other, v); };
    Point(kit::Mouse_Move, ref);
    Point(kit::Mouse_Button_Down, ref);
    Point(kit::Mouse_Button_Up, ref);
    Point(kit::Mouse_Move, start);
    Point(kit::Mouse_Button_Down, start);
    Point(kit::Mouse_Move, end);
    Point(kit::Mouse_Button_Up, end);
}

TEST(Pendrake_Mouse_Operations, ScalingInTwoDragsWithItsTexts)
{
    Operations_Session s;
    pd::Start_Scaling_X();
    EXPECT_EQ(kit::Status_Bar_Text(1), "Select pivot reference point to scaling X");
    At(kit::Mouse_Move, 50, 350);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Select pivot reference point to scaling X.");
    At(kit::Mouse_Button_Down, 50, 350);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Select multiply factor to scaling X.");
    At(kit::Mouse_Button_Up, 60, 350);  // a reference drag longer than 0.02
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"Error selecting X ref. Try again!"});
    kit::script::Answer(kit::Common_Yes);
    const float f = Read_X(44) / Read_X(40);
    Scaling_Drags(true, 50, 40, 44, 350);
    EXPECT_NEAR(f, 1.1f, 0.01f);
    ASSERT_EQ(kit::script::Boxes().size(), 2u);
    const std::string equation = "X' = " + halvane::io::Format("(F12.4)", {f}) + "X" + "      0.0000";
    EXPECT_EQ(kit::script::Boxes()[1].text, "The following profiles will be scaling at X according\rto following equation: " +
                                                std::string(text::Trimmed(equation)) + "\ra.dat\r");
    EXPECT_FLOAT_EQ(Profile(1).X[30], 10 * f);
    EXPECT_FLOAT_EQ(Profile(1).X_Max, 100 * f);
    EXPECT_EQ(pd::Main_Plot().mouse_action, 0);
    EXPECT_EQ(kit::Status_Bar_Text(1), " ");

    // Y: the ordinates and their variances, the latter by the factor squared.
    pd::Start_Scaling_Y();
    kit::script::Answer(kit::Common_Yes);
    float gx = 0, gy = 0, a = 0, b = 0, unused = 0;
    pd::Data_To_Graphics(50, 350, gx, gy);
    pd::Graphics_To_Data(gx, std::round(gy), unused, a);
    pd::Data_To_Graphics(50, 420, gx, gy);
    pd::Graphics_To_Data(gx, std::round(gy), unused, b);
    Scaling_Drags(false, 400, 350, 420, 50);
    EXPECT_FLOAT_EQ(Profile(1).Y[20], 300 * (b / a));
    EXPECT_FLOAT_EQ(Profile(1).Sigma[20], 4 * (b / a) * (b / a));
    // The y window refitted to the scaled profile over the x window, with its 5 % margin.
    float top = -1e30f;
    for (int i = 0; i < Profile(1).Num_Points; ++i)
        if (Profile(1).X[static_cast<std::size_t>(i)] > pd::Main_Plot().xmin_win &&
            Profile(1).X[static_cast<std::size_t>(i)] < pd::Main_Plot().xmax_win)
            top = std::max(top, Profile(1).Y[static_cast<std::size_t>(i)]);
    EXPECT_GT(pd::Main_Plot().ymax_win, top);
    EXPECT_LT(pd::Main_Plot().ymax_win, top + 0.1f * (top - pd::Main_Plot().ymin_win));
}

TEST(Pendrake_Mouse_Operations, ScalingRefusalsAndRightClicksChangeNothing)
{
    Operations_Session s;
    const std::vector<float> x = Profile(1).X, y = Profile(1).Y;
    // A factor drag crossing 0 stops there with its warning: f = 0 is refused.
    pd::Start_Scaling_X();
    At(kit::Mouse_Move, 50, 350);
    At(kit::Mouse_Button_Down, 50, 350);
    At(kit::Mouse_Button_Up, 50, 350);
    At(kit::Mouse_Move, 40, 350);
    At(kit::Mouse_Button_Down, 40, 350);
    At(kit::Mouse_Move, -10, 350);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Warning, X final value can't be lower that X ref selected.");
    At(kit::Mouse_Button_Up, -10, 350);
    EXPECT_EQ(kit::script::Box_Texts(), std::vector<std::string>{"An X factor of 0 or below would collapse or reverse X. Nothing scaled"});
    EXPECT_EQ(pd::Main_Plot().mouse_action, 0);
    // A right click at each stage ends the operation.
    for (int stage = 0; stage < 3; ++stage) {
        pd::Start_Scaling_Y();
        At(kit::Mouse_Move, 50, 350);
        if (stage >= 1) At(kit::Mouse_Button_Down, 50, 350), At(kit::Mouse_Button_Up, 50, 350);
        if (stage >= 2) At(kit::Mouse_Move, 50, 320), At(kit::Mouse_Button_Down, 50, 320), At(kit::Mouse_Move, 50, 380);
        kit::script::Answer(kit::Common_Yes);
        At(kit::Mouse_Button_Down, 50, 380, pd::Right_Button);
        EXPECT_EQ(pd::Main_Plot().mouse_action, 0) << stage;
        EXPECT_EQ(kit::Status_Bar_Text(1), " ");
        At(kit::Mouse_Button_Up, 50, 380);  // after the end: no operation
    }
    EXPECT_EQ(Profile(1).X, x);
    EXPECT_EQ(Profile(1).Y, y);
    // Outside the plot the prompt warns.
    pd::Start_Scaling_X();
    Pixel(kit::Mouse_Move, 5, 5);
    EXPECT_EQ(kit::Status_Bar_Text(1), "Warning, out of plotting zone.");
}

}  // namespace
