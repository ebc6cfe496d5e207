// The graphics window's mouse on the headless kit, as messages through the window's loop: the
// pointer's read-out over a table of section states, the 3D angles a step an event and the turns
// and scaling of the isosurface scene.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/graphics_mouse.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/section_overlays.h"
#include "fourier/gui/view_commands.h"
#include "kit/model.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

void Serve_All()
{
    int kind = 0;
    kit::Message m;
    while (kit::WMessagePeek(kind, m)) ASSERT_TRUE(q::Serve_Graphics_Message(kind, m));
}

void Mouse(int kind, int x, int y, int button = 1)
{
    kit::script::Mouse(0, kind, x, y, button);
    Serve_All();
}

void Command(int command)
{
    kit::Message m;
    m.value1 = command;
    ASSERT_TRUE(q::Serve_Graphics_Message(kit::Menu_Select, m));
}

// The pixel of a point in plot units of the last section.
void Pixel_Of(float u, float v, float u1, float v1, float u2, float v2, int& px, int& py)
{
    const auto& a = q::View().Plot_Area;
    const double w = kit::Window_Width(0), h = kit::Window_Height(0);
    px = static_cast<int>(std::lround((a[0] + (u - u1) / (u2 - u1) * (a[2] - a[0])) * w));
    py = static_cast<int>(std::lround((1.0 - (a[1] + (v - v1) / (v2 - v1) * (a[3] - a[1]))) * h));
}

// The point in plot units a pixel stands for.
void Point_Of(int px, int py, float u1, float v1, float u2, float v2, float& u, float& v)
{
    const auto& a = q::View().Plot_Area;
    const double fx = px / double(kit::Window_Width(0)), fy = 1.0 - py / double(kit::Window_Height(0));
    u = static_cast<float>(u1 + (fx - a[0]) / (a[2] - a[0]) * (u2 - u1));
    v = static_cast<float>(v1 + (fy - a[1]) / (a[3] - a[1]) * (v2 - v1));
}

// Bilinear in the working map's plane of a section along an axis, independently of the drawing.
double Work_Map_At(int axis, int layer, double fu, double fv)
{
    const q::Map_Model& m = q::Model();
    const int au[4] = {0, 0, 1, 2}, av[4] = {0, 1, 2, 0}, aw[4] = {0, 2, 0, 1};
    const double su = fu * m.Grid[au[axis]], sv = fv * m.Grid[av[axis]];
    const int i = std::min(static_cast<int>(su), m.Grid[au[axis]] - 1), j = std::min(static_cast<int>(sv), m.Grid[av[axis]] - 1);
    const double tu = su - i, tv = sv - j;
    auto at = [&](int a, int b) {
        std::array<int, 3> p{};
        p[au[axis]] = a + 1, p[av[axis]] = b + 1, p[aw[axis]] = layer;
        return static_cast<double>(m.Work_Map(p[0], p[1], p[2]));
    };
    return (1 - tu) * (1 - tv) * at(i, j) + tu * (1 - tv) * at(i + 1, j) + (1 - tu) * tv * at(i, j + 1) + tu * tv * at(i + 1, j + 1);
}

std::string Expected_Text(double x, double y, double z, double rho)
{
    char b[128];
    std::snprintf(b, sizeof b, "X:%7.3f   Y:%7.3f   Z:%7.3f   Density:%9.3f", x, y, z, rho);
    std::string t(b);
    t.resize(80, ' ');
    return t;
}

