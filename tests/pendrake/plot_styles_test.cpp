// The main plot in the styles of the user's saved preferences, as Pendrake starts with them and
// opens a PRF file from its menu: each profile's markers in their shape and size, its line and
// the calculated curve in dot-dash styles, the axes' labels and titles each in its text's font,
// style and colour, the background as the clear colour; the wheel over the plot as the Expand
// and Contract commands; the excluded-region band hatched and the pan's hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "kit/model.h"
#include "plotter/core/main_program.h"
#include "plotter/core/preferences_file.h"
#include "plotter/plot/plot_mouse.h"
#include "resources/pendrake/menu_30001.h"
#include "resources/pendrake/window_commands.h"
#include "window_session.h"

namespace {

using namespace pendrake_test;
using Kind = kit::model::Draw_Op::Kind;
namespace res = bremtok::resources::pendrake;

const std::string Prf = std::string(BREMTOK_SOURCE) + "/tests/pendrake/fixtures/prf/pbso4_prf3.prf";

// The preferences a user saved in an earlier session: profile 1 with custom marker 2 (a
// triangle) of size 8 and a dot-dash line, the calculated curve dot-dot-dash, the x title
// bold in Times, the scales in their own colours.
void Save_Preferences(const Window_Session& w)
{
    setenv("HOME", w.Dir().c_str(), 1);
    pd::Set_Default_Preferences();
    pd::Plot_Preferences& p = pd::Preferences();
    p.Profile_Line[0].Style = 3;
    p.Profile_Line[0].Marker = 4;
    p.Profile_Line[0].Marker_Size = 8;
    p.Ycalc_Curve.Style = 4;
    p.G2D_Label_X.Font = 3;
    p.G2D_Label_X.Style = 2;
    p.G2D_Label_X.Colour = pd::RGB(0, 64, 128);
    p.G2D_Scale_X.Colour = pd::RGB(200, 0, 0);
    p.G2D_Scale_Y.Colour = pd::RGB(0, 150, 0);
    p.G2D_Scale_Y.Font = 1;
    int status = 1;
    std::string message;
    pd::Write_Preferences(status, message, "global");
    ASSERT_EQ(status, 0) << message;
    pd::Set_Default_Preferences();
}

// Pendrake started on those preferences, the PRF file opened from its File menu.
void Start_And_Open(const Window_Session& w)
{
    Save_Preferences(w);
    kit::model::S().arguments = {"Pendrake"};
    pd::Start_Up();
    kit::script::Answer(kit::Common_OK, Prf);
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = res::Cmd_Open_Prf});
    ASSERT_EQ(pd::Main_Plot().mode, "single");
}

// The user's pointer over the main window, each message through the program's loop.
void Pointer(int kind, int x, int y, int button = 1)
{
    kit::script::Mouse(0, kind, x, y, button);
    int k = 0;
    kit::Message m;
    while (kit::WMessagePeek(k, m)) pd::Route_Message(k, m);
}

void Wheel(int notches)
{
    kit::script::Wheel(0, 400, 250, notches);
    int k = 0;
    kit::Message m;
    while (kit::WMessagePeek(k, m)) pd::Route_Message(k, m);
}

