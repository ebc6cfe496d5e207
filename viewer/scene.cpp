// The scene set-up and one frame of it.
#include "viewer/scene.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/vector3d.h"
#include "halvane/symmetry/set_spacegroup.h"
#include "halvane/symmetry/symmetry_state.h"
#include "viewer/atoms.h"
#include "viewer/bonds.h"
#include "viewer/magnetic.h"
#include "viewer/polyhedra.h"
#include "viewer/positions.h"
#include "viewer/primitives.h"

namespace bremtok::vistrom {

namespace gl = kit::gl;
namespace sym = halvane::symmetry;
using math3d::Vec3_SP;

// Keeps the box, cell, space group and view in one shared state and draws a frame from it. Setting
// the cell derives the matrix from fractional to Cartesian coordinates and compiles the outline
// and the axes at once. New box limits, a new cell or a new group raise flags that drawing code
// reads in the next frame; Render_Scene sets projection and light, turns the scene about its
// centre, draws, and then lowers them. Mouse drags become shifts of the viewport or unit
// quaternions. Code that compiles or draws needs a current GL context.
Scene_State& Scene() {
    static Scene_State s;
    return s;
}

namespace {

// Needs Box_Limits to be set. The extent is the longest box edge measured in cell lengths: the
// default box spans 1.3 cells, so a cell of 4, 5 and 10 gives 13. Without a cell the lengths count
// as 1.
void Update_Centre_And_Extent() {
    Scene_State& s = Scene();
    const auto& b = *s.Box_Limits;
    const Vec3_SP mid{(b[0] + b[1]) / 2, (b[2] + b[3]) / 2, (b[4] + b[5]) / 2};
    s.Scene_Centre = To_Cartesian(mid);
    const float la = s.Cell ? s.Cell->a : 1.0f, lb = s.Cell ? s.Cell->b : 1.0f, lc = s.Cell ? s.Cell->c : 1.0f;
    s.Scene_Extent = std::max({(b[1] - b[0]) * la, (b[3] - b[2]) * lb, (b[5] - b[4]) * lc});
}

void Ensure_Box() {
    if (!Scene().Box_Limits) Reset_Box();
}

void Build_Cell_List(Scene_Cell_Type& cell) {
    static constexpr float corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                            {1, 1, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 1}};
    // Each pair joins two corners that differ in one coordinate: 1 at (1, 0, 0) and 4 at (1, 1, 0)
    // make an edge along b.
    static constexpr int edges[12][2] = {{0, 1}, {0, 2}, {0, 3}, {1, 4}, {1, 5}, {2, 4},
                                         {2, 6}, {3, 5}, {3, 6}, {4, 7}, {5, 7}, {6, 7}};
    Vec3_SP p[8];
    for (int i = 0; i < 8; ++i)
        p[i] = math3d::Matrix_Times_Vector_SP(cell.Frac_To_Cart, {corners[i][0], corners[i][1], corners[i][2]});
    gl::New_List(cell.Cell_List.Id());
    gl::Begin(gl::Lines);
    for (const auto& e : edges)
        for (int end : e) gl::Vertex(p[end][0], p[end][1], p[end][2]);
    gl::End();
    gl::End_List();
}

// Red, green and blue for a, b and c; the letters' height as a part of the cell's longest edge.
constexpr float Axis_Colours[3][3] = {{0.85f, 0.0f, 0.0f}, {0.0f, 0.6f, 0.0f}, {0.0f, 0.0f, 0.9f}};
constexpr float Axis_Letter_Part = 0.08f;

void Build_Axes_List(const Scene_Cell_Type& cell, Scene_Axes_Type& axes) {
    static const char* const letters[3] = {"a", "b", "c"};
    const float size = Axis_Letter_Part * std::max({cell.a, cell.b, cell.c});
    // Must come before New_List below, since GL cannot start one display list while another is
    // being compiled.
    if (!Primitives().Axis_Arrow_List.Held()) Build_Axis_Arrow_List();
    gl::New_List(axes.Axes_List.Id());
    for (int i = 0; i < 3; ++i) {
        Vec3_SP e{};
        e[static_cast<std::size_t>(i)] = axes.Axes_Length;
        // The columns of Unit_Axes are the cell axes at length 1, so w is Axes_Length long
        // whatever the cell's edges are.
        const Vec3_SP w = math3d::Matrix_Times_Vector_SP(cell.Unit_Axes, e);
        const Vec3_SP rpt = Vector_To_Spherical(w);
        const float colour[4] = {Axis_Colours[i][0], Axis_Colours[i][1], Axis_Colours[i][2], 1.0f};
        gl::Push_Matrix();
        // The arrow lies along x: the turn about y lifts it by the elevation, then the turn about
        // z brings it to the azimuth, as GL applies the last call first. The sign is negative
        // because a positive turn about y lowers x. An axis along z has azimuth 0 and elevation
        // 90.
        gl::Rotate(rpt[1], 0, 0, 1);
        gl::Rotate(-rpt[2], 0, 1, 0);
        gl::Scale(rpt[0], 0.7f, 0.7f);
        // The arrow list runs from -0.5 to 0.5; this shift makes it 0 to 1 before scaling, so the
        // tail sits at the origin and the tip at w.
        gl::Translate(0.5f, 0, 0);
        gl::Material(gl::Front, gl::Diffuse, colour);
        gl::Call_List(Primitives().Axis_Arrow_List.Id());
        gl::Pop_Matrix();
        // The letter at the tip: upright as the axes' frame stands, unlit in its axis' colour
        // (a light background would wash out a lit white one), a fixed part of the cell's size,
        // which the picture fits, so that it reads alike for every cell.
        gl::Push_Matrix();
        gl::Translate(w[0], w[1], w[2]);
        gl::Disable(gl::Lighting);
        gl::Colour(colour[0], colour[1], colour[2]);
        gl::Scale(size, size, size);
        gl::Outline_Text(letters[i]);
        gl::Enable(gl::Lighting);
        gl::Pop_Matrix();
    }
    gl::End_List();
}

void Draw_Cell() {
    Scene_State& s = Scene();
    if (!s.Cell || s.Cell->Hide_Cell) return;
    Scene_Cell_Type& cell = *s.Cell;
    gl::Disable(gl::Lighting);
    gl::Line_Width(cell.Cell_Line_Width);
    gl::Colour(cell.Cell_Colour[0], cell.Cell_Colour[1], cell.Cell_Colour[2], cell.Cell_Colour[3]);
    if (cell.Multiple_Cells) {
        const auto& b = *s.Box_Limits;
        // The default limits -0.15 and 1.15 give only cell 0, and limits 0 and 2.5 give cells 0
        // and 1: a part cell at the upper end gets no outline.
        for (int i = Box_Cell(b[0]); i <= Box_Cell(b[1]) - 1; ++i)
            for (int j = Box_Cell(b[2]); j <= Box_Cell(b[3]) - 1; ++j)
                for (int k = Box_Cell(b[4]); k <= Box_Cell(b[5]) - 1; ++k) {
                    const Vec3_SP t = math3d::Matrix_Times_Vector_SP(
                        cell.Frac_To_Cart, {static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)});
                    gl::Push_Matrix();
                    gl::Translate(t[0], t[1], t[2]);
                    gl::Call_List(cell.Cell_List.Id());
                    gl::Pop_Matrix();
                }
    } else {
        gl::Call_List(cell.Cell_List.Id());
    }
    gl::Enable(gl::Lighting);
}

