// The graphics window's view commands on the headless kit, reached through the window's own
// dispatch: styles and the isosurface view with their item states, layers, animation, the
// viewing axis, the toggles, the colours, Initialise and the hard-copy sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/section_overlays.h"
#include "fourier/gui/view_commands.h"
#include "kit/model.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

void Start(int nx = 8, int ny = 8, int nz = 6)
{
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 7.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, nx, ny, nz);
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
}

void Command(int command)
{
    kit::Message m;
    m.value1 = command;
    ASSERT_TRUE(q::Serve_Graphics_Message(kit::Menu_Select, m));
}

bool Enabled(int command) { return kit::WMenuGetState(command, kit::Item_Enabled) != 0; }
bool Checked(int command) { return kit::WMenuGetState(command, kit::Item_Checked) != 0; }
bool Mouse_Events() { return kit::model::S().enabled[kit::Mouse_Button_Up] && kit::model::S().enabled[kit::Mouse_Move]; }

TEST(Quenmap_View_Commands, StylesSwitchChecksItemsAndMouseEvents)
{
    Session s("quenmap_view_styles");
    Start();
    const int items[] = {res::Cmd_Contour_2D, res::Cmd_Fill_Contour_2D, res::Cmd_Contour_3D, res::Cmd_Isosurface};
    struct Case {
        int command, style;
        bool mouse, pointer_item;
    };
    // From Contour 2D through every style and back; the isosurface locks its items.
    const Case cases[] = {{res::Cmd_Fill_Contour_2D, 2, false, true}, {res::Cmd_Contour_3D, 3, true, false},
                          {res::Cmd_Contour_2D, 1, false, true},      {res::Cmd_Isosurface, 4, true, false},
                          {res::Cmd_Contour_3D, 3, true, false},      {res::Cmd_Isosurface, 4, true, false},
                          {res::Cmd_Fill_Contour_2D, 2, false, true}};
    bool locked_before = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        Command(c.command);
        EXPECT_EQ(q::View().Draw_Style, c.style);
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Checked(items[k]), k + 1 == c.style) << items[k];
        EXPECT_EQ(Mouse_Events(), c.mouse);
        EXPECT_EQ(Enabled(res::Cmd_Pointer), c.pointer_item);
        if (c.style == 4) {
            for (int item : q::Isosurface_Locked_Items) EXPECT_FALSE(Enabled(item)) << item;
            EXPECT_EQ(kit::Status_Bar_Text(1), " ");
            locked_before = true;
        } else {
            for (int item : q::Isosurface_Restored_Items) EXPECT_TRUE(Enabled(item)) << item;
            EXPECT_EQ(Enabled(res::Cmd_Plane), !locked_before) << "stays locked after the isosurface view";
            EXPECT_FALSE(q::View().Iso_Box_Fixed);
        }
    }
    // The same style again changes nothing and draws nothing.
    const std::size_t ops = kit::model::S().bitmaps[q::View().View_Bitmap].ops.size();
    kit::model::S().bitmaps[q::View().View_Bitmap].ops.clear();
    Command(res::Cmd_Fill_Contour_2D);
    EXPECT_TRUE(kit::model::S().bitmaps[q::View().View_Bitmap].ops.empty());
    EXPECT_GT(ops, 0u);
}

