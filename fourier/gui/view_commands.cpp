// The graphics window's view commands and the sizing of its hard copies.
#include "fourier/gui/view_commands.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "fourier/gui/atom_cluster.h"
#include "fourier/gui/graphics_exports.h"
#include "fourier/gui/graphics_mouse.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/map_model.h"
#include "fourier/gui/quenmap_state.h"
#include "fourier/gui/settings.h"
#include "fourier/gui/view_state.h"
#include "fourier/gui/work_map.h"
#include "halvane/base/tolerance.h"
#include "halvane/fitting/maps/density_maps.h"
#include "kit/kit.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace bremtok::quenmap {

namespace res = resources::quenmap;

namespace {

// Carries out the view commands by changing the shared View_State, setting the menu items and
// mouse events to match, and redrawing. Sections go through Draw_Section, while style 4 has its
// own path: a mesh of points is made, centred and boxed, then drawn by Draw_Isosurface_View. Hard
// copies repeat the current drawing on another device at a size fitted to it.
// Install_View_Commands puts the handlers into the Graphics and Cluster tables and has to run
// before those commands can be reached through them. The array is in style order, style 1 first.
constexpr int Style_Items[] = {res::Cmd_Contour_2D, res::Cmd_Fill_Contour_2D, res::Cmd_Contour_3D, res::Cmd_Isosurface};

constexpr int Hardcopy_Dark_Option = 6;

void Item(int command, int what, bool on) { kit::WMenuSetState(command, what, on ? 1 : 0); }

// Checks the item of the given style and unchecks the other three, so the four act as one choice.
void Check_Style(int style)
{
    for (int s = 1; s <= 4; ++s) Item(Style_Items[s - 1], kit::Item_Checked, s == style);
}

// The layer along the viewing axis: z for axis 1, x for 2, y for 3.
int View_Layer_Axis()
{
    // Indexes Layer and Grid as 0 for x, 1 for y, 2 for z. Entry 0 repeats that of axis 1, and the
    // clamp keeps any other value inside the table.
    const int axis[4] = {2, 2, 0, 1};
    return axis[std::clamp(View().View_Axis, 0, 3)];
}

// Called by the commands that step or turn the view, so that a sum over several layers does not
// carry over into a view of one layer.
void Single_Range()
{
    View().Add_Layers = false;
    View().N_Ranges = 1;
}

// packed refers to a colour in the environment, and entry is its place in the palette; both are
// changed together so that drawing and settings agree. The dialog works on a copy, so a cancel
// changes neither.
void Choose_Colour(int& packed, int entry)
{
    Quenmap_Environment& env = Environment();
    int rgb = Kit_Colour(packed);
    kit::WSelectColour(rgb);
    if (kit::Exit_State() == kit::Common_OK) {
        // The kit's colour has red in the highest byte, the packed one in the lowest: 0xFF8000
        // becomes 255, 128, 0 and is stored as 33023.
        packed = Pack_RGB((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff);
        env.Palette[static_cast<std::size_t>(entry)] = packed;
        Main_State().Settings_Changed = true;
        Draw_Section();
    } else if (Main_State().Settings_Changed) {
        Draw_Section();
    }
}

}  // namespace

// The table starts out empty and is filled by Install_View_Commands, which is why callers here
// test an entry before calling it.
Cluster_Routines& Cluster()
{
    static Cluster_Routines routines;
    return routines;
}

void Enable_Mouse_Events(bool on)
{
    for (int kind : {kit::Mouse_Button_Down, kit::Mouse_Button_Up, kit::Mouse_Move}) kit::WMessageEnable(kind, on);
}

void Set_Items(std::span<const int> items, int what, bool on)
{
    for (int command : items) Item(command, what, on);
}

// Undoes what the old style had set up, then sets up the new one, and so must look at Draw_Style
// before replacing it. Choosing the current style again does nothing, not even a redraw. It makes
// no mesh; Isosurface_On does that on the way into style 4.
void Set_Draw_Style(int style)
{
    View_State& v = View();
    if (v.Draw_Style == style) return;
    if (v.Draw_Style == 4) {
        Reset_Graphics_Area();
        if (style == 1 || style == 2) Enable_Mouse_Events(false);
        Set_Items(Isosurface_Restored_Items, kit::Item_Enabled, true);
        v.Iso_Box_Fixed = false;
    }
    if (v.Draw_Style == 3 && (style == 1 || style == 2)) Enable_Mouse_Events(false);
    v.Draw_Style = style;
    Check_Style(style);
    // Styles 1 and 2 get mouse events only through the pointer, so its item is offered there.
    // Styles 3 and 4 have the events on all the time, and the pointer's item is disabled.
    if (style == 1 || style == 2) {
        Item(res::Cmd_Pointer, kit::Item_Enabled, true);
    } else {
        Enable_Mouse_Events(true);
        Item(res::Cmd_Pointer, kit::Item_Enabled, false);
    }
    Draw_Section();
}

void Isosurface_On()
{
    View_State& v = View();
    if (v.Draw_Style == 4) return;
    v.Draw_Style = 4;
    Check_Style(4);
    Set_Items(Isosurface_Locked_Items, kit::Item_Enabled, false);
    kit::WindowOutStatusBar(1, " ");
    // The cluster comes before the mesh, because Prepare_Isosurface_Mesh keeps Cluster_Centre when
    // a cluster is loaded and works out its own when none is.
    if (Cluster().Read_Cluster_File) Cluster().Read_Cluster_File();
    Prepare_Isosurface_Mesh();
    // The identity: each entry into the style starts with the scene unturned.
    v.Scene_Axis = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    Enable_Mouse_Events(true);
    Draw_Isosurface_View();
}

// Makes the surface points at one level, turns them to Cartesian, moves them about the centre and,
// unless the box is held, fits the view box. With box given, the mesh is limited to it. The caller
// draws.
void Prepare_Isosurface_Mesh(const std::array<float, 6>* box)
{
    namespace maps = halvane::maps;
    const Map_Model& m = Model();
    View_State& v = View();
    // Emptied first, so a failed allocation leaves no points from the last mesh.
    v.Iso_Count = 0;
    v.Iso_Points.clear();
    // The level is given in sigmas above the average: 2 sigmas of 0.5 over an average of 0.1 give
    // 1.1.
    const float level[1] = {v.Iso_Sigma * m.Rho_Sigma + m.Rho_Average};
    int count[1] = {0};
    maps::Point_List points;
    if (points.allocate(4, maps::Max_Points)) {
        maps::Clear_Map_Error();
        maps::Calculate_Isosurface_Mesh(m.Rho, m.Grid, 1, level, "TT", count, points,
                                        box ? std::optional<std::array<float, 6>>(*box) : std::nullopt);
        // An overflow keeps the points made; the drawing leaves out a group it cut.
        maps::Clear_Map_Error();
    }
    // Keeps the count within the points allocated, since the loop below reads that many columns.
    const int n = std::clamp(count[0], 0, maps::Max_Points);
    v.Iso_Points.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) {
        const Point3 c = Map_Frac_To_Cart({points(1, i), points(2, i), points(3, i)});
        v.Iso_Points[static_cast<std::size_t>(i - 1)] = {c[0], c[1], c[2], points(4, i)};
    }
    v.Iso_Count = n;
    if (!v.Cluster_Loaded) {
        // Summed in double, as adding many floats into a float would lose digits.
        std::array<double, 3> sum{};
        for (const auto& p : v.Iso_Points)
            for (int k = 0; k < 3; ++k) sum[static_cast<std::size_t>(k)] += p[static_cast<std::size_t>(k)];
        for (int k = 0; k < 3; ++k)
            v.Cluster_Centre[static_cast<std::size_t>(k)] = n > 0 ? static_cast<float>(sum[static_cast<std::size_t>(k)] / n) : 0.0f;
    }
    // The centre becomes the origin, so the box below is measured from it.
    for (auto& p : v.Iso_Points)
        for (int k = 0; k < 3; ++k) p[static_cast<std::size_t>(k)] -= v.Cluster_Centre[static_cast<std::size_t>(k)];
    // A fixed box or a loaded cluster keeps the present box.
    if (v.Iso_Box_Fixed || v.Cluster_Loaded) return;
    if (n == 0) {
        v.Box_U_Min = v.Box_V_Min = -0.5f;
        v.Box_U_Max = v.Box_V_Max = 0.5f;
        return;
    }
    // Starting at the opposite extremes makes the first point replace all four limits.
    float x1 = std::numeric_limits<float>::max(), x2 = -x1, y1 = x1, y2 = -x1;
    for (const auto& p : v.Iso_Points) {
        x1 = std::min(x1, p[0]), x2 = std::max(x2, p[0]);
        y1 = std::min(y1, p[1]), y2 = std::max(y2, p[1]);
    }
    // A margin of a fifth of the width on each side: points from -2 to 3 give a box from -3 to 4.
    v.Box_U_Min = x1 - 0.2f * (x2 - x1), v.Box_U_Max = x2 + 0.2f * (x2 - x1);
    v.Box_V_Min = y1 - 0.2f * (y2 - y1), v.Box_V_Max = y2 + 0.2f * (y2 - y1);
}

