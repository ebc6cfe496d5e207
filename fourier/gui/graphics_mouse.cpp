// The graphics window's mouse: read-out, 3D angles and the turning of the isosurface scene.
#include "fourier/gui/graphics_mouse.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/section_overlays.h"
#include "fourier/gui/view_commands.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/format.h"
#include "halvane/base/fixed_text.h"

namespace bremtok::quenmap {

namespace {

// The viewing axis counts from 1 and the flags from 0; the clamp keeps a stray axis inside the
// three flags. Plane mode overrides them.
bool Oblique()
{
    const View_State& v = View();
    return !v.Plane_Mode && v.Oblique_Axes[static_cast<std::size_t>(std::clamp(v.View_Axis, 1, 3) - 1)] != 0;
}

// The plot window of the last section: the plane's, the oblique box or the fractional frame.
std::array<float, 4> Plot_Window()
{
    const View_State& v = View();
    if (v.Plane_Mode) return {v.Plane_U_Min, v.Plane_V_Min, v.Plane_U_Max, v.Plane_V_Max};
    if (Oblique()) return {v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max};
    return {v.Sec_U_Min, v.Sec_V_Min, v.Sec_U_Max, v.Sec_V_Max};
}

bool Within(float a, float lo, float hi) { return a >= lo && a <= hi; }

// The whole scene through one transform: the mesh points in use and the cluster.
void Transform_Scene(const std::function<Point3(const Point3&)>& f)
{
    View_State& v = View();
    // The count is held to the points stored, so a count larger than the array cannot lead outside
    // it.
    const int n = std::clamp(v.Iso_Count, 0, static_cast<int>(v.Iso_Points.size()));
    for (int i = 0; i < n; ++i) {
        auto& p = v.Iso_Points[static_cast<std::size_t>(i)];
        const Point3 q = f({p[0], p[1], p[2]});
        p[0] = q[0], p[1] = q[1], p[2] = q[2];
    }
    // The cluster takes the same transform as the mesh, or the bonds would drift away from the
    // surface.
    if (v.Cluster_Loaded && Cluster().Transform_Cluster) Cluster().Transform_Cluster(f);
}

// Degrees for a motion of d across a box side of the given width: 45 for the whole side.
float Turn(float d, float width) { return width > 0.0f ? 45.0f * d / width : 0.0f; }

}  // namespace

void Graphics_Position(const kit::Message& m, float& gx, float& gy)
{
    const View_State& v = View();
    const float fx = static_cast<float>(m.x) / static_cast<float>(std::max(1, kit::Window_Width(0)));
    // Message rows grow downwards and graphics units upwards, so the height is turned over.
    const float fy = 1.0f - static_cast<float>(m.y) / static_cast<float>(std::max(1, kit::Window_Height(0)));
    std::array<float, 4> area{0.0f, 0.0f, 1.0f, 1.0f};
    std::array<float, 4> units{v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max};
    // Style 4 keeps the whole window and the box units; the others map their plot area. With an
    // area from 0.25 to 0.75 across units 0 to 1, a pointer at 0.5 reads 0.5 and one at 0.1 reads
    // -0.3, so positions outside the area run on past the limits and callers must test them.
    if (v.Draw_Style != 4) area = v.Plot_Area, units = Plot_Window();
    const float aw = std::max(1e-6f, area[2] - area[0]), ah = std::max(1e-6f, area[3] - area[1]);
    gx = units[0] + (fx - area[0]) / aw * (units[2] - units[0]);
    gy = units[1] + (fy - area[1]) / ah * (units[3] - units[1]);
}

bool Pointer_Read_Out(float u, float v_at, float& x, float& y, float& z, float& rho)
{
    const Map_Model& m = Model();
    const View_State& v = View();
    if (v.Plane_Mode) {
        if (!Within(u, v.Plane_U_Min, v.Plane_U_Max) || !Within(v_at, v.Plane_V_Min, v.Plane_V_Max)) return false;
        rho = Section_Value_At(u, v_at);
        // The plane's u and v are no cell fractions: the point goes back to Cartesian at the
        // plane's depth, then to fractions.
        const Point3 f = Map_Cart_To_Frac(From_Plane_Frame({u, v_at, v.Plane_Depth}));
        x = f[0], y = f[1], z = f[2];
        return true;
    }
    const int va = std::clamp(v.View_Axis, 1, 3);
    // The map axes of u, v and w for the viewing axis.
    const int au[4] = {0, 0, 1, 2}, av[4] = {0, 1, 2, 0}, aw[4] = {0, 2, 0, 1};
    float first = u, second = v_at;
    if (Oblique()) {
        // Layers count from 1, so layer 3 with a step of 0.05 from 0 lies at 0.1.
        const float w = static_cast<float>(v.Layer[static_cast<std::size_t>(aw[va])] - 1) * v.Sec_W_Step + v.Sec_W_Min;
        Point3 depth{};
        depth[static_cast<std::size_t>(aw[va])] = w;
        Point3 c{};
        c[static_cast<std::size_t>(au[va])] = u;
        c[static_cast<std::size_t>(av[va])] = v_at;
        // Only the component along w is taken from the layer's Cartesian depth; the other two are
        // the pointer's own, already Cartesian in an oblique view.
        c[static_cast<std::size_t>(aw[va])] = Map_Frac_To_Cart(depth)[static_cast<std::size_t>(aw[va])];
        const Point3 f = Map_Cart_To_Frac(c);
        first = f[static_cast<std::size_t>(au[va])], second = f[static_cast<std::size_t>(av[va])];
    }
    // Tested in fractions, so a point inside the oblique box but beyond the skewed section is
    // refused.
    if (!Within(first, v.Sec_U_Min, v.Sec_U_Max) || !Within(second, v.Sec_V_Min, v.Sec_V_Max)) return false;
    // The section is sampled in plot units, hence u and v_at and not the converted pair.
    rho = Section_Value_At(u, v_at);
    auto at = [&](int axis, const std::array<float, 2>& lim) {
        return static_cast<float>(v.Layer[static_cast<std::size_t>(axis)] - 1) * m.Step[static_cast<std::size_t>(axis)] + lim[0];
    };
    // The pair holds x and y for axis 1, y and z for axis 2, z and x for axis 3; the remaining
    // coordinate comes from the layer shown.
    if (va == 1) x = first, y = second, z = at(2, m.Z_Lim);
    else if (va == 2) x = at(0, m.X_Lim), y = first, z = second;
    else x = second, y = at(1, m.Y_Lim), z = first;
    return true;
}

std::string Read_Out_Text(float x, float y, float z, float rho)
{
    std::string line(80, ' ');
    halvane::text::Assign(line, halvane::io::Format("(\"X:\",F7.3,3X,\"Y:\",F7.3,3X,\"Z:\",F7.3,3X,\"Density:\",F9.3)",
                                                    {x, y, z, rho}));
    return line;
}

void Mouse_Button_Down(const kit::Message& m)
{
    View_State& v = View();
    // A wheel notch presses no button: a drag under way goes on.
    if (m.button == kit::Wheel_Forwards || m.button == kit::Wheel_Backwards) return;
    // The button and the place of the press are where Mouse_Move_Handler starts its drag; button 0
    // means none is under way.
    v.Mouse_Button = m.button;
    Graphics_Position(m, v.Mouse_X, v.Mouse_Y);
}

void Mouse_Button_Up(const kit::Message&) { View().Mouse_Button = 0; }

void Mouse_Move_Handler(const kit::Message& m)
{
    View_State& v = View();
    float gx = 0.0f, gy = 0.0f;
    Graphics_Position(m, gx, gy);
    if (v.Draw_Style == 1 || v.Draw_Style == 2) {
        // Motion left enabled by a window left in a 3D view reads nothing without the pointer.
        if (!v.Pointer_On) return;
        float x = 0, y = 0, z = 0, rho = 0;
        if (Pointer_Read_Out(gx, gy, x, y, z, rho)) kit::WindowOutStatusBar(1, Read_Out_Text(x, y, z, rho));
        else Show_Section_Status();
        return;
    }
    const float dx = gx - v.Mouse_X, dy = gy - v.Mouse_Y;
    // Stored before the button is looked at, so each motion is measured from the last message and
    // not from the press.
    v.Mouse_X = gx, v.Mouse_Y = gy;
    if (v.Draw_Style == 3) {
        if (v.Mouse_Button != 1) return;
        // One degree a message whatever the distance; fmod keeps the angle between -360 and 360
        // and may leave it negative.
        v.View_Angle_1 = std::fmod(v.View_Angle_1 + (dx > 0.0f ? 1.0f : -1.0f), 360.0f);
        // The elevation moves by 0.75 and stops at 0 and 45.
        v.View_Angle_2 = dy > 0.0f ? std::min(v.View_Angle_2 + 0.75f, 45.0f) : std::max(v.View_Angle_2 - 0.75f, 0.0f);
        Draw_Section();
        return;
    }
    if (v.Draw_Style != 4) return;
    // A motion of 5 in a box 20 wide turns the scene by 45 * 5 / 20 = 11.25 degrees.
    const float ax = Turn(dx, v.Box_U_Max - v.Box_U_Min), ay = Turn(dy, v.Box_V_Max - v.Box_V_Min);
    bool changed = false;
    if (v.Mouse_Button == 1) {
        // The points themselves are turned in place, so turns add up and their order counts: the Y
        // turn comes first and the X turn works on its result.
        if (dx != 0.0f) Transform_Scene([&](const Point3& p) { return Rotate_View_Y(p, ax); });
        if (dy != 0.0f) Transform_Scene([&](const Point3& p) { return Rotate_View_X(p, -ay); });
        changed = dx != 0.0f || dy != 0.0f;
    } else if (v.Mouse_Button == 3) {
        if (dx != 0.0f) Transform_Scene([&](const Point3& p) { return Rotate_View_Z(p, -ax); });
        if (dy != 0.0f) {
            // Each message scales by a fixed factor; one step up and one down leave 1.05 * 0.95 =
            // 0.9975 of the size.
            const float k = dy > 0.0f ? 1.05f : 0.95f;
            Transform_Scene([&](const Point3& p) { return Point3{k * p[0], k * p[1], k * p[2]}; });
        }
        changed = dx != 0.0f || dy != 0.0f;
    }
    // Both transforms are done before the single redraw.
    if (changed) Draw_Isosurface_View();
}

}  // namespace bremtok::quenmap