TEST(Quenmap_Graphics_Mouse, PointerReadOutOverSectionStates)
{
    Session s("quenmap_mouse_read_out");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 7.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, 8, 10, 6);
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
    // Without the pointer the motion is not delivered.
    Mouse(kit::Mouse_Move, 300, 200);
    EXPECT_EQ(kit::Status_Bar_Text(1).find("X:"), std::string::npos);
    // Nor does motion still enabled from a 3D view read anything.
    q::Enable_Mouse_Events(true);
    Mouse(kit::Mouse_Move, 300, 200);
    EXPECT_EQ(kit::Status_Bar_Text(1).find("X:"), std::string::npos);
    Command(res::Cmd_Pointer);
    q::View_State& v = q::View();
    struct Case {
        int axis, layer_index, layer;
        float fu, fv;  // fractional in-plane point aimed at
    };
    const Case cases[] = {{1, 2, 3, 0.3f, 0.55f}, {2, 0, 5, 0.62f, 0.21f}, {3, 1, 7, 0.45f, 0.8f}, {1, 2, 1, 0.9f, 0.1f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.axis);
        v.View_Axis = c.axis;
        v.Layer = {1, 1, 1};
        v.Layer[c.layer_index] = c.layer;
        q::Draw_Section();
        int px = 0, py = 0;
        Pixel_Of(c.fu, c.fv, v.Sec_U_Min, v.Sec_V_Min, v.Sec_U_Max, v.Sec_V_Max, px, py);
        float u = 0, w = 0;
        Point_Of(px, py, v.Sec_U_Min, v.Sec_V_Min, v.Sec_U_Max, v.Sec_V_Max, u, w);
        Mouse(kit::Mouse_Move, px, py);
        const q::Map_Model& m = q::Model();
        const double depth = (c.layer - 1) * m.Step[c.layer_index];
        const double rho = Work_Map_At(c.axis, c.layer, u, w);
        const double x = c.axis == 1 ? u : c.axis == 2 ? depth : w;
        const double y = c.axis == 1 ? w : c.axis == 2 ? u : depth;
        const double z = c.axis == 1 ? depth : c.axis == 2 ? w : u;
        EXPECT_EQ(kit::Status_Bar_Text(1), Expected_Text(x, y, z, rho));
        // Outside the section: the section's own status.
        Pixel_Of(1.2f, 0.5f, v.Sec_U_Min, v.Sec_V_Min, v.Sec_U_Max, v.Sec_V_Max, px, py);
        Mouse(kit::Mouse_Move, px, py);
        EXPECT_EQ(kit::Status_Bar_Text(1), q::Section_Status_Text());
    }
    // A general plane: its point turned back into the cell.
    v.Plane_Mode = true;
    v.Plane_Angle_Y = 30.0f, v.Plane_Angle_Z = 45.0f, v.Plane_Depth = 1.5f;
    v.Plane_U_Min = -2.0f, v.Plane_U_Max = 2.0f, v.Plane_V_Min = -1.0f, v.Plane_V_Max = 3.0f;
    q::Draw_Section();
    int px = 0, py = 0;
    Pixel_Of(0.5f, 1.0f, -2.0f, -1.0f, 2.0f, 3.0f, px, py);
    float u = 0, w = 0;
    Point_Of(px, py, -2.0f, -1.0f, 2.0f, 3.0f, u, w);
    Mouse(kit::Mouse_Move, px, py);
    const q::Point3 f = q::Map_Cart_To_Frac(q::From_Plane_Frame({u, w, 1.5f}));
    EXPECT_EQ(kit::Status_Bar_Text(1), Expected_Text(f[0], f[1], f[2], q::Section_Value_At(u, w)));
    // Plane frame by hand: Rz(-phi) Ry(-theta) of (u, w, d), then over the cell's lengths.
    const double t = 30.0 * M_PI / 180, p = 45.0 * M_PI / 180;
    const double x1 = std::cos(t) * u + std::sin(t) * 1.5, z1 = -std::sin(t) * u + std::cos(t) * 1.5;
    const double xc = std::cos(p) * x1 - std::sin(p) * w, yc = std::sin(p) * x1 + std::cos(p) * w;
    EXPECT_NEAR(f[0], xc / 6.0, 1e-5);
    EXPECT_NEAR(f[1], yc / 7.0, 1e-5);
    EXPECT_NEAR(f[2], z1 / 5.0, 1e-5);
}