void Cycle_View_Dir()
{
    View_State& v = View();
    Single_Range();
    v.Plane_Mode = false;
    v.Sum_All = true;
    v.Sum_Positive = v.Sum_Negative = false;
    // Runs 1, 2, 3 and back to 1; the remainder 0 that follows 3 is raised to 1 on the next line.
    v.View_Axis = (v.View_Axis + 1) % 4;
    if (v.View_Axis == 0) v.View_Axis = 1;
    Draw_Section();
}

void Layer_Up()
{
    View_State& v = View();
    Single_Range();
    if (v.Plane_Mode) {
        v.Plane_Depth += 0.1f;
    } else {
        const int a = View_Layer_Axis();
        int& layer = v.Layer[static_cast<std::size_t>(a)];
        // Layers run from 1 to the grid's count plus 1, so a grid of 40 stops at 41. In plane mode
        // the depth moves by 0.1 with no limit.
        layer = std::min(layer + 1, Model().Grid[static_cast<std::size_t>(a)] + 1);
    }
    Draw_Section();
}

void Layer_Down()
{
    View_State& v = View();
    Single_Range();
    if (v.Plane_Mode) {
        v.Plane_Depth -= 0.1f;
    } else {
        int& layer = v.Layer[static_cast<std::size_t>(View_Layer_Axis())];
        // Stops at 1, the lowest layer.
        layer = std::max(layer - 1, 1);
    }
    Draw_Section();
}

