// Pendrake's 2D-detector mouse on the headless kit, through the mode's own dispatch: drags that
// zoom within the drawn limits and the picture, the click that keeps them, the other button's
// reset by view and its closing of the child windows, the cross-section line and the 3D zone,
// the omega scan's band, the status-bar read-out and the (h, k, l) under the cursor against numpy.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "halvane/base/format.h"
#include "kit/model.h"
#include "kit/w3d.h"
#include "pendrake/detector_cases.h"
#include "plotter/detector/cross_sections.h"
#include "plotter/detector/detector_mouse.h"
#include "plotter/detector/detector_pictures.h"
#include "plotter/detector/detector_toolbar.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/detector/surface3d.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_toolbar.h"

namespace {

using namespace pendrake_test;
using kit::model::Draw_Op;
namespace res = bremtok::resources::pendrake;

struct Mouse_Session : Detector_Session {
    explicit Mouse_Session(const std::string& name) : Detector_Session(name)
    {
        pd::Set_Default_Preferences();
        pd::Install_Detector_Pictures();
        pd::Mouse2D() = pd::Mouse_2D_State{};
        pd::Main_Plot() = pd::Main_Plot_Type{};
        pd::Drawing2D().Profile_2D = [this] { ++profiles; };
    }
    int profiles = 0;
};

// A 40 x 32 detector whose pixel (i, j) holds 100 j + i, drawn over the limits.
void Picture(std::array<float, 4> limits = {1, 40, 1, 32})
{
    pd::Detector2D_State& s = pd::Detector2D();
    s.PixelsX = 40, s.PixelsY = 32;
    pd::Allocate_Detector_Image();
    for (int j = 1; j <= 32; ++j)
        for (int i = 1; i <= 40; ++i) s.Image2D(i, j) = static_cast<float>(100 * j + i);
    s.PlotDone2D = true;
    pd::Draw_Frame_Image(limits[0], limits[1], limits[2], limits[3]);
}

// The window pixel of a point of the graph last drawn, in the window w (the graphics one).
kit::Message At(float x, float y, int button = 1, int w = 0)
{
    const std::array<int, 2> p = Graph_Pixel(x, y);
    kit::Message m;
    m.win = w ? w : pd::Detector2D().Window2D;
    m.button = button;
    m.x = p[0], m.y = p[1];
    return m;
}

void Drag(std::array<float, 2> from, std::array<float, 2> to)
{
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(from[0], from[1]));
    pd::Detector2D_Message(kit::Mouse_Move, At(0.5f * (from[0] + to[0]), to[1]));
    pd::Detector2D_Message(kit::Mouse_Move, At(to[0], to[1]));
    pd::Detector2D_Message(kit::Mouse_Button_Up, At(to[0], to[1]));
}

std::array<float, 4> Zone()
{
    const pd::Main_Plot_Type& p = pd::Main_Plot();
    return {p.xmin_win, p.xmax_win, p.ymin_win, p.ymax_win};
}

void Expect_Near(const std::array<float, 4>& got, const std::array<float, 4>& want, float tolerance)
{
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[static_cast<std::size_t>(k)], want[static_cast<std::size_t>(k)], tolerance) << k;
}

std::string Status(int field)
{
    kit::WindowSelect(pd::Detector2D().ModeWindow);
    return kit::Status_Bar_Text(field);
}

const std::vector<Draw_Op>& Window_Ops() { return kit::model::S().window_surfaces[pd::Detector2D().Window2D].ops; }