// An oblique section: the pointer's angstrom brought back to the cell before the window test.
TEST(Quenmap_Graphics_Mouse, ObliqueSectionReadOutIsFractional)
{
    Session s("quenmap_mouse_oblique");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({4.0f, 4.0f, 6.0f}, {90.0f, 90.0f, 120.0f}, 6, 6, 4);
    q::Install_View_Commands();
    q::View_State& v = q::View();
    ASSERT_NE(v.Oblique_Axes[0], 0);
    v.Layer = {1, 1, 2};
    q::Enter_Graphics_Window();
    Command(res::Cmd_Pointer);
    const q::Point3 c = q::Map_Frac_To_Cart({0.5f, 0.25f, 0.25f});
    int px = 0, py = 0;
    Pixel_Of(c[0], c[1], v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max, px, py);
    float u = 0, w = 0;
    Point_Of(px, py, v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max, u, w);
    Mouse(kit::Mouse_Move, px, py);
    const q::Point3 f = q::Map_Cart_To_Frac({u, w, c[2]});
    EXPECT_NEAR(f[0], 0.5f, 0.02f);
    EXPECT_NEAR(f[1], 0.25f, 0.02f);
    EXPECT_EQ(kit::Status_Bar_Text(1), Expected_Text(f[0], f[1], 0.25, q::Section_Value_At(u, w)));
    // A point of the box outside the slanted section.
    const q::Point3 out = q::Map_Frac_To_Cart({-0.3f, 0.5f, 0.25f});
    Pixel_Of(out[0], out[1], v.Box_U_Min, v.Box_V_Min, v.Box_U_Max, v.Box_V_Max, px, py);
    Mouse(kit::Mouse_Move, px, py);
    EXPECT_EQ(kit::Status_Bar_Text(1), q::Section_Status_Text());
}

TEST(Quenmap_Graphics_Mouse, Contour3DTurnsADegreeAnEvent)
{
    Session s("quenmap_mouse_3d");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 7.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, 8, 10, 6);
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
    Command(res::Cmd_Contour_3D);
    q::View_State& v = q::View();
    struct Step {
        int kind, x, y, button;
        float angle1, angle2;
    };
    // Pixels y grow downwards: up the screen is dy > 0 in graphics units.
    const Step steps[] = {{kit::Mouse_Move, 100, 100, 0, -90.0f, 22.5f},      // no button held
                          {kit::Mouse_Button_Down, 100, 100, 1, -90.0f, 22.5f},
                          {kit::Mouse_Move, 300, 90, 1, -89.0f, 23.25f},    // far right and up: one step
                          {kit::Mouse_Move, 301, 80, 1, -88.0f, 24.0f},
                          {kit::Mouse_Move, 250, 80, 1, -89.0f, 23.25f},    // left, no vertical motion: down
                          {kit::Mouse_Button_Up, 250, 80, 1, -89.0f, 23.25f},
                          {kit::Mouse_Move, 400, 10, 0, -89.0f, 23.25f},
                          {kit::Mouse_Button_Down, 400, 10, 2, -89.0f, 23.25f},  // another button: nothing
                          {kit::Mouse_Move, 420, 5, 2, -89.0f, 23.25f}};
    for (const Step& st : steps) {
        Mouse(st.kind, st.x, st.y, st.button);
        EXPECT_FLOAT_EQ(v.View_Angle_1, st.angle1) << st.kind << " " << st.x;
        EXPECT_FLOAT_EQ(v.View_Angle_2, st.angle2) << st.kind << " " << st.x;
    }
    // The elevation stays within 0..45, the azimuth wraps with the dividend's sign.
    v.Mouse_Button = 1;
    v.View_Angle_1 = 359.5f, v.View_Angle_2 = 44.5f;
    Mouse(kit::Mouse_Move, 500, 0, 1);
    EXPECT_FLOAT_EQ(v.View_Angle_1, 0.5f);
    EXPECT_FLOAT_EQ(v.View_Angle_2, 45.0f);
    v.View_Angle_1 = -359.5f, v.View_Angle_2 = 0.5f;
    Mouse(kit::Mouse_Move, 10, 400, 1);
    EXPECT_FLOAT_EQ(v.View_Angle_1, -0.5f);
    EXPECT_FLOAT_EQ(v.View_Angle_2, 0.0f);
}