void Animate_Layers()
{
    View_State& v = View();
    Single_Range();
    v.Legends_On = false;
    if (v.Plane_Mode) {
        const float start = v.Plane_Depth;
        for (int i = -10; i <= 10; ++i) {
            // Worked out from the start each time, so rounding does not build up. The 21 frames
            // run from 1.0 below the start to 1.0 above it.
            v.Plane_Depth = start + 0.1f * static_cast<float>(i);
            Draw_Section();
            kit::Serve_Repaints();
        }
        v.Plane_Depth = start;
        return;
    }
    const int a = View_Layer_Axis();
    for (int layer = 1; layer <= Model().Grid[static_cast<std::size_t>(a)] + 1; ++layer) {
        v.Layer[static_cast<std::size_t>(a)] = layer;
        Draw_Section();
        // The loop does not return to the message loop until it ends, so repaints are served
        // between frames.
        kit::Serve_Repaints();
    }
}

void Toggle_Legends()
{
    View_State& v = View();
    v.Legends_On = !v.Legends_On;
    Item(res::Cmd_Legends, kit::Item_Checked, v.Legends_On);
    Draw_Section();
}

void Toggle_Pointer()
{
    View_State& v = View();
    const bool on = !v.Pointer_On;
    // The 3D contour is offered only while both pointer and atoms are off. Each of the two toggles
    // checks the other before touching the item, or switching one off would enable it while the
    // other is still on.
    if (!v.Show_Atoms) Item(res::Cmd_Contour_3D, kit::Item_Enabled, !on);
    Item(res::Cmd_Pointer, kit::Item_Checked, on);
    Enable_Mouse_Events(on);
    kit::WCursorShape(on ? kit::Cursor_Cross : kit::Cursor_Arrow);
    v.Pointer_On = on;
}