void Draw_Axes() {
    Scene_State& s = Scene();
    if (!s.Axes || !s.Cell || s.Axes->Hide_Axes) return;
    const Vec3_SP o = math3d::Matrix_Times_Vector_SP(s.Cell->Frac_To_Cart, s.Axes->Axes_Origin);
    gl::Push_Matrix();
    gl::Translate(o[0], o[1], o[2]);
    gl::Call_List(s.Axes->Axes_List.Id());
    gl::Pop_Matrix();
}

}  // namespace

// Cuts towards zero, not down: -0.15 gives 0, -1.2 gives -1 and 1.15 gives 1. Loops that must
// reach centres below the lower limit therefore start one cell earlier.
int Box_Cell(float limit) { return static_cast<int>(std::trunc(limit)); }

void Init_Scene() {
    gl::Read_Buffer(gl::Back);
    gl::Draw_Buffer(gl::Back);
    gl::Enable(gl::Lighting);
    gl::Enable(gl::Light0);
    Scene_State& s = Scene();
    s.Viewport_Origin = {0, 0};
    s.Zoom_Factor = 1.0f;
    Reset_View_Matrices();
    gl::Enable(gl::Depth_Test);
    gl::Smooth_Shading();
    gl::Enable(gl::Lighting);
    gl::Enable(gl::Light0);
    gl::Enable(gl::Line_Smooth);
    gl::Enable(gl::Blend);
    // The unit shapes are drawn under gl::Scale, which would also scale their normals and falsify
    // the lighting.
    gl::Enable(gl::Normalize);
    gl::Alpha_Blending();
    gl::Text_Font(gl::Sans_Serif_Family, 0.1f);
}