// The isosurface mesh about its mean, the box 20 % wider than the points on each side; the
// cluster's reader asked each time the view is entered; a mesh of no points centred on 0.
TEST(Quenmap_View_Commands, IsosurfaceMeshCentredAndBoxedWithItsMargins)
{
    Session s("quenmap_view_isosurface");
    Start(12, 12, 12);
    q::Map_Model& m = q::Model();
    m.Rho_Average = 0.0f, m.Rho_Sigma = 0.5f;
    static int reads = 0;
    reads = 0;
    q::Cluster().Read_Cluster_File = [] { ++reads; };
    Command(res::Cmd_Isosurface);
    EXPECT_EQ(reads, 1);
    const q::View_State& v = q::View();
    ASSERT_GT(v.Iso_Count, 100);
    EXPECT_EQ(v.Iso_Points.size(), static_cast<std::size_t>(v.Iso_Count));
    double sum[3] = {};
    float x1 = 1e9f, x2 = -1e9f, y1 = 1e9f, y2 = -1e9f;
    for (const auto& p : v.Iso_Points) {
        for (int k = 0; k < 3; ++k) sum[k] += p[k];
        x1 = std::min(x1, p[0]), x2 = std::max(x2, p[0]), y1 = std::min(y1, p[1]), y2 = std::max(y2, p[1]);
        EXPECT_GE(p[3], 1.0f);
    }
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(sum[k] / v.Iso_Count, 0.0, 1e-4);
    EXPECT_NEAR(v.Box_U_Min, x1 - 0.2f * (x2 - x1), 1e-4f);
    EXPECT_NEAR(v.Box_U_Max, x2 + 0.2f * (x2 - x1), 1e-4f);
    EXPECT_NEAR(v.Box_V_Min, y1 - 0.2f * (y2 - y1), 1e-4f);
    EXPECT_NEAR(v.Box_V_Max, y2 + 0.2f * (y2 - y1), 1e-4f);
    // The level is Iso_Sigma sigma over the average: 0.75 here; the mesh's centre is the mean
    // of its Cartesian points (the density's x peak at x = 0 and its images).
    EXPECT_NE(v.Cluster_Centre, (std::array<float, 3>{}));
    // Above every density: no points, centre 0, the unit box.
    q::View().Iso_Sigma = 100.0f;
    q::Prepare_Isosurface_Mesh();
    EXPECT_EQ(v.Iso_Count, 0);
    EXPECT_EQ(v.Cluster_Centre, (std::array<float, 3>{}));
    EXPECT_EQ(v.Box_U_Max - v.Box_U_Min, 1.0f);
    EXPECT_EQ(v.Box_V_Max - v.Box_V_Min, 1.0f);
    // A fixed box keeps its bounds; a box of fractional limits narrows the mesh.
    q::View().Iso_Sigma = 1.5f;
    q::View().Iso_Box_Fixed = true;
    const std::array<float, 6> box{0.4f, 0.6f, 0.4f, 0.6f, 0.4f, 0.6f};
    q::Prepare_Isosurface_Mesh(&box);
    EXPECT_EQ(v.Box_U_Max - v.Box_U_Min, 1.0f);
    q::View().Iso_Box_Fixed = false;
    const int boxed = v.Iso_Count;
    q::Prepare_Isosurface_Mesh();
    EXPECT_LT(boxed, v.Iso_Count);
    q::Cluster() = {};
}

TEST(Quenmap_View_Commands, LayersAxisAndAnimation)
{
    Session s("quenmap_view_layers");
    Start(8, 10, 6);
    q::View_State& v = q::View();
    // Four turns of the viewing axis from 1, each clearing the sums and the plane.
    std::vector<int> axes;
    for (int i = 0; i < 4; ++i) {
        v.Add_Layers = v.Plane_Mode = true, v.N_Ranges = 2, v.Sum_All = false, v.Sum_Positive = true;
        Command(res::Cmd_View_Direction);
        axes.push_back(v.View_Axis);
        EXPECT_FALSE(v.Add_Layers || v.Plane_Mode || v.Sum_Positive || v.Sum_Negative);
        EXPECT_TRUE(v.Sum_All);
        EXPECT_EQ(v.N_Ranges, 1);
    }
    EXPECT_EQ(axes, (std::vector<int>{2, 3, 1, 2}));
    // Layer steps along the viewing axis, kept within 1 .. grid + 1.
    struct Case {
        int axis, start, command, layer_index, expected;
    };
    const Case cases[] = {{1, 6, res::Cmd_Layer_Up, 2, 7},   {1, 7, res::Cmd_Layer_Up, 2, 7},  {1, 1, res::Cmd_Layer_Down, 2, 1},
                          {2, 8, res::Cmd_Layer_Up, 0, 9},   {2, 9, res::Cmd_Layer_Up, 0, 9},  {3, 11, res::Cmd_Layer_Up, 1, 11},
                          {3, 2, res::Cmd_Layer_Down, 1, 1}, {1, 3, res::Cmd_Layer_Down, 2, 2}};
    for (const Case& c : cases) {
        v.View_Axis = c.axis;
        v.Layer = {1, 1, 1};
        v.Layer[c.layer_index] = c.start;
        v.Add_Layers = true;
        Command(c.command);
        EXPECT_EQ(v.Layer[c.layer_index], c.expected) << c.axis << " " << c.start;
        EXPECT_FALSE(v.Add_Layers);
    }
    // At the last layer along z the status says 7 of 7.
    v.View_Axis = 1, v.Layer = {1, 1, 7};
    Command(res::Cmd_Layer_Up);
    EXPECT_NE(kit::Status_Bar_Text(1).find("7/  7"), std::string::npos) << kit::Status_Bar_Text(1);
    // A plane moves by 0.1 angstrom each way, without bounds.
    v.Plane_Mode = true, v.Plane_Depth = -20.0f;
    v.Plane_U_Min = v.Plane_V_Min = -1.0f, v.Plane_U_Max = v.Plane_V_Max = 1.0f;
    Command(res::Cmd_Layer_Down);
    EXPECT_FLOAT_EQ(v.Plane_Depth, -20.1f);
    Command(res::Cmd_Layer_Up);
    Command(res::Cmd_Layer_Up);
    EXPECT_FLOAT_EQ(v.Plane_Depth, -19.9f);
    // Animation: the plane returns to its depth, a section stays on its last layer; the legend
    // goes off without its check mark.
    kit::WMenuSetState(res::Cmd_Legends, kit::Item_Checked, 1);
    v.Legends_On = true;
    Command(res::Cmd_Animate);
    EXPECT_FLOAT_EQ(v.Plane_Depth, -19.9f);
    EXPECT_FALSE(v.Legends_On);
    EXPECT_TRUE(Checked(res::Cmd_Legends));
    v.Plane_Mode = false, v.View_Axis = 2, v.Layer = {4, 1, 1};
    Command(res::Cmd_Animate);
    EXPECT_EQ(v.Layer[0], 9);
    EXPECT_NE(kit::Status_Bar_Text(1).find("9/  9"), std::string::npos) << kit::Status_Bar_Text(1);
    // The legend's own toggle keeps its check mark in step.
    Command(res::Cmd_Legends);
    EXPECT_TRUE(v.Legends_On);
    EXPECT_TRUE(Checked(res::Cmd_Legends));
    Command(res::Cmd_Legends);
    EXPECT_FALSE(v.Legends_On || Checked(res::Cmd_Legends));
}