TEST(Detector2D_Mouse, DragsZoomWithinTheDrawnLimitsAndThePicture)
{
    // A pixel of the window is about 0.06 of a picture column here.
    struct Case {
        const char* name;
        std::array<float, 4> limits;
        std::array<float, 2> from, to;
        std::array<float, 4> zone;
    } cases[] = {
        {"down and right", {1, 40, 1, 32}, {5, 5}, {20, 15}, {5, 20, 5, 15}},
        {"up and left", {1, 40, 1, 32}, {20, 15}, {5, 5}, {5, 20, 5, 15}},
        {"top to bottom", {1, 40, 1, 32}, {30, 28}, {10, 3}, {10, 30, 3, 28}},
        {"rows clipped to the picture", {0, 41, 0, 33}, {0.3f, 0.4f}, {40.7f, 32.8f}, {0.3f, 40.7f, 1, 32}},
        {"a vertical drag keeps the limits", {3, 30, 2, 25}, {12, 5}, {12, 24}, {3, 30, 2, 25}},
        {"a horizontal drag gives one height", {1, 40, 1, 32}, {6, 9}, {30, 9}, {6, 30, 9, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Mouse_Session d("zoom");
        Picture(c.limits);
        pd::Detector2D_Message(kit::Mouse_Button_Down, At(c.from[0], c.from[1]));
        EXPECT_EQ(pd::Mouse2D().DragActive, 1);
        // The band in yellow, exclusive-or.
        ASSERT_FALSE(Window_Ops().empty());
        EXPECT_EQ(Window_Ops().back().kind, Draw_Op::Kind::Rectangle);
        EXPECT_EQ(Window_Ops().back().mode, kit::Plot_Xor);
        EXPECT_EQ(Window_Ops().back().colour, 0xffff00);
        pd::Detector2D_Message(kit::Mouse_Move, At(c.to[0], c.to[1]));
        pd::Detector2D_Message(kit::Mouse_Button_Up, At(c.to[0], c.to[1]));
        EXPECT_EQ(pd::Mouse2D().DragActive, 0);
        Expect_Near(Zone(), c.zone, 0.07f);
        EXPECT_EQ(pd::Drawn_Limits_2D(), Zone());
        EXPECT_EQ(kit::Info_Error(), kit::Err_None);
    }
}

TEST(Detector2D_Mouse, APressOutsideStartsNoBandAndAReleaseOutsideOnlyEndsIt)
{
    Mouse_Session d("outside");
    Picture({5, 30, 5, 25});
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(3, 10));
    EXPECT_EQ(pd::Mouse2D().DragActive, 0);
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(10, 10));
    pd::Detector2D_Message(kit::Mouse_Button_Up, At(35, 20));
    EXPECT_EQ(pd::Mouse2D().DragActive, 0);
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{5, 30, 5, 25}));
    // The middle button does nothing.
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(10, 10, 3));
    EXPECT_EQ(pd::Mouse2D().DragActive, 0);
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{5, 30, 5, 25}));
}