// The limits are stored as given, so each minimum has to be the smaller of its pair. Centre and
// extent follow at once; lists that depend on the box wait for the next frame.
void Set_Box_Limits(float xmin, float xmax, float ymin, float ymax, float zmin, float zmax) {
    Scene().Box_Limits = std::array<float, 6>{xmin, xmax, ymin, ymax, zmin, zmax};
    Scene().Box_Changed = true;
    Update_Centre_And_Extent();
}

void Reset_Box() {
    // The margin of 0.15 repeats what lies near a face on the far side too: 0.05 also shows at
    // 1.05.
    Scene().Box_Limits = std::array<float, 6>{-0.15f, 1.15f, -0.15f, 1.15f, -0.15f, 1.15f};
    Update_Centre_And_Extent();
}

void Set_Scene_Cell(const Vec3_SP& lengths, const Vec3_SP& angles) {
    Ensure_Box();
    // A refused length or angle returns before the cell is touched, so the former cell and its
    // lists stay in use.
    for (int i = 0; i < 3; ++i)
        if (lengths[i] <= 0.0f || angles[i] <= 0.0f) return;
    constexpr float rad = 0.017453292f;
    const float ca = std::cos(angles[0] * rad), cb = std::cos(angles[1] * rad), cg = std::cos(angles[2] * rad);
    const float sg = std::sin(angles[2] * rad);
    // This is the squared volume of a cell with unit edges: 1 for three right angles, 0.75 for 90,
    // 90 and 120. The negated tests below also refuse NaN.
    const float v2 = 1.0f - ca * ca - cb * cb - cg * cg + 2.0f * ca * cb * cg;
    // Angles of 180 or more, or three that close no parallelepiped, would give NaN positions.
    if (!(v2 > 0.0f) || !(sg > 0.0f)) return;
    Scene_State& s = Scene();
    // Cell and axes are created together and only once, so colours, line width and hide flags
    // outlive a change of cell.
    if (!s.Cell) {
        s.Cell.emplace();
        s.Axes.emplace();
    }
    Scene_Cell_Type& c = *s.Cell;
    c.a = lengths[0];
    c.b = lengths[1];
    c.c = lengths[2];
    c.alpha = angles[0];
    c.beta = angles[1];
    c.gamma = angles[2];
    c.volume = c.a * c.b * c.c * std::sqrt(v2);
    const float cz = c.volume / (c.a * c.b * sg);
    const float cy = (ca - cb * cg) / sg;
    // The columns are a, b and c, with a along x and b in the xy plane. For a = b = 4 and gamma =
    // 120, b becomes (-2, 3.464, 0). The lists built below read these matrices, so both must be
    // filled first.
    c.Frac_To_Cart = {{{c.a, c.b * cg, c.c * cb}, {0.0f, c.b * sg, c.c * cy}, {0.0f, 0.0f, cz}}};
    c.Unit_Axes = {{{1.0f, cg, cb}, {0.0f, sg, cy}, {0.0f, 0.0f, c.volume / (c.a * c.b * c.c * sg)}}};
    Build_Cell_List(c);
    Build_Axes_List(c, *s.Axes);
    s.Cell_Changed = true;
    Update_Centre_And_Extent();
}