// Contour 3D is refused while the pointer or the atoms are on, and comes back with the last off.
TEST(Quenmap_View_Commands, PointerAndAtomsTogglesShareContour3D)
{
    Session s("quenmap_view_toggles");
    Start();
    q::View_State& v = q::View();
    Command(res::Cmd_Pointer);
    EXPECT_TRUE(v.Pointer_On && Checked(res::Cmd_Pointer) && Mouse_Events());
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Cross);
    EXPECT_FALSE(Enabled(res::Cmd_Contour_3D));
    kit::script::Answer(kit::Common_Yes);
    Command(res::Cmd_Atoms_Overlay);
    ASSERT_EQ(kit::script::Boxes().size(), 1u);
    EXPECT_EQ(kit::script::Boxes()[0], (kit::script::Box_Shown{kit::Box_Yes_No, kit::Icon_Question, 2,
                                                                "Do you want plot also Peaks?", "Showing Peaks"}));
    EXPECT_TRUE(v.Show_Atoms && v.Show_Peaks && Checked(res::Cmd_Atoms_Overlay));
    Command(res::Cmd_Pointer);
    EXPECT_FALSE(v.Pointer_On || Checked(res::Cmd_Pointer) || Mouse_Events());
    EXPECT_EQ(kit::Cursor_Shape(), kit::Cursor_Arrow);
    EXPECT_FALSE(Enabled(res::Cmd_Contour_3D)) << "the atoms are still on";
    Command(res::Cmd_Atoms_Overlay);
    EXPECT_FALSE(v.Show_Atoms || Checked(res::Cmd_Atoms_Overlay));
    EXPECT_TRUE(Enabled(res::Cmd_Contour_3D));
    // No answer (a closed box) shows no peaks.
    Command(res::Cmd_Atoms_Overlay);
    EXPECT_FALSE(v.Show_Peaks);
}

TEST(Quenmap_View_Commands, ColoursFromTheChooser)
{
    Session s("quenmap_view_colours");
    Start();
    q::Quenmap_Environment& env = q::Environment();
    struct Case {
        int command, entry, exit;
        const char* answer;
        int packed;
    };
    const Case cases[] = {{res::Cmd_Background, 0, kit::Common_OK, "10 20 30", 10 + 256 * 20 + 65536 * 30},
                          {res::Cmd_Foreground, 120, kit::Exit_Cancelled, "", 16777215},
                          {res::Cmd_Foreground, 120, kit::Common_OK, "200 100 0", 200 + 256 * 100}};
    for (const Case& c : cases) {
        kit::script::Answer(c.exit, c.answer);
        Command(c.command);
        EXPECT_EQ(env.Palette[c.entry], c.packed) << c.command;
        EXPECT_EQ(c.entry == 0 ? env.Background_RGB : env.Foreground_RGB, c.packed);
    }
    EXPECT_TRUE(q::Main_State().Settings_Changed);
}

