// Quenmap's graphics window and its drawings.
#include "fourier/gui/graphics_window.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/command_states.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/section_overlays.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_dialogs.h"
#include "fourier/gui/view_state.h"
#include "halvane/base/fixed_text.h"
#include "halvane/fitting/maps/density_maps.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/menu_30001.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;

namespace {

constexpr int Palette_Scale_3D = 60;

// The entries the drawings name beyond the settings' own: atoms in, below and above the layer,
// the 3D scale, and the depth colours from near (83, light) to deep (95, dark).
void Set_View_Palette(Quenmap_Environment& env)
{
    env.Palette[16] = Pack_RGB(255, 0, 0);
    env.Palette[128] = Pack_RGB(0, 128, 255);
    env.Palette[192] = Pack_RGB(0, 200, 0);
    env.Palette[Palette_Scale_3D] = Pack_RGB(255, 255, 0);
    // Red and green fall by 15 a step and blue by 5: entry 83 is (255, 255, 255), 89 is (165, 165,
    // 225) and 95 is (75, 75, 195).
    for (int k = 0; k <= 12; ++k) env.Palette[static_cast<std::size_t>(83 + k)] = Pack_RGB(255 - 15 * k, 255 - 15 * k, 255 - 5 * k);
}

// Takes a palette entry, not a colour value; entries outside 0 to 255 use the nearest end.
void Colour(int entry)
{
    kit::IGrColourN(Kit_Colour(Environment().Palette[static_cast<std::size_t>(std::clamp(entry, 0, 255))]));
}

// Cleared in the background, palette entry 0.
void Clear_Target()
{
    // The area is opened to the whole target first, so that a plot area left by an earlier drawing
    // does not limit the clearing. Draw_Isosurface_View relies on this area, as it sets only units
    // of its own.
    kit::IGrArea(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrUnits(0.0f, 0.0f, 1.0f, 1.0f);
    kit::IGrClearColourN(Kit_Colour(Environment().Palette[Palette_Background]));
    kit::IGrAreaClear();
}

void Start_Drawing()
{
    View_State& v = View();
    // A handle of 0 means no bitmap: Enter_Graphics_Window normally makes it, and a drawing
    // without one makes its own. The bitmap must be selected before the clearing, which acts on
    // the current target.
    if (v.View_Bitmap == 0) v.View_Bitmap = kit::WBitmapCreate(kit::Window_Width(0), kit::Window_Height(0));
    kit::IGrSelect(kit::Target_Bitmap, v.View_Bitmap);
    Clear_Target();
}

void End_Drawing()
{
    kit::WGrTextFont("", 0.0f);
    // The window becomes the target again before the finished picture is put on it, so the user
    // does not see the drawing being built.
    kit::IGrSelect(kit::Target_Window, 0);
    kit::WBitmapPut(View().View_Bitmap, 0);
}

// Set while a message is served and read at its end by Serve_Graphics_Message, which clears it
// before each message.
bool Ends;

void Call(void (*routine)())
{
    // A routine that has not been attached is passed over, so a command without one does nothing.
    if (routine) routine();
}

void Call(void (*routine)(const kit::Message&), const kit::Message& m)
{
    if (routine) routine(m);
}

void Dispatch_Graphics_Command(int command)
{
    Graphics_Routines& g = Graphics();
    switch (command) {
    case res::Cmd_Contour_2D:
    case res::Cmd_Fill_Contour_2D:
    case res::Cmd_Contour_3D:
        // Three commands share one routine, told apart by the draw style 1, 2 or 3; style 4, the
        // isosurface, has a routine of its own.
        if (g.Set_Draw_Style) g.Set_Draw_Style(command == res::Cmd_Contour_2D ? 1 : command == res::Cmd_Fill_Contour_2D ? 2 : 3);
        return;
    case res::Cmd_Isosurface: return Call(g.Isosurface_On);
    case res::Cmd_View_Direction: return Call(g.Cycle_View_Dir);
    case res::Cmd_Layer_Up: return Call(g.Layer_Up);
    case res::Cmd_Layer_Down: return Call(g.Layer_Down);
    case res::Cmd_Adding_Layers: return Call(g.Adding_Layers_Dialog);
    case res::Cmd_Animate: return Call(g.Animate_Layers);
    case res::Cmd_Pointer: return Call(g.Toggle_Pointer);
    case res::Cmd_Atoms_Overlay: return Call(g.Toggle_Atoms);
    case res::Cmd_Print_View: return Call(g.Print_View);
    case res::Cmd_Metafile: return Call(g.Export_Metafile);
    case res::Cmd_PostScript: return Call(g.Export_PostScript);
    case res::Cmd_Ascii: return Call(g.Export_Ascii);
    case res::Cmd_Initialise_View: return Call(g.Initialise_View);
    case res::Cmd_Limits: return Call(g.Limits_Dialog);
    case res::Cmd_Plane: return Call(g.Plane_Dialog);
    case res::Cmd_Levels: return Call(g.Levels_Dialog);
    case res::Cmd_Legends: return Call(g.Toggle_Legends);
    case res::Cmd_Background: return Call(g.Choose_Background);
    case res::Cmd_Foreground: return Call(g.Choose_Foreground);
    // Only raises the flag; the window is taken down after the dispatch has returned.
    case res::Cmd_Leave_Graphics: Ends = true; return;
    default: return;
    }
}

// Contour lines of the levels at their heights in the 3D view, drawn as 3D lines.
// A level's line width from its style, at least 1.
int Level_Width(const Quenmap_Environment& env, int level)
{
    return std::max(1, env.Level_Style[static_cast<std::size_t>(level)].Line_Width);
}

void Draw_Contours_3D(const kit::View_3D& view, const kit::Value_Grid& grid, int nx, int ny, int n_levels)
{
    using halvane::arrays::Array;
    Array<float, 2> values(nx, ny);
    Array<float, 1> x(nx), y(ny);
    for (int i = 1; i <= nx; ++i) x(i) = grid.x[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= ny; ++j) {
        y(j) = grid.y[static_cast<std::size_t>(j - 1)];
        // The grid runs along x first and counts from 0, the arrays count from 1: with nx = 4,
        // values(2, 3) is z[2 * 4 + 1] = z[9].
        for (int i = 1; i <= nx; ++i) values(i, j) = grid.z[static_cast<std::size_t>((j - 1) * nx + i - 1)];
    }
    const Quenmap_Environment& env = Environment();
    const View_State& v = View();
    for (int l = 1; l <= n_levels; ++l) {
        Colour(env.Level_Style[static_cast<std::size_t>(l)].Colour);
        kit::IGrLineWidth(static_cast<float>(Level_Width(env, l)));
        // A row of cells gives at most four segments a cell.
        const int rows = std::max(1, halvane::maps::Max_Points / (8 * std::max(1, nx - 1)));
        // Four segments of two points give 8 points a cell, so with nx = 11 a row of cells needs
        // room for 80. The level is worked in strips of as many rows as Max_Points holds, and at
        // least one.
        halvane::maps::Point_List points(3, std::min(halvane::maps::Max_Points, 8 * std::max(1, nx - 1) * rows));
        const float level[1] = {v.Level_Value[static_cast<std::size_t>(l - 1)]};
        // Neighbouring strips share a line of grid points, so no row of cells is lost or drawn
        // twice: ny = 10 with 4 rows gives 1 to 5, 5 to 9 and 9 to 10.
        for (int j0 = 1; j0 < ny; j0 += rows) {
            int n = 0;
            halvane::maps::Calculate_Contour_Segments(values, 1, nx, j0, std::min(ny, j0 + rows), x, y, level, 1, n, points);
            // The points come in pairs, one segment each.
            for (int p = 1; p + 1 <= n; p += 2) {
                const float sx[2] = {points(1, p), points(1, p + 1)}, sy[2] = {points(2, p), points(2, p + 1)};
                // A contour lies flat at its own density, so both ends have the level as height.
                const float sz[2] = {level[0], level[0]};
                kit::IGrLine3D(view, sx, sy, sz);
            }
        }
    }
    // The pen's width outlasts this routine; without this the last level's width would carry into
    // later lines.
    kit::IGrLineWidth(1.0f);
}

// Indexed by map axis from 1; entry 0 only fills the place.
const char* const Titles[4] = {"", "x/a", "y/b", "z/c"};

}  // namespace

// Refresh_View has a routine from the start, so an Expose or Resize message can draw before
// anything else is attached.
Graphics_Routines::Graphics_Routines() : Refresh_View(Draw_View) {}

Graphics_Routines& Graphics()
{
    static Graphics_Routines routines;
    return routines;
}

void Enter_Graphics_Window()
{
    Quenmap_Environment& env = Environment();
    View_State& v = View();
    kit::WindowSelect(0);
    // Taken while the main window's states still stand; Leave_Graphics_Window puts them back, so
    // the two calls must stay paired.
    Save_Menu_State();
    kit::WMenuToolbarRemove(1);
    kit::WMenu(0);
    // The map's title of 80 characters; its trailing blanks do not show.
    kit::WindowTitle("Quenmap Program: " + std::string(halvane::text::Trimmed(std::string_view(Model().Title).substr(0, 80))));
    kit::WMenuToolbar(res::Tool_Bar_30102);
    kit::WMenuToolbar(res::Tool_Bar_30103, 2);
    kit::WMenuSetState(res::Cmd_Disabled, kit::Item_Enabled, 0);
    constexpr int style_items[] = {res::Cmd_Contour_2D, res::Cmd_Fill_Contour_2D, res::Cmd_Contour_3D, res::Cmd_Isosurface};
    // Sets all four marks, so the style kept from an earlier stay is the only one checked.
    for (int s = 1; s <= 4; ++s) kit::WMenuSetState(style_items[s - 1], kit::Item_Checked, s == v.Draw_Style ? 1 : 0);
    // Each entry starts again with white on black. Both palette entries must be filled before
    // Clear_Target, which clears in the background entry.
    env.Background_RGB = 0;
    env.Foreground_RGB = Pack_RGB(255, 255, 255);
    env.Palette[Palette_Background] = env.Background_RGB;
    env.Palette[Palette_Foreground] = env.Foreground_RGB;
    Set_View_Palette(env);
    kit::IGrSelect(kit::Target_Window, 0);
    Clear_Target();
    // A bitmap left over is released before its handle is overwritten, and the new one takes the
    // window's present size.
    if (v.View_Bitmap != 0) kit::WBitmapDestroy(v.View_Bitmap);
    v.View_Bitmap = kit::WBitmapCreate(kit::Window_Width(0), kit::Window_Height(0));
    // Under the other tags the first picture waits for an Expose or Resize message or for a
    // command that draws.
    if (env.OS_Tag == "UNIX") Draw_View();
}

bool Serve_Graphics_Message(int kind, const kit::Message& m)
{
    Ends = false;
    Graphics_Routines& g = Graphics();
    switch (kind) {
    case kit::Menu_Select: Dispatch_Graphics_Command(m.value1); break;
    case kit::Mouse_Button_Down: Call(g.Mouse_Button_Down, m); break;
    case kit::Mouse_Button_Up: Call(g.Mouse_Button_Up, m); break;
    case kit::Mouse_Move: Call(g.Mouse_Move_Handler, m); break;
    case kit::Expose:
    case kit::Resize: Call(g.Refresh_View); break;
    case kit::Close_Request:
        // The window's close box ends the program, as it does on the main window.
        if (m.win == 0) Ends = Main_State().End_Asked = true;
        else if (m.win > 0 && m.win == Main_State().Output_Window) {
            kit::WindowCloseChild(m.win);
            Main_State().Output_Window = -1;
        }
        break;
    default: break;
    }
    // The window is already taken down when false is returned, so the caller must not call
    // Leave_Graphics_Window again.
    if (Ends) Leave_Graphics_Window();
    return !Ends;
}

void Leave_Graphics_Window()
{
    View_State& v = View();
    // The list and its ready flag go together: a flag left true would present the released list as
    // filled.
    halvane::atoms::Deallocate_Atom_List(v.Cell_Atoms);
    v.Cell_Atoms_Ready = false;
    if (v.View_Bitmap != 0) kit::WBitmapDestroy(v.View_Bitmap);
    // Zero tells Start_Drawing and the next entry that there is no bitmap to reuse or destroy.
    v.View_Bitmap = 0;
    kit::WCursorShape(kit::Cursor_Arrow);
    kit::WindowSelect(0);
    kit::WMenuToolbarRemove(2);
    kit::WMenuToolbarRemove(1);
    kit::WMenu(res::Menu_Main);
    kit::WMenuToolbar(res::Tool_Bar_30101);
    // Must follow the main menu and its tool bar, since the states are set on items that have to
    // be there.
    Restore_Menu_State();
    kit::WindowTitle("Quenmap Program");
    // Blanks wipe the last read-out from the status bar.
    kit::WindowOutStatusBar(1, std::string(14, ' '));
    kit::IGrSelect(kit::Target_Window, 0);
    Clear_Target();
}

void Graphics_Window()
{
    Enter_Graphics_Window();
    for (;;) {
        int kind = 0;
        kit::Message m;
        kit::WMessage(kind, m);
        if (!Serve_Graphics_Message(kind, m)) return;
    }
}

void Set_Contour_Levels()
{
    const Map_Model& m = Model();
    View_State& v = View();
    // The map's stored range serves when none of the cases below finds values.
    float lo = m.Rho_Min, hi = m.Rho_Max;
    // Added layers can go beyond the range of the map, so the limits come from the sampled
    // section. Sample_Section must therefore have run first, as it does in Draw_Section. This case
    // goes before the user's own range.
    if (v.Add_Layers) {
        const float* s = v.Section_Values.data();
        const auto n = v.Section_Values.allocated() ? v.Section_Values.size() : 0;
        if (n > 0) {
            lo = *std::min_element(s, s + n);
            hi = *std::max_element(s, s + n);
        }
    } else if (v.Levels_User_Range) {
        // The pair matching the chosen unit is used as it stands; nothing is converted here.
        lo = v.Levels_In_Sigma ? v.Sigma_Level_Min : v.Level_Min;
        hi = v.Levels_In_Sigma ? v.Sigma_Level_Max : v.Level_Max;
    } else if (m.Rho.allocated() && m.Rho.size() > 0) {
        lo = *std::min_element(m.Rho.data(), m.Rho.data() + m.Rho.size());
        hi = *std::max_element(m.Rho.data(), m.Rho.data() + m.Rho.size());
    }
    v.Level_Low = lo, v.Level_High = hi;
    // Kept to at least 1 and within the style table. The levels then divide the range evenly
    // without its ends: 0 to 10 with 4 levels gives 2, 4, 6 and 8.
    v.N_Levels = std::clamp(v.N_Levels, 1, Levels);
    for (int i = 1; i <= v.N_Levels; ++i)
        v.Level_Value[static_cast<std::size_t>(i - 1)] = lo + (hi - lo) * static_cast<float>(i) / static_cast<float>(v.N_Levels + 1);
}

void Draw_Section()
{
    const Map_Model& m = Model();
    View_State& v = View();
    const Quenmap_Environment& env = Environment();
    Start_Drawing();
    const bool oblique = !v.Plane_Mode && v.Oblique_Axes[static_cast<std::size_t>(std::clamp(v.View_Axis, 1, 3) - 1)] != 0;
    // Must come before the Sec limits are read below.
    if (!v.Plane_Mode) Set_Section_Frame();
    const float width = static_cast<float>(std::max(1, kit::Window_Width(0)));
    const float height = static_cast<float>(std::max(1, kit::Window_Height(0)));
    // The plot's largest size in pixels; with legends it is narrower and its centre moves left
    // from 0.5 to 0.45.
    const float aw = (v.Legends_On ? 0.68f : 0.75f) * width, ah = 0.68f * height;
    const float cx = v.Legends_On ? 0.45f : 0.5f;
    float u1 = v.Sec_U_Min, u2 = v.Sec_U_Max, v1 = v.Sec_V_Min, v2 = v.Sec_V_Max;
    if (v.Plane_Mode) {
        u1 = v.Plane_U_Min, u2 = v.Plane_U_Max, v1 = v.Plane_V_Min, v2 = v.Plane_V_Max;
        // Corners as u, v pairs from the lower left by way of the upper left and upper right to
        // the lower right.
        v.Section_Corners = {u1, v1, u1, v2, u2, v2, u2, v1};
    } else if (oblique) {
        Set_Oblique_Box();
        u1 = v.Box_U_Min, u2 = v.Box_U_Max, v1 = v.Box_V_Min, v2 = v.Box_V_Max;
    }
    // Equal angstrom per pixel across and up.
    const float du = std::max(std::abs(u2 - u1), 1e-6f), dv = std::max(std::abs(v2 - v1), 1e-6f);
    // Fractional sections need the cell lengths to become distances; plane and oblique limits are
    // distances already and keep 1. Lengths of zero or less fall back to 1 for both axes.
    float lu = 1.0f, lv = 1.0f;
    if (!v.Plane_Mode && !oblique) {
        const int axis_u[4] = {0, 0, 1, 2}, axis_v[4] = {0, 1, 2, 0};
        const int va = std::clamp(v.View_Axis, 1, 3);
        lu = m.Cell.Cell_Lengths[axis_u[va]], lv = m.Cell.Cell_Lengths[axis_v[va]];
        if (lu <= 0.0f || lv <= 0.0f) lu = lv = 1.0f;
    }
    // The tighter direction sets the scale. In a window of 1000 by 800 without legends, a full
    // section of 10 by 5 angstrom gets min(750 / 10, 544 / 5) = 75 pixels an angstrom, so hx =
    // 0.375 and hy = 0.234.
    const float s = std::min(aw / (lu * du), ah / (lv * dv));
    const float hx = du * lu * s / (2.0f * width), hy = dv * lv * s / (2.0f * height);
    v.Plot_Area = {cx - hx, 0.5f - hy, cx + hx, 0.5f + hy};
    // Sampling comes before the levels, which may take their range from it, and before
    // Section_Size is read.
    Sample_Section();
    Set_Contour_Levels();

    const int nu = v.Section_Size[0], nv = v.Section_Size[1];
    std::vector<float> gx(static_cast<std::size_t>(std::max(0, nu))), gy(static_cast<std::size_t>(std::max(0, nv)));
    // The grid points include both limits; the divisor of at least 1 puts a single point at the
    // lower limit.
    for (int i = 0; i < nu; ++i) gx[static_cast<std::size_t>(i)] = u1 + (u2 - u1) * static_cast<float>(i) / static_cast<float>(std::max(1, nu - 1));
    for (int j = 0; j < nv; ++j) gy[static_cast<std::size_t>(j)] = v1 + (v2 - v1) * static_cast<float>(j) / static_cast<float>(std::max(1, nv - 1));
    const std::span<const float> values(v.Section_Values.allocated() ? v.Section_Values.data() : nullptr,
                                        v.Section_Values.allocated() ? static_cast<std::size_t>(v.Section_Values.size()) : 0);
    const std::span<const float> levels(v.Level_Value.data(), static_cast<std::size_t>(v.N_Levels));
    std::vector<int> colours, types;
    // Styles count from 1 and the level values from 0, so style i belongs to levels[i - 1], as do
    // the entries pushed here.
    for (int i = 1; i <= v.N_Levels; ++i) {
        const Level_Style_Type& style = env.Level_Style[static_cast<std::size_t>(i)];
        colours.push_back(Kit_Colour(env.Palette[static_cast<std::size_t>(std::clamp(style.Colour, 0, 255))]));
        types.push_back(Kit_Line_Type(style.Line_Type));
    }
    kit::IGrArea(v.Plot_Area[0], v.Plot_Area[1], v.Plot_Area[2], v.Plot_Area[3]);
    const int va = std::clamp(v.View_Axis, 1, 3);
    // Viewing axis 1 shows x/a across and y/b up, axis 2 y/b and z/c, axis 3 z/c and x/a.
    const int across[4] = {0, 1, 2, 3}, up[4] = {0, 2, 3, 1};
    if (v.Draw_Style == 1 || v.Draw_Style == 2) {
        kit::IGrUnits(u1, v1, u2, v2);
        const kit::Value_Grid grid{gx, gy, values};
        if (v.Draw_Style == 1) {
            // Each level in its own width: one level at a time, the pen's width set before it.
            for (std::size_t i = 0; i < levels.size(); ++i) {
                kit::IGrLineWidth(static_cast<float>(Level_Width(env, static_cast<int>(i) + 1)));
                kit::IGrContourLines(grid, levels.subspan(i, 1), std::span<const int>(colours).subspan(i, 1),
                                     std::span<const int>(types).subspan(i, 1));
            }
            kit::IGrLineWidth(1.0f);
        } else {
            kit::IGrContourFill(grid, levels, colours, 10);
        }
        if (v.Show_Atoms) Draw_Section_Atoms();
        // After the contours and atoms, which it has to cover outside the skewed section, and
        // before the frame, which must stay visible.
        if (oblique) Mask_Oblique_Section(v.Section_Corners, v.Mask_Orientation);
        Colour(Palette_Foreground);
        if (v.Plane_Mode || oblique) {
            Draw_Section_Frame(v.Section_Corners);
            if (oblique) kit::IGrAxes(0, 0, Titles[across[va]], Titles[up[va]], "");
        } else {
            kit::IGrAxes(5, 5, Titles[across[va]], Titles[up[va]], "");
        }
    } else if (v.Draw_Style == 3) {
        // The values transposed: v first, then u.
        std::vector<float> transposed(values.size());
        // With nu = 3 and nv = 2 the value at i = 2, j = 0 moves from index 2 to index 4.
        for (int j = 0; j < nv; ++j)
            for (int i = 0; i < nu; ++i)
                transposed[static_cast<std::size_t>(i * nv + j)] = values[static_cast<std::size_t>(j * nu + i)];
        kit::View_3D view;
        // The 3D box has v along x and u along y, so the limits, the titles and the grid's sizes
        // are all exchanged in step with the transposed values.
        view.x1 = v1, view.x2 = v2, view.y1 = u1, view.y2 = u2;
        view.z1 = v.Level_Low, view.z2 = v.Level_High;
        view.rotation = v.View_Angle_1;
        view.elevation = v.View_Angle_2;
        Colour(Palette_Foreground);
        const int walls[3] = {-1, -1, -1};
        if (v.Plane_Mode) kit::IGrBox3D(view, walls, "", "", "");
        else kit::IGrBox3D(view, walls, Titles[up[va]], Titles[across[va]], "Density");
        const kit::Value_Grid grid{gy, gx, transposed};
        Draw_Contours_3D(view, grid, nv, nu, v.N_Levels);
        Colour(Palette_Scale_3D);
    }
    if (v.Legends_On) Make_Legend_Labels();
    End_Drawing();
    Show_Section_Status();
}

void Draw_Isosurface_View()
{
    View_State& v = View();
    Start_Drawing();
    kit::IGrUnits(v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max);
    // Drawn first, so the surface polygons lie over the bonds.
    Draw_Cluster_Bonds();
    const int count = std::clamp(v.Iso_Count, 0, static_cast<int>(v.Iso_Points.size()));
    float lo = 0.0f, hi = 0.0f;
    // The depth range is found over all points in use before the first polygon, so one colour
    // scale serves the whole picture.
    for (int i = 0; i < count; ++i) {
        const float z = v.Iso_Points[static_cast<std::size_t>(i)][2];
        lo = i == 0 ? z : std::min(lo, z);
        hi = i == 0 ? z : std::max(hi, z);
    }
    // Polygons of each group and whether a line to the next point ends it.
    struct Group {
        int sizes[3];
        int polygons;
        bool line;
    };
    // Indexed by the code of a group, with entry 0 as a filler. Code 4, for example, is two
    // triangles and a quadrilateral, 3 + 3 + 4 = 10 points; code 6 is two triangles and a line, 3
    // + 3 + 1 = 7 points.
    constexpr Group groups[7] = {{{0}, 0, false},         {{3}, 1, false},       {{4}, 1, false},     {{3, 4}, 2, false},
                                 {{3, 3, 4}, 3, false},   {{3}, 1, true},        {{3, 3}, 2, true}};
    const auto& p = v.Iso_Points;
    for (int i = 0; i < count;) {
        // The fourth value of a group's first point is its code, held as a float and rounded; the
        // other points' fourth values are not read while groups are whole.
        const int code = static_cast<int>(std::lround(p[static_cast<std::size_t>(i)][3]));
        if (code < 1 || code > 6) {
            // A point without a known code is stepped over singly, and the search for a group goes
            // on at the next.
            ++i;
            continue;
        }
        const Group& g = groups[code];
        int taken = g.line ? 1 : 0;
        for (int k = 0; k < g.polygons; ++k) taken += g.sizes[k];
        // A group cut by the end of the points in use is not drawn.
        if (i + taken > count) break;
        // One colour for the whole group, from the depth of its first point.
        Colour(Depth_Colour(p[static_cast<std::size_t>(i)][2], lo, hi));
        int at = i;
        for (int k = 0; k < g.polygons; ++k) {
            const auto& a = p[static_cast<std::size_t>(at)];
            const auto& b = p[static_cast<std::size_t>(at + 1)];
            const auto& c = p[static_cast<std::size_t>(at + 2)];
            if (g.sizes[k] == 3) {
                kit::IGrTriangle(a[0], a[1], b[0], b[1], c[0], c[1]);
            } else {
                const auto& d = p[static_cast<std::size_t>(at + 3)];
                const float x[] = {a[0], b[0], c[0], d[0]}, y[] = {a[1], b[1], c[1], d[1]};
                kit::IGrPolygon(x, y);
            }
            // Brings the pen back to the polygon's first corner. A line that ends the group thus
            // starts at the first corner of its last polygon: for code 6 it runs from point i + 3
            // to point i + 6.
            kit::IGrMoveTo(a[0], a[1]);
            at += g.sizes[k];
        }
        if (g.line) kit::IGrLineTo(p[static_cast<std::size_t>(at)][0], p[static_cast<std::size_t>(at)][1]);
        i += taken;
    }
    Colour(Palette_Foreground);
    End_Drawing();
}

void Draw_View()
{
    // A style other than 4 is drawn as a section, where Draw_Section tells 1, 2 and 3 apart.
    if (View().Draw_Style == 4) Draw_Isosurface_View();
    else Draw_Section();
}

}  // namespace bremtok::quenmap