TEST(Pendrake_Plot_Styles, TheSavedStylesDrawTheMarkersLinesAndTexts)
{
    Window_Session w("styles");
    Start_And_Open(w);
    const auto& ops = Bitmap_Ops();
    // Profile 1's markers: custom marker 2 is the kit's triangle, 8 thousandths wide and 16 high.
    const auto markers = std::find_if(ops.begin(), ops.end(), [](const auto& op) { return op.kind == Kind::Markers; });
    ASSERT_NE(markers, ops.end());
    EXPECT_EQ(markers->marker, kit::Marker_Triangle);
    EXPECT_FLOAT_EQ(markers->marker_width, 0.008f);
    EXPECT_FLOAT_EQ(markers->marker_height, 0.016f);
    // The observed line dot-dash, the calculated curve (black) dot-dot-dash.
    const int red = Shown(255, 0, 0);
    const auto observed = Polylines(ops, red), calculated = Polylines(ops, 0);
    ASSERT_FALSE(observed.empty());
    ASSERT_FALSE(calculated.empty());
    EXPECT_EQ(observed.front()->line, kit::Line_Dash_Dot);
    EXPECT_EQ(calculated.front()->line, kit::Line_Dash_Dot_Dot);
    // The background cleared in its colour.
    EXPECT_EQ(ops.front().kind, Kind::Clear);
    EXPECT_EQ(ops.front().clear_colour, Shown(150, 200, 150));
    // The x title bold in Times, the scales' numbers each in its colour.
    int x_labels = 0, y_labels = 0;
    bool x_title = false;
    for (const auto& op : ops) {
        if (op.kind != Kind::Text) continue;
        if (op.text == "2Theta (deg)" || op.text == std::string(pd::Plot_State().Plot_X_Title.trimmed())) {
            x_title = true;
            EXPECT_EQ(op.font, "Times");
            EXPECT_EQ(op.font_style, kit::Font_Bold);
            EXPECT_EQ(op.colour, Shown(0, 64, 128));
        } else if (op.colour == Shown(200, 0, 0)) {
            ++x_labels;
        } else if (op.colour == Shown(0, 150, 0)) {
            ++y_labels;
            EXPECT_EQ(op.font, "Courier") << op.text;
        }
    }
    EXPECT_TRUE(x_title);
    EXPECT_GE(x_labels, 3);
    EXPECT_GE(y_labels, 3);
}

TEST(Pendrake_Plot_Styles, TheWheelExpandsAndContractsThePlot)
{
    Window_Session w("wheel");
    Start_And_Open(w);
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    const float lo = p.xmin_win, hi = p.xmax_win, width = hi - lo;
    const float start = pd::Mouse_State().gx_start;
    Wheel(1);
    EXPECT_FLOAT_EQ(p.xmin_win, lo + 0.05f * width);
    EXPECT_FLOAT_EQ(p.xmax_win, hi - 0.05f * width);
    EXPECT_EQ(pd::Mouse_State().drag_active, 0) << "a notch starts no drag";
    EXPECT_EQ(pd::Mouse_State().gx_start, start);
    Wheel(-2);
    const float narrowed = 0.9f * width;
    EXPECT_NEAR(p.xmax_win - p.xmin_win, narrowed * 1.1f * 1.1f, 1e-3f * width);
    EXPECT_TRUE(kit::script::Boxes().empty());
    // During a zoom drag the wheel does nothing; nor in the 3D graph, where a press turns it.
    Pointer(kit::Mouse_Button_Down, 300, 200);
    const float during = p.xmin_win;
    Wheel(1);
    EXPECT_EQ(p.xmin_win, during);
    Pointer(kit::Mouse_Button_Up, 300, 200);
    EXPECT_EQ(pd::Mouse_State().drag_active, 0);
    pd::Main_Plot().mode = "graph3d";
    Wheel(1);
    EXPECT_EQ(p.xmin_win, during);
}

TEST(Pendrake_Plot_Styles, TheExcludedBandIsHatchedAndThePanShowsAHand)
{
    Window_Session w("band");
    Start_And_Open(w);
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = res::Cmd_Select_Excluded});
    const std::size_t before = Window_Ops().size();
    Pointer(kit::Mouse_Button_Down, 300, 250);
    Pointer(kit::Mouse_Move, 420, 250);
    std::vector<const kit::model::Draw_Op*> bands;
    for (std::size_t i = before; i < Window_Ops().size(); ++i)
        if (Window_Ops()[i].kind == Kind::Rectangle) bands.push_back(&Window_Ops()[i]);
    ASSERT_EQ(bands.size(), 3u) << "the band drawn, taken away and drawn again";
    for (const auto* b : bands) {
        EXPECT_EQ(b->fill, kit::Fill_Hatched);
        EXPECT_EQ(b->hatch_density, 3);
        EXPECT_EQ(b->hatch_angle, kit::Hatch_Diagonal_Up);
        EXPECT_EQ(b->mode, kit::Plot_Xor);
    }
    Pointer(kit::Mouse_Button_Up, 420, 250);
    pd::Route_Message(kit::Menu_Select, kit::Message{.value1 = res::Cmd_Shift_Graphically});
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Hand);
    Pointer(kit::Mouse_Button_Down, 300, 250, pd::Right_Button);
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Arrow);
}

}  // namespace