TEST(Quenmap_View_Commands, InitialiseResetsTheViewAndTheLimits)
{
    Session s("quenmap_view_initialise");
    Start(8, 10, 6);
    q::Map_Model& m = q::Model();
    q::View_State& v = q::View();
    v.Add_Layers = v.Show_Atoms = v.Legends_On = v.Levels_User_Range = true;
    v.Layer = {3, 4, 5}, v.N_Ranges = 2, v.View_Angle_1 = 10.0f, v.View_Angle_2 = 40.0f;
    v.Pointer_On = v.Show_Peaks = true;
    m.X_Lim = {0.25f, 0.75f};
    m.Step[0] = 0.0625f;
    q::Build_Work_Map();
    kit::WMenuSetState(res::Cmd_Legends, kit::Item_Checked, 1);
    kit::WMenuSetState(res::Cmd_Layer_Up, kit::Item_Enabled, 0);
    Command(res::Cmd_Initialise_View);
    EXPECT_FALSE(v.Add_Layers || v.Show_Atoms || v.Legends_On || v.Levels_User_Range || v.Plane_Mode);
    EXPECT_TRUE(v.Pointer_On && v.Show_Peaks) << "kept";
    EXPECT_EQ(v.Layer, (std::array<int, 3>{1, 1, 1}));
    EXPECT_EQ(v.N_Ranges, 1);
    EXPECT_EQ(v.View_Angle_1, -90.0f);
    EXPECT_EQ(v.View_Angle_2, 22.5f);
    EXPECT_FALSE(Checked(res::Cmd_Legends));
    for (int item : q::Initialise_Enabled_Items) EXPECT_TRUE(Enabled(item)) << item;
    EXPECT_EQ(m.X_Lim, (std::array<float, 2>{0.0f, 1.0f}));
    EXPECT_FLOAT_EQ(m.Step[0], 0.125f);
    EXPECT_FLOAT_EQ(m.Step[1], 0.1f);
    // The working map is the whole cell again: its first x column is the density at x = 0.
    EXPECT_FLOAT_EQ(m.Work_Map(1, 1, 1), m.Rho(1, 1, 1));
    EXPECT_FLOAT_EQ(m.Work_Map(9, 1, 1), m.Rho(1, 1, 1));
    // In the isosurface view the mesh and its box are made again, the cluster placed again.
    static int placed = 0;
    placed = 0;
    q::Cluster().Place_Cluster = [] { ++placed; };
    m.Rho_Sigma = 0.5f;
    Command(res::Cmd_Isosurface);
    v.Iso_Box_Fixed = true;
    v.Cluster_Loaded = true;
    Command(res::Cmd_Initialise_View);
    EXPECT_EQ(placed, 1);
    EXPECT_FALSE(v.Iso_Box_Fixed);
    v.Cluster_Loaded = false;
    q::Cluster() = {};
}

// Expose and resize: a new bitmap of the window's size and the view drawn into it.
TEST(Quenmap_View_Commands, RefreshMakesANewBitmapAndDraws)
{
    Session s("quenmap_view_refresh");
    Start();
    const int before = q::View().View_Bitmap;
    kit::script::Resize_Window(0, 700, 500);
    kit::Message m;
    EXPECT_TRUE(q::Serve_Graphics_Message(kit::Resize, m));
    const int after = q::View().View_Bitmap;
    EXPECT_NE(after, before);
    EXPECT_EQ(kit::model::S().bitmaps.count(before), 0u);
    EXPECT_EQ(kit::model::S().bitmaps[after].width, kit::Window_Width(0));
    const auto& ops = kit::model::S().bitmaps[after].ops;
    EXPECT_GT(std::count_if(ops.begin(), ops.end(), [](const auto& o) { return o.kind == kit::model::Draw_Op::Kind::Polyline; }), 10);
}