// A motion across the whole box turns the scene by 45 degrees; the right-hand button (3) turns
// about the view axis and scales.
TEST(Quenmap_Graphics_Mouse, IsosurfaceSceneTurnsAndScales)
{
    Session s("quenmap_mouse_isosurface");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 7.0f, 5.0f}, {90.0f, 90.0f, 90.0f}, 8, 10, 6);
    q::Install_View_Commands();
    q::Enter_Graphics_Window();
    q::Model().Rho_Sigma = 0.5f;
    static q::Point3 atom{};
    atom = {0.0f, 0.0f, 1.0f};
    q::Cluster().Transform_Cluster = [](const std::function<q::Point3(const q::Point3&)>& f) { atom = f(atom); };
    Command(res::Cmd_Isosurface);
    q::View_State& v = q::View();
    v.Cluster_Loaded = true;
    v.Iso_Points = {{1, 0, 0, 1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {7, 7, 7, 0}};
    v.Iso_Count = 3;
    v.Box_U_Min = v.Box_V_Min = -2.0f, v.Box_U_Max = v.Box_V_Max = 2.0f;
    const int w = kit::Window_Width(0), h = kit::Window_Height(0);
    Mouse(kit::Mouse_Button_Down, 0, h, 1);
    // A quarter of the width right: 11.25 degrees about y.
    Mouse(kit::Mouse_Move, w / 4, h, 1);
    const double a = 11.25 * M_PI / 180;
    EXPECT_NEAR(v.Iso_Points[0][0], std::cos(a), 1e-5);
    EXPECT_NEAR(v.Iso_Points[0][2], std::sin(a), 1e-5);
    EXPECT_NEAR(atom[0], -std::sin(a), 1e-5);
    EXPECT_NEAR(atom[2], std::cos(a), 1e-5);
    EXPECT_EQ(v.Iso_Points[3], (std::array<float, 4>{7, 7, 7, 0})) << "beyond the points in use";
    EXPECT_EQ(v.Iso_Points[1][3], 0.0f);
    // Half the height up: -22.5 degrees about x.
    Mouse(kit::Mouse_Move, w / 4, h / 2, 1);
    const double b = -22.5 * M_PI / 180;
    EXPECT_NEAR(v.Iso_Points[1][1], std::cos(b), 1e-5);
    EXPECT_NEAR(v.Iso_Points[1][2], -std::sin(b), 1e-5);
    Mouse(kit::Mouse_Button_Up, w / 4, h / 2, 1);
    // Button 3: up scales by 1.05, down by 0.95, across turns about z.
    Mouse(kit::Mouse_Button_Down, w / 4, h / 2, 3);
    const float before = v.Iso_Points[2][0];
    Mouse(kit::Mouse_Move, w / 4, h / 4, 3);
    EXPECT_NEAR(v.Iso_Points[2][0], 1.05f * before, 1e-6);
    Mouse(kit::Mouse_Move, w / 4, h / 2, 3);
    EXPECT_NEAR(v.Iso_Points[2][0], 0.95f * 1.05f * before, 1e-6);
    v.Iso_Points[0] = {1, 0, 0, 1};
    Mouse(kit::Mouse_Move, 0, h / 2, 3);
    const double c = 11.25 * M_PI / 180;  // -(-11.25)
    EXPECT_NEAR(v.Iso_Points[0][0], std::cos(c), 1e-5);
    EXPECT_NEAR(v.Iso_Points[0][1], -std::sin(c), 1e-5);
    // A box of no width turns nothing.
    v.Box_U_Max = v.Box_U_Min;
    v.Mouse_X = 1.0f;
    v.Iso_Points[0] = {1, 0, 0, 1};
    Mouse(kit::Mouse_Move, w, h / 2, 3);
    EXPECT_EQ(v.Iso_Points[0], (std::array<float, 4>{1, 0, 0, 1}));
    v.Cluster_Loaded = false;
    q::Cluster() = {};
}

}  // namespace
