// The marks follow the pointer in exclusive-or straight onto the window, drawn twice to vanish.
// A factor drag that starts at 0 gives no factor and an x factor of 0 collapses X: both are
// refused with a box rather than applied.
#include "plotter/plot/mouse_operations.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/fitting/message_boxes.h"
#include "plotter/core/profiles.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "plotter/tools/excluded_regions.h"
#include "plotter/tools/profile_editing.h"
#include "resources/pendrake/menu_30001.h"

namespace bremtok::pendrake {

namespace io = halvane::io;
namespace res = bremtok::resources::pendrake;
using halvane::message_boxes::Error_Message;

namespace {

// Turns mouse messages over the plot into five operations: panning, marking an excluded region,
// shifting profiles, and scaling their Y or X. A Start function clears the state in Op() and sets
// Main_Plot().mouse_action; Mouse_Operation then sends messages to the matching handler until that
// handler sets the action back to 0. Marks are kept in graphics units and converted to data units
// when a result is worked out. The shift and scalings act on the profiles marked 1 in
// Profile_Selection(), after a confirmation. These four numbers bound the plot area in graphics
// units.
constexpr float Area_Left = 180, Area_Right = 1020, Area_Bottom = 120, Area_Top = 680;

// What an operation must remember from one mouse message to the next. The Start functions replace
// it as a whole, so nothing is left over from an operation that was broken off.
struct Operation_State {
    bool pan_active = false;
    // The grabbed point in data units, unlike the graphics units of the band and drag fields.
    float pan_x = 0, pan_y = 0;
    int excl_active = 0;
    // The band's fixed edge and its moving edge. Both must stay as they were drawn until the band
    // has been erased.
    float excl_gx1 = 0, excl_gx2 = 0;
    // Set by Read_Out on mouse moves and read by later presses and releases, which therefore judge
    // by the last move.
    bool op_inside = false;
    int op_drag = 0;
    // Start and present end of the drag; a repeat of the same drawing erases the marks, so the end
    // changes only between two drawings.
    float op_gx0 = 0, op_gy0 = 0, op_gx1 = 0, op_gy1 = 0;
    // pivot_set separates the two stages of a scaling; pivot_positive records on which side of 0
    // the factor drag began.
    bool pivot_set = false, pivot_positive = false;
};
Operation_State& Op()
{
    static Operation_State state;
    return state;
}

// For a string of blanks the search gives npos, and npos + 1 wraps to 0, so the result is empty.
std::string Trimmed_Right(const std::string& s) { return s.substr(0, s.find_last_not_of(' ') + 1); }

void Redraw_Checked(const char* routine)
{
    const std::string_view mode = Main_Plot().mode.trimmed();
    if (mode != "single" && mode != "multi") Plot_Fault(std::string("Fault /pdrk_win_root/") + routine);
    Plot_Redraw();
}

// The edges themselves do not count as inside. The test uses the window limits, whereas Read_Out
// uses the drawn ones and includes their edges.
bool Strictly_In_Window(float x, float y)
{
    const Main_Plot_Type& p = Main_Plot();
    return p.xmin_win < x && x < p.xmax_win && p.ymin_win < y && y < p.ymax_win;
}

// Fields 3 and 4 while the pointer is inside the drawn limits (op_inside follows it).
void Read_Out(float x, float y)
{
    const Main_Plot_Type& p = Main_Plot();
    Op().op_inside = p.xmin_drawn <= x && x <= p.xmax_drawn && p.ymin_drawn <= y && y <= p.ymax_drawn;
    if (!Op().op_inside) {
        kit::WindowOutStatusBar(3, " ");
        kit::WindowOutStatusBar(4, " ");
        return;
    }
    kit::WindowOutStatusBar(3, " X= " + Trimmed_Right(io::Format("(f12.4)", {x})));
    kit::WindowOutStatusBar(4, " Y= " + Trimmed_Right(io::Format("(f12.1)", {y})));
}

// The units are set first, as the marks are given in graphics units. The caller must return to
// Plot_Normal afterwards, or later drawing would be combined with what is on the window.
void Xor_On(int line)
{
    Plot_Window_Units(false);
    kit::IGrColour("Yellow");
    kit::IGrPlotMode(kit::Plot_Xor);
    kit::IGrLineType(line);
}

// Also stops button-up messages, which are switched on only for the length of a drag.
void Normal_Mode()
{
    kit::IGrPlotMode(kit::Plot_Normal);
    kit::IGrLineType(kit::Line_Solid);
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
}

// The pointer in graphics and data units.
struct Place {
    // The order of the members matters: the handlers unpack a Place as gx, gy, x, y.
    float gx, gy, x, y;
};
Place Where(const kit::Message& message)
{
    Place p{};
    Pointer_Graphics(message, p.gx, p.gy);
    Graphics_To_Data(p.gx, p.gy, p.x, p.y);
    return p;
}

// A press inside the drawn limits starts a drag there.
bool Start_Drag(float gx, float gy)
{
    Operation_State& o = Op();
    if (!o.op_inside) return false;
    kit::WMessageEnable(kit::Mouse_Button_Up, true);
    o.op_drag = 1;
    // Start and end coincide, so the first marks have no length and the first move erases exactly
    // those.
    o.op_gx0 = o.op_gx1 = gx;
    o.op_gy0 = o.op_gy1 = gy;
    return true;
}

void Arrow(float x0, float y0, float x1, float y1) { kit::IGrArrowJoin(x0, y0, x1, y1, kit::Arrow_Open); }

// Keeps one of the two menu items enabled: the end item while panning, the start item otherwise.
void Set_Pan_Buttons(bool panning)
{
    kit::WCursorShape(panning ? kit::Cursor_Hand : kit::Cursor_Arrow);
    kit::WMenuSetState(res::Cmd_Shift_End, kit::Item_Enabled, panning ? 1 : 0);
    kit::WMenuSetState(res::Cmd_Shift_Graphically, kit::Item_Enabled, panning ? 0 : 1);
}

std::string Selected_Names(const std::vector<int>& selection)
{
    std::string names;
    // Bounded by both the selection and the loaded profiles, since the two may differ in length.
    for (std::size_t k = 0; k < selection.size() && k < static_cast<std::size_t>(Loaded().nperfiles); ++k)
        if (selection[k] == 1) names += std::string(Loaded().Profile_Infos[k].File_Name.trimmed()) + '\r';
    return names;
}

bool Confirmed(std::string text)
{
    // A long list of names is cut at 500 characters; this shortens the question, not the set of
    // profiles changed.
    text.resize(std::min<std::size_t>(text.size(), 500));
    kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 1, text, "Confirmation");
    return kit::Exit_State() == kit::Common_Yes;
}

// ---- The band

float Band_Edge(float gx, float x)
{
    const Main_Plot_Type& p = Main_Plot();
    float edge = gx;
    // A negative x takes the place of x = 0 instead of the pointer's. With drawn limits 10 to 90,
    // an x of 4 gives the left edge of the area and 95 the right edge.
    if (x < 0) {
        float gy = 0;
        Data_To_Graphics(0, p.ymin_drawn, edge, gy);
    } else if (x < p.xmin_drawn) {
        edge = Area_Left;
    }
    if (x > p.xmax_drawn) edge = Area_Right;
    return edge;
}

// The excluded region's band: hatched (style 2, density 3, angle 1) in exclusive-or.
void Band_Pen()
{
    Xor_On(kit::Line_Solid);
    kit::IGrFillPattern(kit::Fill_Hatched, 3, kit::Hatch_Diagonal_Up);
}

// Band_Pen must have been called first. Drawing with unchanged edges a second time takes the band
// away again.
void Band()
{
    Plot_Window_Units(false);
    kit::IGrRectangle(Op().excl_gx1, Area_Bottom, Op().excl_gx2, Area_Top);
}

void Store_Band(float a, float b)
{
    Loaded_Profiles& l = Loaded();
    // A single profile takes the region directly; with more, Add_Excluded_Region handles it and
    // may report a problem or a cancellation.
    if (l.nperfiles == 1) {
        Profile_Info& info = l.Profile_Infos[0];
        // The arrays hold Max_Excluded_Regions entries, so a full profile is refused before the
        // write below.
        if (info.Num_Excl >= Max_Excluded_Regions) {
            Error_Message("Profile No " + std::string(info.File_Name.trimmed()) + "has too much number of Excluded Regions");
            return;
        }
        // The band may be dragged either way: from 40 back to 30 is stored as 30 to 40.
        info.Excl_Min[info.Num_Excl] = std::min(a, b);
        info.Excl_Max[info.Num_Excl] = std::max(a, b);
        ++info.Num_Excl;
        return;
    }
    int status = 0;
    std::string message(500, ' ');
    Add_Excluded_Region(a, b, status, message);
    // A cancellation is the user's own choice and gets no error box.
    if (status != 0 && text::Trimmed(message) != "Cancelled") Error_Message(text::Trimmed(message));
}

// ---- The scalings, x or y

struct Axis {
    // Chooses the coordinate, so that one set of functions serves both scalings.
    bool x;
    const char* name;  // "X" or "Y"
    const char* routine;
};
constexpr Axis X_Axis{true, "X", "MouseMovement_ScalingX"};
constexpr Axis Y_Axis{false, "Y", "MouseMovement_ScalingY"};

// Both coordinates are converted together, and the one along the axis is returned in data units.
float Along(const Axis& a, float gx, float gy)
{
    float x = 0, y = 0;
    Graphics_To_Data(gx, gy, x, y);
    return a.x ? x : y;
}

// A line across the plot area at the graphics place g of the axis.
void Across(const Axis& a, float g)
{
    if (a.x) kit::IGrMoveTo(g, Area_Bottom), kit::IGrLineTo(g, Area_Top);
    else kit::IGrMoveTo(Area_Left, g), kit::IGrLineTo(Area_Right, g);
}

// Called once to draw and once more, with the same ends, to erase.
void Factor_Marks(const Axis& a)
{
    const Operation_State& o = Op();
    Arrow(o.op_gx0, o.op_gy0, o.op_gx1, o.op_gy1);
    Across(a, a.x ? o.op_gx1 : o.op_gy1);
}

// Leaves the drag's start and end untouched, because Apply_Factor reads them after this call.
void End_Scaling()
{
    Operation_State& o = Op();
    o.op_drag = 0;
    o.pivot_set = false;
    Main_Plot().mouse_action = 0;
    kit::WindowOutStatusBar(1, " ");
    Normal_Mode();
}

void Apply_Factor(const Axis& a, const std::vector<int>& selection)
{
    const Operation_State& o = Op();
    const float start = Along(a, o.op_gx0, o.op_gy0), end = Along(a, o.op_gx1, o.op_gy1);
    const std::string axis = a.name;
    // The start is the divisor of the factor, so 0 has to be caught before the division.
    if (start == 0.0f) return Error_Message("The factor drag started at " + axis + " = 0: no factor. Nothing scaled");
    // The start value is carried to the end value and 0 stays in place: a drag from 20 to 30 gives
    // 1.5, which takes 10 to 15.
    const float f = end / start;
    if (a.x && f <= 0.0f) return Error_Message("An X factor of 0 or below would collapse or reverse X. Nothing scaled");
    const std::string equation = axis + "' = " + io::Format("(F12.4)", {f}) + axis + io::Format("(F12.4)", {0.0f});
    if (!Confirmed("The following profiles will be scaling at " + axis + " according\rto following equation: " +
                   std::string(text::Trimmed(equation)) + '\r' + Selected_Names(selection)))
        return;
    // Map_Profile_X and Map_Profile_Y take profile numbers from 1, a factor and a shift; the shift
    // is 0 here.
    for (std::size_t k = 0; k < selection.size() && k < static_cast<std::size_t>(Loaded().nperfiles); ++k)
        if (selection[k] == 1) a.x ? Map_Profile_X(static_cast<int>(k) + 1, f, 0) : Map_Profile_Y(static_cast<int>(k) + 1, f, 0);
    // The scaled profiles in view: the y range refitted over the x window.
    if (!a.x) Focus_Plot_Limits();
}

// Works in two stages. A first press and release at nearly one place sets the pivot and draws its
// line; a second press, drag and release gives the factor. The second press overwrites the stored
// start, so the factor is measured from there.
void Scaling(const Axis& a, int kind, const kit::Message& message, const std::vector<int>& selection)
{
    Operation_State& o = Op();
    const Main_Plot_Type& p = Main_Plot();
    const std::string axis = a.name;
    const auto [gx, gy, x, y] = Where(message);
    if (kind == kit::Mouse_Button_Down && message.button == Right_Button) return End_Scaling();
    if (kind == kit::Mouse_Move) {
        Read_Out(x, y);
        if (o.op_inside)
            kit::WindowOutStatusBar(1, o.pivot_set ? "Select multiply factor to scaling " + axis + "."
                                                   : "Select pivot reference point to scaling " + axis + ".");
        else
            kit::WindowOutStatusBar(1, "Warning, out of plotting zone.");
        // Before the pivot is set no marks follow the pointer, so there is nothing to erase or
        // draw.
        if (o.op_drag != 1 || !o.pivot_set) return;
        Xor_On(kit::Line_Dashed);
        // Erases the marks at their old end; this has to come before the end is moved.
        Factor_Marks(a);
        float v = a.x ? x : y;
        // Outside the drawn limits the end is held at the window's edge.
        if (!o.op_inside) v = a.x ? std::clamp(v, p.xmin_win, p.xmax_win) : std::clamp(v, p.ymin_win, p.ymax_win);
        // The end may not cross 0: for a drag begun at 20, a pointer at -5 gives 0, so the
        // factor's sign cannot turn.
        if (o.pivot_positive && v <= 0) {
            v = 0;
            kit::WindowOutStatusBar(1, "Warning, " + axis + " final value can't be lower that " + axis + " ref selected.");
        } else if (!o.pivot_positive && v >= 0) {
            v = 0;
            kit::WindowOutStatusBar(1, "Warning, " + axis + " final value can't be upper that " + axis + " ref selected.");
        }
        float ex = 0, ey = 0;
        Data_To_Graphics(a.x ? v : x, a.x ? y : v, ex, ey);
        // Only the coordinate along the axis follows the pointer; the other stays at the start,
        // which keeps the arrow parallel to the axis.
        if (a.x) o.op_gx1 = ex, o.op_gy1 = o.op_gy0;
        else o.op_gx1 = o.op_gx0, o.op_gy1 = ey;
        Factor_Marks(a);
        return kit::IGrPlotMode(kit::Plot_Normal);
    }
    if (message.button != Left_Button) return;
    if (kind == kit::Mouse_Button_Down) {
        if (!Start_Drag(gx, gy)) return;
        // In the first stage a press just begins the click; the pivot is accepted at its release.
        if (!o.pivot_set) return kit::WindowOutStatusBar(1, "Select multiply factor to scaling " + axis + ".");
        o.pivot_positive = (a.x ? x : y) > 0;
        Plot_Window_Units(false);
        kit::IGrLineType(kit::Line_Solid);
        Across(a, a.x ? gx : gy);
        Xor_On(kit::Line_Dashed);
        // Drawn already at the press, so that the first move has marks to erase.
        Factor_Marks(a);
        return kit::IGrPlotMode(kit::Plot_Normal);
    }
    if (kind != kit::Mouse_Button_Up || o.op_drag != 1) return;
    if (!o.pivot_set) {
        o.op_drag = 0;
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        // A release outside the drawn limits sets no pivot and leaves the operation waiting for
        // another press.
        if (!o.op_inside) return;
        o.op_gx1 = gx, o.op_gy1 = gy;
        // Press and release must agree within 0.02 in the axis's data units: 20.00 and 20.01 are
        // accepted, 20.00 and 20.05 are not.
        if (std::abs(Along(a, o.op_gx0, o.op_gy0) - Along(a, gx, gy)) > 0.02f)
            return Error_Message("Error selecting " + axis + " ref. Try again!");
        Plot_Window_Units(false);
        kit::IGrLineType(kit::Line_Dashed);
        Across(a, a.x ? gx : gy);
        kit::IGrLineType(kit::Line_Solid);
        o.pivot_set = true;
        return;
    }
    // The operation is ended before the confirmation box appears, so mouse_action is already 0
    // while the box is open.
    End_Scaling();
    Apply_Factor(a, selection);
    // Runs even when the factor was refused or declined.
    Redraw_Checked(a.routine);
}

}  // namespace