TEST(Quenmap_View_Commands, HardcopySizesAndTheDarkBackground)
{
    struct Case {
        int device, w, h, width, height;
    };
    // The window's shape into the square of the printable extent's shorter side (the scripted
    // printer's page: 2330 x 3358 pixels), or into the files' A4 page (595 x 842 points for
    // PostScript, 794 x 1123 pixels for the metafile).
    const Case cases[] = {{kit::Hardcopy_Printer, 1024, 768, 2330, 1748},  {kit::Hardcopy_Printer, 600, 800, 1748, 2330},
                          {kit::Hardcopy_PostScript, 1024, 768, 595, 446}, {kit::Hardcopy_Metafile, 1684, 595, 794, 281},
                          {kit::Hardcopy_Metafile, 421, 595, 794, 1122},   {kit::Hardcopy_PostScript, 842, 595, 595, 420},
                          {kit::Hardcopy_PostScript, 300, 900, 281, 842}};
    for (const Case& c : cases) {
        const q::Hardcopy_Size size = q::Hardcopy_Extent(c.device, c.w, c.h);
        EXPECT_EQ(size.width, c.width) << c.device << " " << c.w << "x" << c.h;
        EXPECT_EQ(size.height, c.height) << c.device << " " << c.w << "x" << c.h;
    }
    struct Dark {
        int rgb;
        bool dark;
    };
    for (const Dark& d : {Dark{0, true}, {16777215, false}, {0x3D3D3C, true}, {0x3D3D3D, false}, {-1, false}})
        EXPECT_EQ(q::Dark_Background(d.rgb), d.dark) << d.rgb;
}

// The filled section hands the kit the section's values, the levels and the levels' colours:
// every part of every cell is filled in the colour of the band that its bilinear value takes
// among the levels skimage's fixture lists, the values the analytic density at the nodes.
TEST(Quenmap_View_Commands, FilledSectionBandsFollowValuesLevelsAndColours)
{
    Session s("quenmap_view_filled");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
    q::View().Layer = {1, 1, 2};
    q::View().N_Levels = 5;
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
    Command(res::Cmd_Fill_Contour_2D);
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/contours.txt");
    std::string word;
    int n = 0;
    in >> word >> n;
    std::vector<float> levels(static_cast<std::size_t>(n));
    for (float& l : levels) in >> l;
    const q::Quenmap_Environment& env = q::Environment();
    // The filled runs of each row of parts, ten rows and columns of parts a cell.
    constexpr int parts = 10, nu = 25, nv = 21;
    std::map<long, std::vector<const kit::model::Draw_Op*>> rows;
    for (const auto& o : kit::model::S().bitmaps[q::View().View_Bitmap].ops)
        if (o.kind == kit::model::Draw_Op::Kind::Rectangle && o.fill == kit::Fill_Solid && o.ax1 > 0.0f)
            rows[std::lround(std::min(o.y1, o.y2) * (nv - 1) * parts)].push_back(&o);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>((nv - 1) * parts));
    auto node = [](int i, int j) { return static_cast<double>(quenmap_test::Density(double(i) / 24, double(j) / 20, 1.0 / 8)); };
    int checked = 0;
    for (int j = 0; j + 1 < nv; ++j)
        for (int b = 0; b < parts; ++b)
            for (int i = 0; i + 1 < nu; ++i)
                for (int a = 0; a < parts; ++a) {
                    const double t = (b + 0.5) / parts, u = (a + 0.5) / parts;
                    const double value = (1 - u) * (1 - t) * node(i, j) + u * (1 - t) * node(i + 1, j) + (1 - u) * t * node(i, j + 1) +
                                         u * t * node(i + 1, j + 1);
                    int band = 1;
                    bool tie = false;
                    for (int k = 0; k < n; ++k) {
                        if (levels[static_cast<std::size_t>(k)] < value) band = std::min(n, k + 2);
                        tie = tie || std::abs(levels[static_cast<std::size_t>(k)] - value) < 1e-4;
                    }
                    if (tie) continue;
                    const double x = (i + u) / (nu - 1);
                    int colour = -1;
                    for (const auto* o : rows[long(j) * parts + b])
                        if (std::min(o->x1, o->x2) <= x && x <= std::max(o->x1, o->x2)) colour = o->colour;
                    EXPECT_EQ(colour, q::Kit_Colour(env.Palette[env.Level_Style[band].Colour])) << i << " " << j << " " << a << " " << b;
                    ++checked;
                }
    EXPECT_GT(checked, 40000);
}

}  // namespace
