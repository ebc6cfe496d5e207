// Latview's 3D view and the commands around it.
#include "recipview/space_view.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "halvane/base/sorting.h"
#include "halvane/base/vector3d.h"
#include "kit/kit.h"
#include "recipview/angle_spots.h"
#include "recipview/ed_planes.h"
#include "recipview/lattice_points.h"
#include "recipview/main_window.h"
#include "recipview/plane_view.h"
#include "resources/latview/menu_30001.h"

namespace bremtok::latview {

namespace {

namespace res = resources::latview;
// Draws the spots and cell frames of the 3D view into a bitmap and copies it to the window, and
// handles the commands that open, rebuild or recentre that view. Opening and rebuilding follow one
// path: generate the spots, fit the units, make a bitmap of the window's size, draw. The fit reads
// the view mode and the spot table, so both must be in place before it. Model, view and drawing
// state are shared with the plane view, including the scale and limits its fit leaves behind.
constexpr int Tag_Classes = 20;
constexpr float Spot_Radius = 0.004f;  // 1/angstrom

void Check(int command, bool on) { kit::WMenuSetState(command, kit::Item_Checked, on ? 1 : 0); }
void Enable(int command, bool on) { kit::WMenuSetState(command, kit::Item_Enabled, on ? 1 : 0); }

void Colour(int value) { kit::IGrColourN(Kit_Colour(value)); }

// The user units of the last fit over the window's present size: one unit a pixel, centred.
std::array<float, 4> Fitted_Units()
{
    // Keeps one unit a pixel at any zoom. With limits of -1 to 1, a width of 800 and a scale of
    // 720, the plot is 1440 wide and the margin is -320, so the units run from -400 to 400 and the
    // rest falls outside the window.
    const Drawing_State& d = Drawing();
    const auto& [x_min, x_max, y_min, y_max] = d.Plot_Limits;
    const float s = d.Plot_Scale;
    const float w = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float h = static_cast<float>(std::max(1, kit::Window_Height(0)));
    const float ox = (w - (x_max - x_min) * s) / 2.0f, oy = (h - (y_max - y_min) * s) / 2.0f;
    return {x_min * s - ox, y_min * s - oy, x_max * s + ox, y_max * s + oy};
}

// The shift is in model units and is scaled together with the coordinate, so a moved picture keeps
// its place relative to the lattice when zoomed.
float Screen(float shift, float v) { return (shift + v) * Drawing().Plot_Scale; }

void Draw_Spots()
{
    const Visualiser_Model& m = Model();
    const Drawing_State& d = Drawing();
    const int n = std::min<int>(m.N_Spots, static_cast<int>(m.Spot_Table.size()));
    if (n < 1) return;
    std::vector<float> depth(static_cast<std::size_t>(n));
    // The tag range covers hidden spots too, so a spot keeps its colour when the box or D_Min
    // hides others.
    float t_min = m.Spot_Table[0][3], t_max = t_min;
    for (int i = 0; i < n; ++i) {
        const auto& s = m.Spot_Table[static_cast<std::size_t>(i)];
        depth[static_cast<std::size_t>(i)] = s[2];
        t_min = std::min(t_min, s[3]);
        t_max = std::max(t_max, s[3]);
    }
    const float width = std::fabs(t_max - t_min) / Tag_Classes;
    std::vector<int> order(static_cast<std::size_t>(n));
    // Circles are painted in order of their z coordinate, so overlaps follow depth rather than
    // table order. The order array counts from 1, hence the j - 1 below.
    halvane::mathgen::SORT_R(depth, n, order);
    const float radius = Spot_Radius * d.Plot_Scale;
    for (const int j : order) {
        const std::size_t i = static_cast<std::size_t>(j - 1);
        const auto& s = m.Spot_Table[i];
        // A spot without an entry in Spot_In_Box counts as outside the box, which also prevents
        // reading past the end of that table.
        if (s[4] < m.D_Min || i >= m.Spot_In_Box.size() || !m.Spot_In_Box[i]) continue;
        // One tag (a class width of 0) gives class 1.
        int k = 1;
        if (width > 0.0f) {
            const double q = (s[3] - t_min) / width;
            // With tags from 1 to 5 the width is 0.2: tag 3 gives class 10, tag 5 gives 20, and
            // tag 1 gives 0, which the clamp below raises to 1.
            k = std::isfinite(q) ? static_cast<int>(std::lround(std::clamp(q, 0.0, 100.0))) : 1;
        }
        k = std::clamp(k, 1, Tag_Classes);
        Colour(d.Intensity_Colours[static_cast<std::size_t>(k - 1)]);
        kit::IGrCircle(Screen(d.Shift_X, s[0]), Screen(d.Shift_Y, s[1]), radius);
    }
}

// Drops the z component, which makes the view a parallel projection along z.
void Line(const Vec3_SP& from, const Vec3_SP& to)
{
    const Drawing_State& d = Drawing();
    kit::IGrMoveTo(Screen(d.Shift_X, from[0]), Screen(d.Shift_Y, from[1]));
    kit::IGrLineTo(Screen(d.Shift_X, to[0]), Screen(d.Shift_Y, to[1]));
}

// Entries 1 to 3 of the frame are the axis vectors; entry 0 is not used here.
Vec3_SP Node(const std::array<Vec3_SP, 4>& f, int n, int j, int k)
{
    Vec3_SP v{};
    for (std::size_t c = 0; c < 3; ++c) v[c] = n * f[1][c] + j * f[2][c] + k * f[3][c];
    return v;
}

// Each lattice line is drawn once over its whole range instead of cell by cell. The default range
// of -3 to 3 gives 7 x 7 = 49 lines per axis direction, 147 in all.
void Draw_Cell_Edges(std::size_t cell)
{
    const auto& f = Model().Current_Frames[cell];
    const auto& colours = Drawing().Axis_Colours[cell];
    const auto& r = Cell_Ranges()[cell];
    const int a0 = r[0][0], a1 = r[0][1], b0 = r[1][0], b1 = r[1][1], c0 = r[2][0], c1 = r[2][1];
    Colour(colours[0]);
    for (int k = c0; k <= c1; ++k)
        for (int j = b0; j <= b1; ++j) Line(Node(f, a0, j, k), Node(f, a1, j, k));
    Colour(colours[1]);
    for (int k = c0; k <= c1; ++k)
        for (int n = a0; n <= a1; ++n) Line(Node(f, n, b0, k), Node(f, n, b1, k));
    Colour(colours[2]);
    for (int n = a0; n <= a1; ++n)
        for (int j = b0; j <= b1; ++j) Line(Node(f, n, j, c0), Node(f, n, j, c1));
}

void Draw_Frames()
{
    Visualiser_Model& m = Model();
    Drawing_State& d = Drawing();
    const auto& f = m.Current_Frames[0];
    for (std::size_t a = 0; a < 3; ++a) {
        Colour(d.Axis_Colours[0][a]);
        Line({0.0f, 0.0f, 0.0f}, f[a + 1]);
    }
    // The axis vectors of cell 1 become the columns of this matrix. Its product with Frame_Inverse
    // is stored as View_Rotation, so drawing also updates shared state; with no cell this method
    // is not called and the earlier rotation stays.
    const Mat3_SP axes = {{{f[1][0], f[2][0], f[3][0]}, {f[1][1], f[2][1], f[3][1]}, {f[1][2], f[2][2], f[3][2]}}};
    d.View_Rotation = halvane::math3d::Matrix_Product_SP(axes, m.Frame_Inverse);
    for (std::size_t i = 0; i < static_cast<std::size_t>(std::min(m.N_Cells, 3)); ++i)
        if (d.Plot_Cell[i]) Draw_Cell_Edges(i);
}

// A bitmap keeps the size it was created with, so a new one is needed when the window's size has
// changed. The old one is destroyed first, as its handle is about to be overwritten; a handle of 0
// means there is none.
void New_Bitmap()
{
    Drawing_State& d = Drawing();
    if (d.View_Bitmap != 0) kit::WBitmapDestroy(d.View_Bitmap);
    d.View_Bitmap = kit::WBitmapCreate(kit::Window_Width(0), kit::Window_Height(0));
}

void Fit_Units()
{
    // The window must be selected before the fit, since the units are set on the current target.
    kit::IGrSelect(kit::Target_Window, 0);
    Set_Plane_Units();
}

void Show_Space_Tool_Bar()
{
    kit::WMenuToolbar(res::Tool_Bar_30101);
    kit::WMenuToolbar(res::Tool_Bar_30103, 2);
}

// Intensities are switched on for a model with reflections, or with spots of its own.
void Switch_On_Intensities()
{
    const Visualiser_Model& m = Model();
    if (m.Model_Reflections.Ref.empty() && m.N_Spots < 1) return;
    Drawing().Show_Intensities = true;
    Check(res::Cmd_Observed, true);
}

}  // namespace

Cell_Range_Table& Cell_Ranges()
{
    // Built at the first call and returned by reference, so a caller's changes to the ranges last
    // for later drawings.
    static Cell_Range_Table ranges = [] {
        Cell_Range_Table t{};
        for (auto& cell : t)
            for (auto& axis : cell) axis = {-3, 3};
        return t;
    }();
    return ranges;
}

void Draw_Space_View()
{
    Drawing_State& d = Drawing();
    if (d.View_Bitmap == 0) New_Bitmap();
    kit::IGrSelect(kit::Target_Bitmap, d.View_Bitmap);
    // Set after the bitmap is selected, because selecting a target resets its units.
    const std::array<float, 4> u = Fitted_Units();
    kit::IGrUnits(u[0], u[1], u[2], u[3]);
    // The kit clears to white: the view's background is colour value 0.
    kit::IGrAreaClear();
    kit::IGrColourN(0);
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(u[0], u[1], u[2], u[3]);
    Colour(Colour_Value(255, 255, 255));
    if (d.Show_Intensities) Draw_Spots();
    kit::IGrFillPattern(kit::Fill_Hollow);
    if (Model().N_Cells > 0) Draw_Frames();
    // The window is made the target again so that later drawing does not go into the bitmap.
    kit::IGrSelect(kit::Target_Window, 0);
    kit::WBitmapPut(d.View_Bitmap, 0);
}

void Start_Intensity_Kind()
{
    // Kind 0 draws Fobs and kind 1 Fcalc. The three menu items are set together so that exactly
    // one of them is checked.
    const int kind = Model().Observed_Given ? 0 : 1;
    Drawing().Intensity_Kind = kind;
    Check(res::Cmd_I_Obs, kind == 0);
    Check(res::Cmd_I_Calc, kind == 1);
    Check(res::Cmd_I_Difference, false);
}

void Open_In_Space_View()
{
    Visualiser_Model& m = Model();
    View_State& v = View();
    for (int c : {res::Cmd_Close, res::Cmd_Print, res::Cmd_View_3D}) Enable(c, true);
    for (int c : res::File_Commands) Enable(c, true);
    Enable(res::Cmd_View_2D, false);
    Check(res::Cmd_View_3D, true);
    v.Mode_2D = false;
    v.Mode_3D = true;
    Show_Space_Tool_Bar();
    v.Mouse_Rotate_XY = true;
    Check(res::Cmd_Rotate_XY, true);
    Show_Cell_Status(m.Cells[0]);
    Show_Space_Group_Status(m.Space_Group);
    if (m.ED_Loaded) {
        Drawing().Show_Intensities = true;
        Enable(res::Cmd_ED_Angles, true);
        Generate_ED_Spots(ED().ED_Planes, ED().N_ED_Planes, m.D_Min);
    } else {
        Angles_To_Spots();
    }
    Set_Cell_Axes();
    Fit_Units();
    New_Bitmap();
    Switch_On_Intensities();
    if (!m.Model_Reflections.Ref.empty()) Start_Intensity_Kind();
    Draw_Space_View();
}

void View_3D()
{
    // Choosing the view already shown does nothing, so its scale and lattice points are not built
    // afresh.
    if (kit::WMenuGetState(res::Cmd_View_3D, kit::Item_Checked) == 1) return;
    View_State& v = View();
    v.Mode_2D = false;
    v.Mode_3D = true;
    Check(res::Cmd_View_2D, false);
    Check(res::Cmd_View_3D, true);
    Show_Space_Tool_Bar();
    v.Mouse_Rotate_XY = true;
    Check(res::Cmd_Rotate_XY, true);
    Generate_Lattice_Points();
    Set_Cell_Axes();
    Fit_Units();
    New_Bitmap();
    Switch_On_Intensities();
    Draw_Space_View();
}

void Rebuild_Space_View()
{
    Visualiser_Model& m = Model();
    const Mat3_SP& orientation = Drawing().Plane_Orientation;
    // Electron-diffraction data take precedence over angle data, and without either the spots come
    // from the lattice. The first two are given the stored orientation, unlike in
    // Open_In_Space_View, which passes none. The mode flags are not set here, so the 3D mode must
    // already be on for the fit.
    if (m.ED_Loaded) Generate_ED_Spots(ED().ED_Planes, ED().N_ED_Planes, m.D_Min, &orientation);
    else if (m.Angles_Loaded) Angles_To_Spots(&orientation);
    else Generate_Lattice_Points();
    Fit_Units();
    New_Bitmap();
    Draw_Space_View();
}

void Locate_New_Centre()
{
    View_State& v = View();
    v.Mouse_Rotate_XY = true;
    v.Mouse_Rotate_Z = v.Mouse_Translate = v.Mouse_Zoom = false;
    Check(res::Cmd_Rotate_XY, true);
    for (int c : {res::Cmd_Rotate_Z, res::Cmd_Translate, res::Cmd_Zoom}) Check(c, false);
    // Clears the shift alone; scale and rotation stay as they are.
    Drawing().Shift_X = Drawing().Shift_Y = 0.0f;
    Draw_Space_View();
}

}  // namespace bremtok::latview