void Toggle_Atoms()
{
    View_State& v = View();
    const bool on = !v.Show_Atoms;
    if (!v.Pointer_On) Item(res::Cmd_Contour_3D, kit::Item_Enabled, !on);
    if (on) {
        kit::WMessageBox(kit::Box_Yes_No, kit::Icon_Question, 2, "Do you want plot also Peaks? ", "Showing Peaks");
        // Read straight after the box, before another kit call can change the exit state.
        v.Show_Peaks = kit::Exit_State() == kit::Common_Yes;
    }
    Item(res::Cmd_Atoms_Overlay, kit::Item_Checked, on);
    v.Show_Atoms = on;
    Draw_Section();
}

void Choose_Background() { Choose_Colour(Environment().Background_RGB, Palette_Background); }

void Choose_Foreground() { Choose_Colour(Environment().Foreground_RGB, Palette_Foreground); }

// Returns the view to its first state. Style 4 keeps its style and only rebuilds and redraws its
// mesh; the other styles also get their menu items, angles and full-cell limits back.
void Initialise_View()
{
    Map_Model& m = Model();
    View_State& v = View();
    v.Add_Layers = v.Show_Atoms = v.Legends_On = v.Plane_Mode = v.Levels_User_Range = false;
    v.N_Ranges = 1;
    v.Layer = {1, 1, 1};
    v.Sum_All = true;
    v.Sum_Positive = v.Sum_Negative = false;
    if (v.Draw_Style == 4) {
        // Released before the mesh is made, otherwise the old box would be kept. The cluster is
        // placed first for the sake of its centre.
        v.Iso_Box_Fixed = false;
        if (v.Cluster_Loaded && Cluster().Place_Cluster) Cluster().Place_Cluster();
        Prepare_Isosurface_Mesh();
        Draw_Isosurface_View();
        return;
    }
    Set_Items(Initialise_Enabled_Items, kit::Item_Enabled, true);
    Item(res::Cmd_Atoms_Overlay, kit::Item_Checked, false);
    Item(res::Cmd_Legends, kit::Item_Checked, false);
    // Style 3 needs the mouse events, so they stay on there.
    if (v.Draw_Style != 3) Enable_Mouse_Events(false);
    v.View_Angle_1 = -90.0f;
    v.View_Angle_2 = 22.5f;
    Reset_Graphics_Area();
    const std::array<std::array<float, 2>*, 3> limits{&m.X_Lim, &m.Y_Lim, &m.Z_Lim};
    bool partial = false;
    // One axis off 0 to 1 by more than 0.0001 is enough to reset all three. Limits of 0 to 0.5 on
    // x alone do so.
    for (const auto* l : limits) partial = partial || std::abs((*l)[0]) > 1e-4f || std::abs((*l)[1] - 1.0f) > 1e-4f;
    if (partial) {
        for (int a = 0; a < 3; ++a) {
            *limits[static_cast<std::size_t>(a)] = {0.0f, 1.0f};
            // A grid of 50 gives a step of 0.02; the lower bound of 1 prevents a division by zero.
            const float step = 1.0f / static_cast<float>(std::max(1, m.Grid[static_cast<std::size_t>(a)]));
            m.Step[static_cast<std::size_t>(a)] = step <= 1e-4f ? 1.0f : step;
        }
        // Follows the new limits and steps, and is skipped when the limits were already those of
        // the whole cell.
        Build_Work_Map();
    }
    Draw_Section();
}