// Entry k belongs to profile k + 1, and the value 1 marks it as selected. While the list is empty,
// shifts and scalings change no profile.
std::vector<int>& Profile_Selection()
{
    static std::vector<int> selection;
    return selection;
}

// Panning stays on through several drags, until End_Pan is called.
void Start_Pan()
{
    Op() = Operation_State{};
    Main_Plot().mouse_action = 1;
    Set_Pan_Buttons(true);
}

void End_Pan()
{
    Op().pan_active = false;
    Main_Plot().mouse_action = 0;
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    Set_Pan_Buttons(false);
}

// Action 2 lasts for one band: both its release and the right button set the action back to 0.
void Start_Excluded_Band()
{
    Op() = Operation_State{};
    Main_Plot().mouse_action = 2;
}

void Start_Offset_Align()
{
    Op() = Operation_State{};
    Main_Plot().mouse_action = 3;
}

void Start_Scaling_X()
{
    Op() = Operation_State{};
    // X scaling is action 5 and Y scaling action 4; the switch in Mouse_Operation must keep the
    // same numbers.
    Main_Plot().mouse_action = 5;
    kit::WindowOutStatusBar(1, "Select pivot reference point to scaling X");
}

void Start_Scaling_Y()
{
    Op() = Operation_State{};
    Main_Plot().mouse_action = 4;
    kit::WindowOutStatusBar(1, "Select pivot reference point to scaling Y");
}