TEST(Detector2D_Mouse, TheOtherButtonResetsTheZoneByView)
{
    struct Case {
        bool reciprocal;
        char view;
        std::array<float, 4> whole;
    } cases[] = {
        {false, 'L', {1, 40, 1, 32}},
        {true, 'L', {-1, 1, 2, 3.5f}},
        {true, 'K', {-1, 1, 0.25f, 0.75f}},
        {true, 'H', {2, 3.5f, 0.25f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.view);
        Mouse_Session d("reset");
        Picture({5, 12, 6, 9});
        pd::Detector2D_State& s = pd::Detector2D();
        if (c.reciprocal) {
            Small_Grid();
            s.ReciprocalView = true, s.FrameShown = 1;
            s.ViewH = c.view == 'H', s.ViewK = c.view == 'K', s.ViewL = c.view == 'L';
            pd::Contour_Plot_2D();
        }
        const std::array<float, 4> l = pd::Drawn_Limits_2D();
        pd::Detector2D_Message(kit::Mouse_Button_Down, At(0.5f * (l[0] + l[1]), 0.5f * (l[2] + l[3]), 2));
        EXPECT_EQ(pd::Drawn_Limits_2D(), c.whole);
        EXPECT_EQ(Zone(), c.whole);
        EXPECT_EQ(pd::Mouse2D().DragActive, 0);
    }
}

TEST(Detector2D_Mouse, ALineOpensTheCrossSectionOnceWithFiftyPoints)
{
    Mouse_Session d("section");
    Picture();
    pd::Detector2D_State& s = pd::Detector2D();
    s.ChildView2D = 1, s.SelectKind = 1;
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(5, 6));
    EXPECT_EQ(Window_Ops().back().kind, Draw_Op::Kind::Line);
    pd::Detector2D_Message(kit::Mouse_Button_Up, At(25, 16));
    const auto& p = pd::Profile2D().CrossSectionPoints;
    EXPECT_NEAR(p.front()[0], 5, 0.07);
    EXPECT_NEAR(p.front()[1], 6, 0.07);
    EXPECT_NEAR(p.back()[0], 25, 0.07);
    EXPECT_NEAR(p.back()[1], 16, 0.07);
    for (std::size_t k = 1; k + 1 < p.size(); ++k) {
        EXPECT_NEAR(p[k + 1][0] - p[k][0], p[1][0] - p[0][0], 1e-4);
        EXPECT_NEAR(p[k + 1][1] - p[k][1], p[1][1] - p[0][1], 1e-4);
    }
    const int window = s.CrossSectionWindow;
    EXPECT_GT(window, 0);
    EXPECT_TRUE(kit::Window_Is_Open(window));
    EXPECT_EQ(kit::Window_Width(window), 220);
    EXPECT_EQ(kit::Window_Height(window), 280);
    EXPECT_EQ(d.redraws, 1);
    // The zone stays; a second line reuses the window.
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{1, 40, 1, 32}));
    Drag({30, 3}, {8, 20});
    EXPECT_EQ(s.CrossSectionWindow, window);
    EXPECT_EQ(d.redraws, 2);
    EXPECT_NEAR(pd::Profile2D().CrossSectionPoints.front()[0], 30, 0.07);
    // The other button inside it closes it.
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(10, 10, 2, window));
    EXPECT_EQ(s.CrossSectionWindow, -1);
    EXPECT_FALSE(kit::Window_Is_Open(window));
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{1, 40, 1, 32}));
}

TEST(Detector2D_Mouse, ARectangleGivesTheZoneOfTheSurface)
{
    Mouse_Session d("surface");
    Picture();
    pd::Detector2D_State& s = pd::Detector2D();
    s.ChildView2D = 2;
    Drag({25, 20}, {10, 4});
    Expect_Near(Zone(), {10, 25, 4, 20}, 0.07f);
    // The picture keeps its limits; the surface window opens and the mode redraws.
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{1, 40, 1, 32}));
    const int window = s.Surface3DWindow;
    EXPECT_GT(window, 0);
    EXPECT_EQ(d.redraws, 1);
    Drag({5, 5}, {9, 9});
    EXPECT_EQ(s.Surface3DWindow, window);
    pd::Detector2D_Message(kit::Mouse_Button_Down, At(10, 10, 2, window));
    EXPECT_EQ(s.Surface3DWindow, -1);
    EXPECT_FALSE(kit::Window_Is_Open(window));
}