Vec3_SP To_Cartesian(const Vec3_SP& p) {
    // Without a cell the coordinates pass through unchanged, as if already Cartesian.
    return Scene().Cell ? math3d::Matrix_Times_Vector_SP(Scene().Cell->Frac_To_Cart, p) : p;
}

std::vector<Vec3_SP> To_Cartesian_List(std::span<const Vec3_SP> p) {
    std::vector<Vec3_SP> out;
    out.reserve(p.size());
    for (const Vec3_SP& x : p) out.push_back(To_Cartesian(x));
    return out;
}

// Both limits of each axis count as inside. An unset box is given its default first, so the test
// can be made before any frame is drawn.
bool Is_Inside_Box(const Vec3_SP& p) {
    Ensure_Box();
    const auto& b = *Scene().Box_Limits;
    return b[0] <= p[0] && p[0] <= b[1] && b[2] <= p[1] && p[1] <= b[3] && b[4] <= p[2] && p[2] <= b[5];
}

bool Set_Viewer_SpaceGroup(std::string_view symbol, std::optional<std::span<const std::string>> generators,
                           std::optional<bool> fixed) {
    sym::Space_Group_Type g;
    // The error state is shared and read after the call, so an old error must not be taken for a
    // new one.
    sym::Clear_Symmetry_Error();
    if (generators)
        sym::Set_SpaceGroup(symbol, g, generators, static_cast<int>(generators->size()),
                            fixed ? std::string_view("FIX") : std::string_view("GEN"));
    else
        sym::Set_SpaceGroup(symbol, g);
    // The group was built in a local object, so a failure keeps the former group and raises no
    // flag.
    if (sym::Symmetry_Error) return false;
    Scene().Viewer_SpaceGroup = std::move(g);
    Scene().Group_Changed = true;
    return true;
}

void Set_Default_SpaceGroup() { Set_Viewer_SpaceGroup("P 1"); }

const sym::Space_Group_Type& Viewer_SpaceGroup() {
    // The first use without a group installs P 1 and so also raises Group_Changed.
    if (!Scene().Viewer_SpaceGroup) Set_Default_SpaceGroup();
    return *Scene().Viewer_SpaceGroup;
}