void MouseMovement_DragPlot(int kind, const kit::Message& message)
{
    Operation_State& o = Op();
    Main_Plot_Type& p = Main_Plot();
    const auto [gx, gy, x, y] = Where(message);
    if (kind == kit::Mouse_Button_Down && message.button == Right_Button) return End_Pan();
    if (kind == kit::Mouse_Button_Down && message.button == Left_Button) {
        if (!Strictly_In_Window(x, y)) return;
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        o.pan_active = true;
        o.pan_x = x, o.pan_y = y;
        return;
    }
    if (kind == kit::Mouse_Button_Up && message.button == Left_Button) {
        kit::WMessageEnable(kit::Mouse_Button_Up, false);
        // Ends this drag but not the operation: mouse_action stays 1, so the next press grabs
        // again.
        o.pan_active = false;
        return;
    }
    if (kind != kit::Mouse_Move) return;
    // A move outside the window is ignored without ending the drag, which goes on when the pointer
    // comes back.
    if (!o.pan_active || !Strictly_In_Window(x, y)) return;
    // The window moves by the whole displacement, so the grabbed point comes under the pointer
    // and stays the point held.
    const float dx = o.pan_x - x, dy = o.pan_y - y;
    // With a window of 10 to 50, a point grabbed at 30 and the pointer at 32, dx is -2 and the
    // window becomes 8 to 48. The pointer's place then reads 30 again, so pan_x needs no update.
    p.xmin_win += dx, p.xmax_win += dx;
    p.ymin_win += dy, p.ymax_win += dy;
    Redraw_Checked("MouseMovement_DragPlot/026 operation not permited");
}