// The fixtures' J7 spot (5000 over a ground of 12) under the "3D Plot" tool and a zone dragged
// over it: the surface's heights stand within three times the zone's width and the eye starts
// where the zone fills a fair part of the view (15 degrees each side of its axis) with the
// spot's top in the window, not where the whole picture's largest count put it, with the zone a
// dot far below.
TEST(Detector2D_Mouse, TheSurfaceOfAZoneOverTheFixturesSpotFillsItsView)
{
    Mouse_Session d("surface_fixture");
    // The mode as its menu command enters it: its pictures and bar installed.
    pd::Leave_Detector2D();
    pd::Install_Toolbar_2D();
    pd::Enter_Detector2D();
    const std::size_t boxes = kit::script::Boxes().size();
    Read_The_Fixture_Numor(d.tree);
    Expect_The_Fixture_Numor_Read();
    kit::script::Choose_Menu(res::Cmd_2D_Surface);
    Serve_2D();
    ASSERT_EQ(pd::Detector2D().ChildView2D, 2);
    // The surface's loop runs until its window's close box, the window the kit opens next.
    int surface = 1;
    while (kit::model::S().windows.count(surface)) ++surface;
    kit::script::Queue(kit::Close_Request, kit::Message{surface});
    Drag({12, 4}, {28, 20});
    const pd::Surface_View_State& v = pd::Surface_View();
    const int side = std::max(v.last_column - v.first_column, v.last_row - v.first_row);
    ASSERT_GE(side, 10);
    const kit::W3d_Model& m = kit::W3d_Current();
    ASSERT_EQ(m.z.size(), static_cast<std::size_t>((v.last_column - v.first_column + 1) * (v.last_row - v.first_row + 1)));
    // Vertices stand about the zone's centre scaled by 20 / distance, the eye 20 above it.
    const float k = 20.0f / v.distance;
    const auto top = std::max_element(m.z.begin(), m.z.end());
    const std::size_t at = static_cast<std::size_t>(top - m.z.begin());
    EXPECT_NEAR(m.x[at] / k + v.target[0], 20.0f, 0.01f);  // the spot's column and row
    EXPECT_NEAR(m.y[at] / k + v.target[1], 12.0f, 0.01f);
    EXPECT_NEAR(*top / k, 3.0f * static_cast<float>(side), 0.01f);
    EXPECT_LT(*top, 20.0f);
    const float view_width = 2.0f * 20.0f * std::tan(15.0f * static_cast<float>(M_PI) / 180.0f);
    EXPECT_GE(static_cast<float>(side) * k / view_width, 0.1f);
    // The whole surface, the spot's top too, in the 220 x 280 window: each vertex seen from the
    // eye (20 along the view's direction, +y up) within 15 degrees up or down and the window's
    // share of that across.
    const float e[3] = {20.0f * v.view[8], 20.0f * v.view[9], 20.0f * v.view[10]};
    const float f[3] = {-e[0] / 20.0f, -e[1] / 20.0f, -e[2] / 20.0f};
    const float norm = std::hypot(f[2], f[0]);
    const float s_axis[3] = {-f[2] / norm, 0.0f, f[0] / norm};
    const float u_axis[3] = {s_axis[1] * f[2] - s_axis[2] * f[1], s_axis[2] * f[0] - s_axis[0] * f[2],
                             s_axis[0] * f[1] - s_axis[1] * f[0]};
    const float t = std::tan(15.0f * static_cast<float>(M_PI) / 180.0f), aspect = 220.0f / 280.0f;
    for (std::size_t i = 0; i < m.z.size(); ++i) {
        const float d[3] = {m.x[i] - e[0], m.y[i] - e[1], m.z[i] - e[2]};
        const float depth = d[0] * f[0] + d[1] * f[1] + d[2] * f[2];
        ASSERT_GT(depth, 0.1f);
        EXPECT_LE(std::abs(d[0] * s_axis[0] + d[1] * s_axis[1] + d[2] * s_axis[2]), t * aspect * depth) << i;
        EXPECT_LE(std::abs(d[0] * u_axis[0] + d[1] * u_axis[1] + d[2] * u_axis[2]), t * depth) << i;
    }
    EXPECT_EQ(pd::Detector2D().Surface3DWindow, -1);
    EXPECT_EQ(kit::script::Boxes().size(), boxes);
}

TEST(Detector2D_Mouse, TheOmegaScanRedrawsOnReleaseAndReadsFrames)
{
    Mouse_Session d("omega");
    Picture();
    pd::Detector2D_State& s = pd::Detector2D();
    s.DisplayMode2D = 1, s.NumorShown = 1234;
    pd::View_State_Words w;
    w.graph_area = std::array<float, 4>{0.15f, 0.15f, 0.9f, 0.9f};
    w.graph_units = std::array<float, 4>{1, 0, 5, 100};
    pd::Set_View_State(2, w);
    pd::Drawn_Limits_2D() = {1, 5, 0, 100};
    Drag({2, 20}, {4, 80});
    EXPECT_EQ(d.profiles, 1);
    EXPECT_EQ(Zone(), (std::array<float, 4>{}));
    pd::Detector2D_Message(kit::Mouse_Move, At(3.1f, 50));
    EXPECT_EQ(Status(1), " Numor=     1234");
    EXPECT_EQ(Status(2), " Frame=    3");
    EXPECT_EQ(Status(3).substr(0, 6), " Int= ");
    EXPECT_NEAR(std::stof(Status(3).substr(6)), 50, 0.2);
    EXPECT_EQ(Status(3).size(), 16u);
}

