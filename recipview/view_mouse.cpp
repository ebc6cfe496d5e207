// Latview's mouse on the views.
#include "recipview/view_mouse.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/vector3d.h"
#include "recipview/intensity_map.h"
#include "recipview/latview_state.h"
#include "recipview/main_window.h"
#include "recipview/space_view.h"

namespace bremtok::latview {

namespace {

namespace m3 = halvane::math3d;
using Clock = std::chrono::steady_clock;
// Turns mouse moves into changes of the shared model, drawing and view state. In the 3D view a
// drag changes the spots, frames or shift and asks for a paced redraw, which happens at once or is
// left to a timer message served by Serve_Drag_Timer. In the plane view a move looks up the node
// under the pointer, and a drag turns the intensity map. Drags work on the difference from the
// last stored position, which each handled drag move then replaces.
constexpr auto Redraw_Interval = std::chrono::milliseconds(33);

Drag_Clock Now = &Clock::now;
Clock::time_point Last_Draw{};
bool Redraw_Pending = false;

enum class Axis { X, Y, Z };

Vec3_SP Turned(const Vec3_SP& v, Axis axis, float angle)
{
    switch (axis) {
    case Axis::X: return m3::Rotate_About_X(v, angle);
    case Axis::Y: return m3::Rotate_About_Y(v, angle);
    default: return m3::Rotate_About_Z(v, angle);
    }
}

// Turns the four vectors of each cell the user has set to move; the others keep their orientation.
// N_Cells is clamped because the table has room for three.
void Turn_Frames(std::array<std::array<Vec3_SP, 4>, 3>& frames, Axis axis, float angle)
{
    const Visualiser_Model& m = Model();
    for (std::size_t j = 0; j < static_cast<std::size_t>(std::clamp(m.N_Cells, 0, 3)); ++j)
        if (Drawing().Move_Cell[j])
            for (Vec3_SP& v : frames[j]) v = Turned(v, axis, angle);
}

// One rotation step on the objects the held code chooses.
void Turn(int code, Axis axis, float angle)
{
    Visualiser_Model& m = Model();
    // The left button alone (4) turns the spots and both sets of frames, with Ctrl (5) only the
    // current frames, and with Shift (6) the spots and Cell_Frames. Any other combination turns
    // nothing.
    if (code != 4 && code != 5 && code != 6) return;
    if (code == 4 || code == 6)
        for (int i = 0; i < std::min<int>(m.N_Spots, static_cast<int>(m.Spot_Table.size())); ++i) {
            auto& s = m.Spot_Table[static_cast<std::size_t>(i)];
            const Vec3_SP v = Turned({s[0], s[1], s[2]}, axis, angle);
            s[0] = v[0], s[1] = v[1], s[2] = v[2];
        }
    if (code == 4 || code == 6) Turn_Frames(m.Cell_Frames, axis, angle);
    if (code == 4 || code == 5) Turn_Frames(m.Current_Frames, axis, angle);
}

// Scales all four numbers of each spot, whereas a turn changes only the first three. The factor is
// also gathered in Zoom_Factor, by which the frames can be divided later to regain their unzoomed
// lengths.
void Zoom(float f)
{
    Visualiser_Model& m = Model();
    for (int i = 0; i < std::min<int>(m.N_Spots, static_cast<int>(m.Spot_Table.size())); ++i)
        for (std::size_t c = 0; c < 4; ++c) m.Spot_Table[static_cast<std::size_t>(i)][c] *= f;
    for (auto& cell : m.Current_Frames)
        for (Vec3_SP& v : cell)
            for (float& x : v) x *= f;
    View().Zoom_Factor *= f;
}

void Redraw()
{
    Redraw_Pending = false;
    Last_Draw = Now();
    Draw_Space_View();
}

// A redraw now, or once the interval since the last one has passed.
void Redraw_Paced()
{
    const Clock::time_point now = Now();
    // With the last draw 10 ms ago, the redraw is put off by 23 ms. Moves arriving meanwhile
    // change the model but set no second timer, and the one redraw shows them together.
    if (now - Last_Draw >= Redraw_Interval) return Redraw();
    if (Redraw_Pending) return;
    Redraw_Pending = true;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(Redraw_Interval - (now - Last_Draw));
    kit::WMessageTimer(std::max(1, static_cast<int>(wait.count())), Drag_Redraw_Timer);
}

void Drag_3D(const kit::Message& message)
{
    View_State& v = View();
    Drawing_State& d = Drawing();
    const int dx = message.x - v.Press_Pixel[0], dy = message.y - v.Press_Pixel[1];
    const float w = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float h = static_cast<float>(std::max(1, kit::Window_Height(0)));
    // A drag across the whole window turns by 180 degrees, so 200 pixels in a window 800 wide give
    // 45.
    const float a = (180.0f / w) * static_cast<float>(dx), b = static_cast<float>(dy) * (180.0f / h);
    const int code = Held_Code(message);
    if (v.Mouse_Rotate_XY && d.Show_Intensities) {
        if (dx != 0) Turn(code, Axis::Y, a);
        if (dy != 0) Turn(code, Axis::X, b);
    }
    if (v.Mouse_Rotate_Z && dx != 0 && d.Show_Intensities) Turn(code, Axis::Z, a);
    if (v.Mouse_Translate) {
        d.Shift_X += (message.gx - v.Press_Point[0]) / d.Plot_Scale;
        d.Shift_Y += (message.gy - v.Press_Point[1]) / d.Plot_Scale;
    }
    if (v.Mouse_Zoom && d.Show_Intensities) Zoom(dy > 0 ? 0.9f : dy == 0 ? 1.0f : 1.1f);
    Redraw_Paced();
    v.Press_Pixel = {message.x, message.y};
    v.Press_Point = {message.gx, message.gy};
}

// Takes the first node within 5 units of the pointer on both axes. When none is near, Hover_HKL
// keeps the last node found.
void Hover(const kit::Message& message)
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    View_State& v = View();
    for (std::size_t j = 0; j < m.Plane_Coordinates.size() && j < m.Plane_Points.Ref.size(); ++j) {
        if (std::fabs(message.gx - m.Plane_Coordinates[j][0] * d.Plot_Scale) > 5.0f ||
            std::fabs(message.gy - m.Plane_Coordinates[j][1] * d.Plot_Scale) > 5.0f)
            continue;
        v.Hover_HKL = m.Plane_Points.Ref[j].Hkl;
        // In a view along a cell axis the index of that axis comes from the layer shown: with
        // direction 3 and layer 2, a node stored as 1 1 0 is reported as 1 1 2.
        if (d.View_Direction >= 1 && d.View_Direction <= 3)
            v.Hover_HKL[static_cast<std::size_t>(d.View_Direction - 1)] = m.Layer_Index[static_cast<std::size_t>(d.View_Direction - 1)];
        Show_HKL_Status(v.Hover_HKL[0], v.Hover_HKL[1], v.Hover_HKL[2]);
        return;
    }
}

// The surface of the intensity map turned by 2 degrees a move.
void Map_Drag(const kit::Message& message)
{
    View_State& v = View();
    Drawing_State& d = Drawing();
    if (!v.Dragging) return;
    const float ex = message.gx - v.Press_Point[0], ey = message.gy - v.Press_Point[1];
    d.Map_Azimuth = std::fmod(ex > 0.0f ? d.Map_Azimuth + 2.0f : d.Map_Azimuth - 2.0f, 360.0f);
    d.Map_Elevation = std::clamp(ey > 0.0f ? d.Map_Elevation + 2.0f : d.Map_Elevation - 2.0f, 0.0f, 45.0f);
    v.Press_Point = {message.gx, message.gy};
    Show_Intensity_Map(v.Hover_HKL, 1);  // the open map of that node, turned
}

}  // namespace

// The kit's bits are the codes the views act on.
static_assert(kit::Held_Ctrl == 1 && kit::Held_Shift == 2 && kit::Held_Left == 4 && kit::Held_Middle == 8 &&
              kit::Held_Right == 16);

int Held_Code(const kit::Message& message) { return message.value2; }

void Handle_Mouse_Move(const kit::Message& message)
{
    const View_State& v = View();
    if (v.Mode_3D) {
        if (v.Dragging) Drag_3D(message);
        return;
    }
    if (!v.Mode_2D) return;
    Hover(message);
    Map_Drag(message);
}

void Serve_Drag_Timer(const kit::Message& message)
{
    if (message.value1 != Drag_Redraw_Timer || !Redraw_Pending) return;
    // If the 3D view was left before the timer fired, nothing is drawn, but the pending mark is
    // still cleared; otherwise the next drag could not set a timer.
    if (View().Mode_3D) Redraw();
    Redraw_Pending = false;
}

// A null clock restores the steady clock. The pacing state starts afresh, since times from two
// clocks cannot be compared.
void Set_Drag_Clock(Drag_Clock clock)
{
    Now = clock ? clock : &Clock::now;
    Last_Draw = {};
    Redraw_Pending = false;
}

}  // namespace bremtok::latview