void MouseMovement_SelExclReg(int kind, const kit::Message& message)
{
    Operation_State& o = Op();
    const auto [gx, gy, x, y] = Where(message);
    if (kind == kit::Mouse_Move) {
        Read_Out(x, y);
        if (o.excl_active != 1) return;
        Band_Pen();
        // Erases the band at its old edge before excl_gx2 changes; the second call draws it at the
        // new one.
        Band();
        o.excl_gx2 = Band_Edge(gx, x);
        Band();
        kit::IGrPlotMode(kit::Plot_Normal);
        return kit::IGrFillPattern(kit::Fill_Hollow);
    }
    if (kind == kit::Mouse_Button_Down && message.button == Right_Button) {
        // Breaking off in the middle of a drag takes the band off the window and stores nothing.
        if (o.excl_active == 1) {
            Band_Pen();
            Band();
        }
        o.excl_active = 0;
        kit::WMenuSetState(res::Cmd_Select_Excluded, kit::Item_Enabled, 1);
        Main_Plot().mouse_action = 0;
        return Normal_Mode();
    }
    if (message.button != Left_Button) return;
    if (kind == kit::Mouse_Button_Down) {
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        o.excl_active = 1;
        // A press outside the drawn limits is accepted too; Band_Edge brings it to the edge of the
        // area.
        o.excl_gx1 = o.excl_gx2 = Band_Edge(gx, x);
        Band_Pen();
        Band();
        kit::IGrPlotMode(kit::Plot_Normal);
        return kit::IGrFillPattern(kit::Fill_Hollow);
    }
    if (kind != kit::Mouse_Button_Up || o.excl_active != 1) return;
    o.excl_active = 0;
    kit::WMenuSetState(res::Cmd_Select_Excluded, kit::Item_Enabled, 1);
    Main_Plot().mouse_action = 0;
    Normal_Mode();
    float a = 0, b = 0, unused = 0;
    // Converted from the band's edges, not from the pointer, so the stored limits match the band
    // that was drawn.
    Graphics_To_Data(o.excl_gx1, Area_Bottom, a, unused);
    Graphics_To_Data(o.excl_gx2, Area_Bottom, b, unused);
    Store_Band(a, b);
    const std::string_view mode = Main_Plot().mode.trimmed();
    if (mode != "single" && mode != "multi")
        Plot_Fault("Fault /pdrk_win_root/MouseMovement_SelExclReg/028 mode invalid for this subroutine");
    if (Preferences().Excl_Ignore_Sides) Plot_ReMake();
    else Plot_Redraw();
}