TEST(Detector2D_Mouse, TheReadOutShowsPositionValueAndBlanksOutside)
{
    Mouse_Session d("read-out");
    Picture();
    pd::Detector2D_State& s = pd::Detector2D();
    s.HasGeometry2D = false;
    kit::WindowSelect(s.ModeWindow);
    kit::WindowOutStatusBar(1, "kept");
    kit::Message m = At(12.2f, 7.1f);
    pd::Detector2D_Message(kit::Mouse_Move, m);
    float x = 0, y = 0;
    pd::Cursor_In_Graph(m, x, y);
    EXPECT_NEAR(x, 12.2f, 0.07f);
    namespace io = halvane::io;
    EXPECT_EQ(Status(3), " X= " + io::Format("(F10.4)", {x}));
    EXPECT_EQ(Status(4), " Y= " + io::Format("(F10.4)", {y}));
    EXPECT_EQ(Status(2), " Int=     712.00");
    EXPECT_EQ(Status(1), "kept");
    pd::Detector2D_Message(kit::Mouse_Move, At(45, 7));
    for (int part = 1; part <= 4; ++part) EXPECT_EQ(Status(part), " ") << part;
    // In reciprocal space the plane shown gives the third index, the cursor the other two.
    Small_Grid();
    s.ReciprocalView = true, s.ViewH = true, s.ViewL = false, s.FrameShown = 2, s.HasGeometry2D = true;
    pd::Contour_Plot_2D();
    m = At(2.6f, 0.6f);
    pd::Detector2D_Message(kit::Mouse_Move, m);
    pd::Cursor_In_Graph(m, x, y);
    // Column 2 (K 2.5 .. 3), row 1 (L 0.25 .. 0.75) of plane 2, H = 0.
    EXPECT_EQ(Status(2), " Int=     221.00");
    EXPECT_EQ(Status(1), " Last (h,k,l)-real :" + io::Format("(3F10.3)", {0.0f, x, y}));
    EXPECT_EQ(pd::Mouse2D().LastHKL, (std::array<float, 3>{0, x, y}));
}

// The read-out of pixels of J7 and J7alt scans against numpy's UB^-1 z1.
TEST(Detector2D_Mouse, TheIndicesUnderTheCursorAgreeWithNumpy)
{
    const std::vector<Pixel_HKL_Case> cases = Pixel_HKL_Cases();
    for (const Pixel_HKL_Case& c : cases) {
        SCOPED_TRACE(c.line);
        Mouse_Session d("mouse-hkl");
        bremtok_test::J7_Scan scan;
        scan.hkl_min = {1.6, -0.4, 2.5};
        Read_Case(d, c, scan);
        ASSERT_EQ(pd::Detector2D().NumorIndex, 1);
        pd::Detector2D().FrameShown = c.frame;
        pd::Contour_Plot_2D();
        // Inside the graph, nearest to the pixel.
        const int n = c.Pixels_Across();
        const auto Inward = [&](int p) { return static_cast<float>(p) + (p == 1 ? 0.3f : p == n ? -0.3f : 0.0f); };
        pd::Detector2D_Message(kit::Mouse_Move, At(Inward(c.column), Inward(c.row)));
        const std::string p = Status(1);
        ASSERT_EQ(p.substr(0, 20), " Last (h,k,l)-real :");
        ASSERT_EQ(p.size(), 50u);
        for (int i = 0; i < 3; ++i) {
            const double h = c.hkl[static_cast<std::size_t>(i)];
            EXPECT_NEAR(std::stod(p.substr(20 + 10 * static_cast<std::size_t>(i), 10)), h, 6e-4 + 2e-4 * std::abs(h));
            EXPECT_NEAR(pd::Mouse2D().LastHKL[static_cast<std::size_t>(i)], h, 2e-4 * (1 + std::abs(h)));
        }
    }
    EXPECT_EQ(cases.size(), 8u);
}

}  // namespace