void Refresh_View()
{
    View_State& v = View();
    if (v.View_Bitmap != 0) kit::WBitmapDestroy(v.View_Bitmap);
    kit::IGrSelect(kit::Target_Window, 0);
    Reset_Graphics_Area();
    // Made anew at the window's present size after the old one is destroyed. The lower bound of 1
    // covers a window with no width or height.
    v.View_Bitmap = kit::WBitmapCreate(std::max(1, kit::Window_Width(0)), std::max(1, kit::Window_Height(0)));
    Draw_View();
}

Hardcopy_Size Hardcopy_Extent(int device, int window_width, int window_height)
{
    // The printer's printable extent, or a file device's picture, as the kit reports it.
    kit::IGrHardcopySelect(device);
    int page_width = 0, page_height = 0;
    kit::Hardcopy_Extent(page_width, page_height);
    const double w = std::max(1, window_width), h = std::max(1, window_height);
    const double m = std::min(page_width, page_height);
    // One scale for both directions keeps the window's proportions. The printer uses the shorter
    // page side for both: 800 by 600 on a page of 2000 by 3000 gives 2000 by 1500. A file picture
    // of 1600 by 900 gives 1200 by 900.
    const double s = device == kit::Hardcopy_Printer ? std::min(m / w, m / h) : std::min(page_width / w, page_height / h);
    return {static_cast<int>(std::lround(w * s)), static_cast<int>(std::lround(h * s))};
}

bool Dark_Background(int rgb) { return rgb >= 0 && rgb <= 0x3D3D3C; }

bool Copy_View(int device, const std::string& file)
{
    const Hardcopy_Size size = Hardcopy_Extent(device, kit::Window_Width(0), kit::Window_Height(0));
    // Cleared so that the error looked at after the copy comes from this copy and not from an
    // earlier call.
    kit::Clear_Error();
    kit::IGrHardcopySelect(device);
    if (device == kit::Hardcopy_Metafile) kit::IGrHardcopyOptions(kit::Hardcopy_Metafile_Kind, kit::Metafile_Enhanced);
    kit::IGrHardcopyOptions(Hardcopy_Dark_Option, Dark_Background(Environment().Background_RGB) ? 2 : 0);
    kit::IGrSelect(kit::Target_Window, 0);
    kit::IGrHardcopy(file, size.width, size.height);
    // The drawing has to fall between IGrHardcopy and IGrHardcopyEnd to reach the device.
    Draw_View();
    kit::IGrHardcopyEnd();
    // Taken after the end of the copy, so errors in finishing it count too, and before the error
    // is cleared.
    const bool written = kit::Info_Error() == kit::Err_None;
    kit::Clear_Error();
    return written;
}

// Fills the tables through which the commands are called, so that their callers need not name
// these functions. Running it again just stores the same entries.
void Install_View_Commands()
{
    Graphics_Routines& g = Graphics();
    g.Set_Draw_Style = Set_Draw_Style;
    g.Isosurface_On = Isosurface_On;
    g.Cycle_View_Dir = Cycle_View_Dir;
    g.Layer_Up = Layer_Up;
    g.Layer_Down = Layer_Down;
    g.Animate_Layers = Animate_Layers;
    g.Toggle_Legends = Toggle_Legends;
    g.Toggle_Pointer = Toggle_Pointer;
    g.Toggle_Atoms = Toggle_Atoms;
    g.Choose_Background = Choose_Background;
    g.Choose_Foreground = Choose_Foreground;
    g.Initialise_View = Initialise_View;
    g.Refresh_View = Refresh_View;
    g.Print_View = Print_View;
    g.Export_Metafile = Export_Metafile;
    g.Export_PostScript = Export_PostScript;
    g.Export_Ascii = Export_Ascii;
    g.Mouse_Button_Down = Mouse_Button_Down;
    g.Mouse_Button_Up = Mouse_Button_Up;
    g.Mouse_Move_Handler = Mouse_Move_Handler;
    Cluster_Routines& c = Cluster();
    c.Read_Cluster_File = Read_Cluster_File;
    c.Place_Cluster = Place_Cluster;
    c.Transform_Cluster = Transform_Cluster;
}

}  // namespace bremtok::quenmap