void Render_Scene() {
    Scene_State& s = Scene();
    Ensure_Box();
    const Rgba& bg = Settings().Background_Colour;
    gl::Clear_Colour(bg[0], bg[1], bg[2], bg[3]);
    gl::Material(gl::Front, gl::Specular, s.Material_Specular);
    gl::Shininess(gl::Front, static_cast<float>(s.Material_Shininess));
    const int side = std::max(s.Window_Width, s.Window_Height);
    // A square viewport keeps both directions at one scale. A window of 800 by 600 gets a side of
    // 800 starting at y = -100, which centres it vertically before any panning.
    gl::Viewport(s.Viewport_Origin[0], s.Viewport_Origin[1] + (std::min(s.Window_Width, s.Window_Height) - side) / 2,
                 side, side);
    const double h = s.Zoom_Factor * s.Scene_Extent;
    // The depth is ten times the half width, so that parts turned towards or away from the viewer
    // are not clipped.
    const double depth = static_cast<double>(10.0f * s.Zoom_Factor) * s.Scene_Extent;
    gl::Ortho(-h, h, -h, h, -depth, depth);  // leaves the modelview current and reset
    gl::Clear();
    gl::Light(gl::Light0, gl::Ambient, s.Light_Ambient);
    gl::Light(gl::Light0, gl::Diffuse, s.Light_Diffuse);
    // GL transforms a light's position by the matrix current at this call. Set before the
    // rotation, the light stays fixed to the viewer while the scene turns.
    gl::Light(gl::Light0, gl::Position, s.Light_Position);
    const Vec3_SP& c = s.Scene_Centre;
    // This shift and the opposite one after Push_Matrix cancel, so a point p ends at the rotation
    // applied to p - c: the scene turns about its centre, which stays in the middle of the view.
    gl::Translate(-c[0], -c[1], -c[2]);
    gl::Push_Matrix();
    gl::Translate(c[0], c[1], c[2]);
    float m[16];
    std::copy(s.Rotation_Matrix.begin(), s.Rotation_Matrix.end(), m);
    gl::Mult_Matrix(m);
    gl::Translate(-c[0], -c[1], -c[2]);
    if (!Settings().Molecule_Mode) {
        Draw_Cell();
        Draw_Axes();
    }
    Draw_Atoms();
    Draw_Bond_Rules();
    Draw_Moments();
    Draw_Polyhedra();
    gl::Pop_Matrix();
    gl::Flush();
    // Draw_Polyhedra tests these flags to decide on recompiling, so they may be cleared only after
    // the drawing calls.
    s.Box_Changed = s.Cell_Changed = s.Group_Changed = false;
}

void Pan_View(int x0, int y0, int x1, int y1) {
    Scene().Viewport_Origin[0] += x1 - x0;
    // Window y grows downwards and viewport y upwards: a drag from (10, 10) to (15, 30) adds 5 to
    // x and takes 20 from y.
    Scene().Viewport_Origin[1] += y0 - y1;
}

// Maps a window point onto a unit half-sphere facing the viewer. The middle gives (0, 0, 1); the
// corner (0, 0) gives X = -1 and Y = 1, outside the circle, and is drawn in to (-0.707, 0.707, 0).
// Both w and h must be positive, as they are divisors.
Vec3_SP Trackball_Point(int x, int y, int w, int h) {
    const float X = x < 0 ? -1.0f : x > w ? 1.0f : static_cast<float>(2 * x - w) / static_cast<float>(w);
    const float Y = y < 0 ? 1.0f : y > h ? -1.0f : static_cast<float>(h - 2 * y) / static_cast<float>(h);
    const float d = std::sqrt(X * X + Y * Y);
    if (d > 1.0f) return {X / d, Y / d, 0.0f};
    return {X, Y, std::sqrt(1.0f - d * d)};
}

std::array<float, 4> Trackball_Rotation(const Vec3_SP& p, const Vec3_SP& q) {
    const float t = math3d::Norm_SP(math3d::Difference_SP(p, q));
    const Vec3_SP n = math3d::Cross_Product_SP(p, q);
    const float len = math3d::Norm_SP(n);
    // Parallel or opposite points have no axis: no turn rather than NaN.
    if (t <= 1e-8f || len == 0.0f) return {1.0f, 0.0f, 0.0f, 0.0f};
    // The turn is 112.5 degrees per unit of distance between the points, and the last factor
    // halves it and converts to radians. From (0, 0, 1) to (1, 0, 0) the distance is 1.414, which
    // gives about 159 degrees about y.
    const float half = t * 112.5f * 0.008726646f;
    const float sn = std::sin(half);
    return {std::cos(half), n[0] / len * sn, n[1] / len * sn, n[2] / len * sn};
}

void Reset_View_Matrices() {
    // The identity reads the same in row and column order.
    Scene().Rotation_Matrix = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Scene().View_Matrix = Scene().Rotation_Matrix;
}

}  // namespace bremtok::vistrom