void MouseMovement_OffsetAlign(int kind, const kit::Message& message, const std::vector<int>& selection)
{
    Operation_State& o = Op();
    const Main_Plot_Type& p = Main_Plot();
    const auto [gx, gy, x, y] = Where(message);
    if (kind == kit::Mouse_Move) {
        Read_Out(x, y);
        if (o.op_drag != 1) return;
        Xor_On(kit::Line_Dashed);
        Arrow(o.op_gx0, o.op_gy0, o.op_gx1, o.op_gy1);
        o.op_gx1 = gx, o.op_gy1 = gy;
        // Outside the drawn limits both coordinates are held to the window, and the arrow's end is
        // worked out again from them.
        if (!o.op_inside)
            Data_To_Graphics(std::clamp(x, p.xmin_win, p.xmax_win), std::clamp(y, p.ymin_win, p.ymax_win), o.op_gx1, o.op_gy1);
        Arrow(o.op_gx0, o.op_gy0, o.op_gx1, o.op_gy1);
        return kit::IGrPlotMode(kit::Plot_Normal);
    }
    if (kind == kit::Mouse_Button_Down && message.button == Right_Button) {
        o.op_drag = 0;
        Main_Plot().mouse_action = 0;
        return Normal_Mode();
    }
    if (message.button != Left_Button) return;
    if (kind == kit::Mouse_Button_Down) {
        if (!Start_Drag(gx, gy)) return;
        Xor_On(kit::Line_Dashed);
        Arrow(o.op_gx0, o.op_gy0, o.op_gx1, o.op_gy1);
        return kit::IGrPlotMode(kit::Plot_Normal);
    }
    if (kind != kit::Mouse_Button_Up || o.op_drag != 1) return;
    o.op_drag = 0;
    // The operation is over before the question is asked, so one drag makes one shift, whatever
    // the answer.
    Main_Plot().mouse_action = 0;
    Normal_Mode();
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    Graphics_To_Data(o.op_gx0, o.op_gy0, x0, y0);
    Graphics_To_Data(o.op_gx1, o.op_gy1, x1, y1);
    // The shift is taken in data units: a drag from (30, 500) to (30.5, 700) moves the profiles by
    // 0.5 in X and 200 in Y.
    const float dx = x1 - x0, dy = y1 - y0;
    const std::string text = "The following profiles will be shift to\rthe relative position: " +
                             Trimmed_Right(io::Format("(F8.3)", {dx})) + " , " + Trimmed_Right(io::Format("(F8.1)", {dy})) +
                             '\r' + Selected_Names(selection);
    // The factor is 1 in both calls, so the profiles are moved without being scaled.
    if (Confirmed(text))
        for (std::size_t k = 0; k < selection.size() && k < static_cast<std::size_t>(Loaded().nperfiles); ++k)
            if (selection[k] == 1) Map_Profile_X(static_cast<int>(k) + 1, 1, dx), Map_Profile_Y(static_cast<int>(k) + 1, 1, dy);
    Redraw_Checked("MouseMovement_OffsetAlign/029 mode invalid for this subroutine");
}

void MouseMovement_ScalingX(int kind, const kit::Message& message, const std::vector<int>& selection)
{
    Scaling(X_Axis, kind, message, selection);
}

void MouseMovement_ScalingY(int kind, const kit::Message& message, const std::vector<int>& selection)
{
    Scaling(Y_Axis, kind, message, selection);
}

// Returns true when an operation took the message and false when the plot mode or mouse_action has
// none for it, so the caller can tell whether the message was used.
bool Mouse_Operation(int kind, const kit::Message& message)
{
    const std::string_view mode = Main_Plot().mode.trimmed();
    if (mode != "single" && mode != "multi") return false;
    switch (Main_Plot().mouse_action) {
    case 1: MouseMovement_DragPlot(kind, message); return true;
    case 2: MouseMovement_SelExclReg(kind, message); return true;
    case 3: MouseMovement_OffsetAlign(kind, message, Profile_Selection()); return true;
    case 4: MouseMovement_ScalingY(kind, message, Profile_Selection()); return true;
    case 5: MouseMovement_ScalingX(kind, message, Profile_Selection()); return true;
    default: return false;
    }
}

}  // namespace bremtok::pendrake
