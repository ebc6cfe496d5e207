/*
 * Turns button and motion messages into a selection band, a zoom, a cross section, a surface zone
 * or a status-bar read-out. Mouse_2D_Handler converts the pixel to graph units through the
 * recorded view state and passes it to Pressed, Released or Read_Out. A drag lives in the shared
 * Mouse_2D_State: the press draws a band in exclusive-or, moves erase and redraw it, and the
 * release erases it and acts by DisplayMode2D and ChildView2D. Results leave through Main_Plot,
 * Profile2D and the Drawing2D callbacks.
 */
#include "plotter/detector/detector_mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "halvane/base/format.h"
#include "halvane/base/segment.h"
#include "plotter/detector/cross_sections.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/surface3d.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_state.h"

namespace bremtok::pendrake {

namespace {

namespace io = halvane::io;

// Carries the drag from message to message; DragStart and DragEnd are in the window's graphics
// units, not in graph units.
Mouse_2D_State mouse;

// The kit's right button is the other button of the band.
constexpr int Band_Button = 1;
// Over the main window it brings back the whole picture, over a child window it closes that
// window.
constexpr int Other_Button = 2;

// Left, bottom, right, top: the callers treat gr_width and gr_height as upper limits and subtract
// the origin from them.
std::array<float, 4> Graphics_Units()
{
    const Drawing_Space& sp = Space();
    return {sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height};
}

// The message's pixel as fractions of the graphics window, y up.
void Fractions(const kit::Message& m, float& fx, float& fy)
{
    // Measured against the main graphics window whichever window sent the message. In a window 400
    // wide and 200 high, pixel (100, 0) gives 0.25 and 1; the floor of 1 prevents a division by
    // zero.
    const int win = Detector2D().Window2D;
    fx = static_cast<float>(m.x) / static_cast<float>(std::max(1, kit::Window_Width(win)));
    fy = 1.0f - static_cast<float>(m.y) / static_cast<float>(std::max(1, kit::Window_Height(win)));
}

std::array<float, 2> Window_Position(const kit::Message& m)
{
    float fx = 0, fy = 0;
    Fractions(m, fx, fy);
    const std::array<float, 4> u = Graphics_Units();
    return {u[0] + fx * (u[2] - u[0]), u[1] + fy * (u[3] - u[1])};
}

// A window position into the presentation units of the graph last drawn.
void To_Graph(float fx, float fy, float& x, float& y)
{
    // Record 2 belongs to the omega scan and record 1 serves the other display modes; the wrong
    // record would scale the cursor by another graph.
    const View_State_Words w = Get_View_State(Detector2D().DisplayMode2D == 1 ? 2 : 1);
    const std::array<float, 4>& a = *w.graph_area;
    const std::array<float, 4>& u = *w.graph_units;
    // Linear from area to units: with an area from 0.15 to 0.9 and units from 1 to 10, fx = 0.525
    // is halfway and gives 5.5. Positions outside the area extrapolate, which Inside then rejects.
    x = u[0] + (fx - a[0]) / std::max(1e-6f, a[2] - a[0]) * (u[2] - u[0]);
    y = u[1] + (fy - a[1]) / std::max(1e-6f, a[3] - a[1]) * (u[3] - u[1]);
}

// Undoes Window_Position to regain the window fractions, so a stored drag corner ends up in the
// same units as the cursor.
void Position_To_Graph(const std::array<float, 2>& p, float& x, float& y)
{
    const std::array<float, 4> u = Graphics_Units();
    To_Graph((p[0] - u[0]) / std::max(1e-6f, u[2] - u[0]), (p[1] - u[1]) / std::max(1e-6f, u[3] - u[1]), x, y);
}

// Limits are ordered xmin, xmax, ymin, ymax, and the borders count as inside.
bool Inside(float x, float y)
{
    const std::array<float, 4>& d = Drawn_Limits_2D();
    return d[0] <= x && x <= d[1] && d[2] <= y && y <= d[3];
}

// The band from the fixed corner to p, in exclusive-or on the graphics window.
void Band(const std::array<float, 2>& p)
{
    // Drawing the same band a second time removes it, so each erasing call must get exactly the
    // point last drawn.
    const std::array<float, 2>& a = mouse.DragStart;
    if (Detector2D().SelectKind == 1) {
        kit::IGrMoveTo(a[0], a[1]);
        kit::IGrLineTo(p[0], p[1]);
    } else {
        kit::IGrRectangle(a[0], a[1], p[0], p[1]);
    }
}

// Sets target, area, units and pen afresh, because other drawing may have changed them between two
// messages. Erasing works only if they equal those the band was drawn with.
void Band_Pen()
{
    const std::array<float, 4> u = Graphics_Units();
    kit::IGrSelect(kit::Target_Window, Detector2D().Window2D);
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(u[0], u[1], u[2], u[3]);
    kit::IGrPlotMode(kit::Plot_Xor);
    kit::IGrColour("Yellow");
    kit::IGrFillPattern(kit::Fill_Hollow);
}

void Normal_Pen()
{
    kit::IGrPlotMode(kit::Plot_Normal);
    kit::IGrSelect(kit::Target_Window, Detector2D().Window2D);
}

// The zone goes where the 3D surface reads it.
void Draw_Zone(const std::array<float, 4>& z, bool draw)
{
    Main_Plot_Type& p = Main_Plot();
    // Stored even when nothing is drawn, which is how the surface window gets its zone.
    p.xmin_win = z[0], p.xmax_win = z[1], p.ymin_win = z[2], p.ymax_win = z[3];
    if (draw) Draw_Frame_Image(z[0], z[1], z[2], z[3]);
}

std::array<float, 4> Whole_Picture()
{
    const Detector2D_State& s = Detector2D();
    // A detector frame is measured in pixels counted from 1, a reciprocal view by the values on
    // its axes. Empty axes give a zone of zeros.
    if (!s.ReciprocalView)
        return {1.0f, static_cast<float>(s.PixelsX), 1.0f, static_cast<float>(s.PixelsY)};
    const std::span<const float> c = Picture_Columns(), r = Picture_Rows();
    if (c.empty() || r.empty()) return {};
    return {c.front(), c.back(), r.front(), r.back()};
}

void Open_Child(int& handle, int kind, std::string_view title)
{
    // A handle below 1 means closed; a window that is already open is kept and reused.
    if (handle < 1) handle = kit::WindowOpenChild({.width = 220, .height = 280, .title = title}, kind);
}

void Close_Child(int& handle)
{
    if (handle > 0) kit::WindowCloseChild(handle);
    // Marks the window as closed so that Open_Child can create it again; the main window then
    // becomes the drawing target once more.
    handle = -1;
    kit::IGrSelect(kit::Target_Window, Detector2D().Window2D);
}

void Pressed(const kit::Message& m, float x, float y)
{
    Detector2D_State& s = Detector2D();
    // A drag can begin only inside the drawn graph, so DragStart is a valid corner when the
    // release comes.
    if (m.button == Band_Button && m.win == s.Window2D && Inside(x, y)) {
        kit::WMessageEnable(kit::Mouse_Button_Up, true);
        mouse.DragActive = 1;
        // Both ends start at the same point. The band drawn here has no extent, but it gives the
        // first move or the release something to erase.
        mouse.DragStart = mouse.DragEnd = Window_Position(m);
        Band_Pen();
        Band(mouse.DragEnd);
        return;
    }
    if (m.button != Other_Button) return;
    // Closed windows have the handle -1, so the tests for a positive handle keep a message without
    // a window from matching one.
    if (m.win == s.Window2D && m.win > 0) {
        if (s.Image2D.allocated()) Draw_Zone(Whole_Picture(), true);
    } else if (m.win == s.CrossSectionWindow && m.win > 0) {
        Close_Child(s.CrossSectionWindow);
    } else if (m.win == s.Surface3DWindow && m.win > 0) {
        Close_Child(s.Surface3DWindow);
    }
}

void Released(const kit::Message& m, float x, float y)
{
    Detector2D_State& s = Detector2D();
    // A release without a drag in progress is ignored.
    if (mouse.DragActive != 1) return;
    kit::WMessageEnable(kit::Mouse_Button_Up, false);
    mouse.DragActive = 0;
    // The band is erased before the tests below, so no return leaves it on the screen.
    Band_Pen();
    Band(mouse.DragEnd);
    Normal_Pen();
    // Letting go outside the graph or over another window drops the selection.
    if (m.win != s.Window2D || !Inside(x, y)) return;
    float x0 = 0, y0 = 0;
    Position_To_Graph(mouse.DragStart, x0, y0);
    const Detector2D_Drawing& d = Drawing2D();
    // Over the omega scan the drag selects nothing; the release just runs the Profile_2D callback
    // and marks the plot as done.
    if (s.DisplayMode2D == 1) {
        Call_2D(d.Profile_2D);
        s.PlotDone2D = true;
        return;
    }
    if (s.DisplayMode2D != 0) return;
    if (s.ChildView2D == 1) {
        // The section's points go where its computation reads them.
        std::array<float, 2 * Profile_Points> p{};
        halvane::mathgen::Get_Points_On_Segment_2D({x0, y0}, {x, y}, Profile_Points,
                                                   halvane::mathgen::Matrix_Ref<float>(p, 2, Profile_Points));
        // The points lie in pairs, x at 2k and y at 2k + 1, so point 3 is read from elements 6 and
        // 7.
        for (int k = 0; k < Profile_Points; ++k)
            Profile2D().CrossSectionPoints[static_cast<std::size_t>(k)] = {p[static_cast<std::size_t>(2 * k)],
                                                                           p[static_cast<std::size_t>(2 * k + 1)]};
        // Opened before the redraw so that the section has a window to be drawn in.
        Open_Child(s.CrossSectionWindow, kit::Child_Graphics, "Cross Section Plot");
        Call_2D(d.Redraw_2D);
        return;
    }
    if (s.ChildView2D != 0 && s.ChildView2D != 2) return;
    const std::array<float, 4>& dl = Drawn_Limits_2D();
    std::array<float, 4> zone = dl;
    // A click without a horizontal drag keeps the present limits.
    if (std::fabs(x - x0) > 0.02f) {
        const std::array<float, 4> whole = Whole_Picture();
        // Sorting the corners makes the direction of the drag irrelevant: from x = 90 to x = 30
        // the zone is 30 to 90. x is held within the drawn limits and y within the whole picture.
        zone = {std::max(dl[0], std::min(x, x0)), std::min(dl[1], std::max(x, x0)), std::max(whole[2], std::min(y, y0)),
                std::min(whole[3], std::max(y, y0))};
    }
    // Without a child view the zone becomes the new picture. For the surface it is stored first,
    // then the window is opened and the redraw called.
    if (s.ChildView2D == 0) return Draw_Zone(zone, true);
    Draw_Zone(zone, false);
    Open_Surface_Window();
    Call_2D(d.Redraw_2D);
}

std::string Field(std::string_view label, std::string_view format, float v) { return std::string(label) + io::Format(format, {v}); }

void Read_Out(float x, float y)
{
    Detector2D_State& s = Detector2D();
    // The status bar belongs to the mode window, not to the graphics window under the cursor.
    kit::WindowSelect(s.ModeWindow);
    if (!Inside(x, y)) {
        for (int part = 1; part <= 4; ++part) kit::WindowOutStatusBar(part, " ");
        return;
    }
    if (s.DisplayMode2D == 1) {
        kit::WindowOutStatusBar(1, " Numor= " + io::Format("(I8)", {s.NumorShown}));
        // Rounded to the nearest frame, so x = 4.6 reads as frame 5.
        kit::WindowOutStatusBar(2, " Frame= " + io::Format("(I4)", {static_cast<int>(std::lround(x))}));
        // The height of the cursor on the intensity axis, not the count of the frame.
        kit::WindowOutStatusBar(3, Field(" Int= ", "(F10.2)", y));
        return;
    }
    if (s.DisplayMode2D != 0) return;
    kit::WindowOutStatusBar(3, Field(" X= ", "(F10.4)", x));
    kit::WindowOutStatusBar(4, Field(" Y= ", "(F10.4)", y));
    const int c = Picture_Column(x), r = Picture_Row(y);
    const auto& im = s.Image2D;
    // X and Y are already shown by now; beyond the array the intensity and h, k, l parts keep
    // their last text.
    if (!im.allocated() || c < 1 || r < 1 || c > im.extent(1) || r > im.extent(2)) return;
    kit::WindowOutStatusBar(2, Field(" Int= ", "(F10.2)", im(c, r)));
    if (!s.HasGeometry2D) return;
    std::array<float, 3>& h = mouse.LastHKL;
    if (s.ReciprocalView) {
        const auto Plane = [&](const std::vector<float>& q) {
            // The fixed index of the shown plane, FrameShown counting from 1; a frame outside the
            // list gives 0.
            return s.FrameShown >= 1 && s.FrameShown <= static_cast<int>(q.size()) ? q[static_cast<std::size_t>(s.FrameShown - 1)]
                                                                                  : 0.0f;
        };
        // The plane supplies the fixed index and the cursor the other two in order: with ViewK, x
        // is h and y is l.
        if (s.ViewH) h = {Plane(s.QH_Values), x, y};
        else if (s.ViewK) h = {x, Plane(s.QK_Values), y};
        else h = {x, y, Plane(s.QL_Values)};
    } else {
        halvane::math3d::Vec3_SP hkl{};
        // Without a result LastHKL and its text stay as they were, hence the "Last" in the label.
        if (s.NumorIndex < 1 || !Pixel_HKL(c, r, s.FrameShown, hkl)) return;
        h = {hkl[0], hkl[1], hkl[2]};
    }
    kit::WindowOutStatusBar(1, " Last (h,k,l)-real :" + io::Format("(3F10.3)", {h[0], h[1], h[2]}));
}

}  // namespace

Mouse_2D_State& Mouse2D() { return mouse; }

void Cursor_In_Graph(const kit::Message& m, float& x, float& y)
{
    float fx = 0, fy = 0;
    Fractions(m, fx, fy);
    To_Graph(fx, fy, x, y);
}

void Mouse_2D_Handler(int kind, const kit::Message& m)
{
    float x = 0, y = 0;
    // Done before the branches because press, release and read-out all take graph units.
    Cursor_In_Graph(m, x, y);
    if (kind == kit::Mouse_Button_Down) return Pressed(m, x, y);
    if (kind == kit::Mouse_Button_Up) return Released(m, x, y);
    if (kind != kit::Mouse_Move || m.win != Detector2D().Window2D) return;
    if (mouse.DragActive == 1) {
        Band_Pen();
        // Erase, store, draw: storing the new end first would erase a band that was not drawn and
        // leave the old one behind.
        Band(mouse.DragEnd);
        mouse.DragEnd = Window_Position(m);
        Band(mouse.DragEnd);
        Normal_Pen();
    }
    Read_Out(x, y);
}

}  // namespace bremtok::pendrake
