// Pendrake's 2D-detector cross sections, omega scans, tool bar, 3D surface and reciprocal-space
// grid on the headless kit: sections against scipy's bilinear interpolation in both spaces, the
// graph ranges, the tool bar's groups, the surface's zone, vertices, facets, distance and turns,
// and the grid of a generated numor of known UB with Gaussian spots at integer (h, k, l).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "halvane/fitting/diffractometer/detector_pixels.h"
#include "halvane/patterns/numor_instrument.h"
#include "kit/gl.h"
#include "kit/w3d.h"
#include "pendrake/detector_scans.h"
#include "pendrake/pendrake_session.h"
#include "plotter/detector/cross_sections.h"
#include "plotter/detector/detector_state.h"
#include "plotter/detector/detector_toolbar.h"
#include "plotter/detector/detector_window.h"
#include "plotter/detector/numor_info.h"
#include "plotter/detector/reciprocal_grid.h"
#include "plotter/detector/surface3d.h"
#include "plotter/plot/plot_state.h"
#include "resources/pendrake/detector_dialogs.h"
#include "resources/pendrake/detector_toolbar.h"

namespace {

using namespace pendrake_test;
namespace res = bremtok::resources::pendrake;
namespace patterns = halvane::patterns;
namespace arrays = halvane::arrays;

// The picture of the section fixture: 7 x 5, v(i, j) = ((7 i + 13 j) mod 11) + 0.25 i.
void Section_Picture(bool reciprocal)
{
    pd::Detector2D_State& s = pd::Detector2D();
    s.Image2D = arrays::Array<float, 2>(7, 5);
    for (int j = 1; j <= 5; ++j)
        for (int i = 1; i <= 7; ++i) s.Image2D(i, j) = static_cast<float>((7 * i + 13 * j) % 11) + 0.25f * static_cast<float>(i);
    s.ImageAxisX.clear(), s.ImageAxisY.clear();
    for (int i = 0; i < 7; ++i) s.ImageAxisX.push_back(reciprocal ? -0.6f + 0.2f * static_cast<float>(i) : static_cast<float>(i + 1));
    for (int j = 0; j < 5; ++j) s.ImageAxisY.push_back(reciprocal ? 1.0f + 0.15f * static_cast<float>(j) : static_cast<float>(j + 1));
    s.PixelsX = 32, s.PixelsY = 32;  // the detector's, not the map's
}

TEST(DetectorProfiles, SectionsFollowTheBilinearReferenceInBothSpaces)
{
    Session main;
    pd::Reset_Detector2D();
    pd::Detector2D().Instrument2D = "J7";
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/detector2d/sections.txt");
    ASSERT_TRUE(in) << "no fixture";
    std::string space;
    float x, y, value;
    int lines = 0, checked = 0;
    std::vector<float> expected;
    std::string shown;
    while (in >> space >> x >> y >> value) {
        if (space != shown) Section_Picture(space == "R"), shown = space;
        auto& p = pd::Profile2D().CrossSectionPoints[static_cast<std::size_t>(checked % 50)];
        p = {x, y};
        expected.push_back(value);
        if (++checked % 50 != 0) continue;
        pd::Compute_Profile_2D();
        for (int i = 0; i < 50; ++i)
            EXPECT_NEAR(pd::Profile2D().ProfileValues[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(i)], 2e-4)
                << space << " line " << lines << " point " << i + 1;
        expected.clear();
        ++lines;
    }
    EXPECT_EQ(lines, 7);
}

TEST(DetectorProfiles, AxisCellsSearchTheAxisOwnLength)
{
    const std::vector<float> axis = {-0.6f, -0.4f, -0.2f};
    struct Case {
        float x;
        int cell;
        float fraction;
    } cases[] = {{-0.6f, 1, 0.0f}, {-0.5f, 1, 0.5f}, {-0.4f, 1, 1.0f}, {-0.25f, 2, 0.75f}, {-0.2f, 2, 1.0f},
                 {-0.9f, 1, 0.0f}, {0.3f, 2, 1.0f}};
    for (const Case& c : cases) {
        const pd::Axis_Cell a = pd::Find_Axis_Cell(axis, c.x);
        EXPECT_EQ(a.cell, c.cell) << c.x;
        EXPECT_NEAR(a.fraction, c.fraction, 1e-5) << c.x;
    }
    EXPECT_EQ(pd::Find_Axis_Cell(std::vector<float>{2.0f}, 5.0f).cell, 1);
}

// A shown numor of the given frame counts (value 3 of the frame table).
void Numor_Of_Counts(const std::vector<float>& counts)
{
    pd::Detector2D_State& s = pd::Detector2D();
    s.Numors2D.assign(1, patterns::SXTAL_Numor_Type{});
    patterns::Init_SXTAL_Numor(s.Numors2D[0], 4, 4, static_cast<int>(counts.size()));
    s.Numors2D[0].N_Frames = static_cast<int>(counts.size());
    for (std::size_t f = 0; f < counts.size(); ++f) s.Numors2D[0].Frame_Values(3, static_cast<int>(f + 1)) = counts[f];
    s.NumorIndex = 1;
    s.FrameCount = static_cast<int>(counts.size());
}

TEST(DetectorProfiles, OmegaScansScaleOnlyPositiveCountsAndWidenFlatRanges)
{
    Session main;
    pd::Reset_Detector2D();
    pd::Detector2D_State& s = pd::Detector2D();
    s.Instrument2D = "W37";
    s.DisplayMode2D = 1;
    s.Window2D = kit::WindowOpenChild({});
    kit::IGrSelect(kit::Target_Window, s.Window2D);
    struct Case {
        int scale;
        std::vector<float> counts, values;
        std::array<float, 4> units;  // x min, y min, x max, y max as drawn
    } cases[] = {
        {0, {0, 5, 20}, {0, 5, 20}, {1, 0, 3, 22}},
        {1, {0, std::exp(1.0f), -3}, {0, 1, 0}, {1, 0, 3, 1.1f}},
        {2, {0, 9, 0.25f}, {0, 3, 0.5f}, {1, 0, 3, 3.3f}},
        {0, {7}, {7}, {0.5f, 6.3f, 1.5f, 7.7f}},  // one frame: 1 to 1 pulled apart
        {0, {0, 0}, {0, 0}, {1, -0.5f, 2, 0.5f}},  // all zero: 0 to 0 pulled apart
    };
    for (const Case& c : cases) {
        Numor_Of_Counts(c.counts);
        s.IntensityScale = c.scale;
        pd::Refresh_Profile_2D();
        ASSERT_EQ(pd::Profile2D().OmegaProfile.size(), c.values.size());
        for (std::size_t i = 0; i < c.values.size(); ++i) EXPECT_NEAR(pd::Profile2D().OmegaProfile[i], c.values[i], 1e-5);
        const std::array<float, 4> u = *pd::Get_View_State(2).graph_units;
        for (int k = 0; k < 4; ++k) EXPECT_NEAR(u[static_cast<std::size_t>(k)], c.units[static_cast<std::size_t>(k)], 1e-5) << k;
        EXPECT_EQ(*pd::Get_View_State(2).graph_area, (std::array<float, 4>{0.15f, 0.15f, 0.9f, 0.9f}));
        EXPECT_EQ(pd::Profile2D().OmegaLimits, (std::array<float, 4>{u[0], u[2], u[1], u[3]}));
        EXPECT_TRUE(s.PlotDone2D);
    }
    // Another instrument keeps the last values.
    s.Instrument2D = "V24";
    Numor_Of_Counts({100, 200, 300, 400});
    pd::Compute_Profile_2D();
    EXPECT_EQ(pd::Profile2D().OmegaProfile.size(), 2u);
    // A vertical line's section spreads over x - 0.5 .. x + 0.5.
    s.Instrument2D = "J7";
    s.DisplayMode2D = 0;
    Section_Picture(false);
    for (int i = 0; i < 50; ++i) pd::Profile2D().CrossSectionPoints[static_cast<std::size_t>(i)] = {4.0f, 1.0f + 4.0f * static_cast<float>(i) / 49};
    pd::Refresh_Profile_2D();
    const std::array<float, 4> u = *pd::Get_View_State(3).graph_units;
    EXPECT_FLOAT_EQ(u[0], 3.5f);
    EXPECT_FLOAT_EQ(u[2], 4.5f);
}

bool Checked(int command) { return kit::WMenuGetState(command, kit::Item_Checked) != 0; }

TEST(DetectorToolbar, GroupsShowTheirChoiceAndChildViewsSwitchTheSelection)
{
    Session main;
    kit::Register_Dialogs(res::Detector_Dialogs);
    pd::Reset_Detector2D();
    pd::Drawing2D() = pd::Detector2D_Drawing{};
    pd::Install_Toolbar_2D();
    int pictures = 0;
    pd::Drawing2D().Contour_Plot_2D = [&] { ++pictures; };
    pd::Enter_Detector2D();
    pd::Detector2D_State& s = pd::Detector2D();
    const auto press = [](int command) {
        kit::Message m;
        m.value1 = command;
        pd::Detector2D_Message(kit::Menu_Select, m);
    };
    // The bar is the mode window's own: the main window keeps its bars.
    std::vector<int> tools;
    for (const kit::script::Tool_Shown& t : kit::script::Tool_Bar(1, s.ModeWindow)) {
        tools.push_back(t.command);
        if (t.command != 0) { EXPECT_EQ(t.width * 100 + t.height, 1616) << t.tip; }
    }
    EXPECT_EQ(tools, (std::vector<int>{40189, 40190, 0, 40181, 40182, 0, 40183, 40184, 40185, 0, 40186, 40187}));
    EXPECT_EQ(kit::script::Tool_Bar(1, s.ModeWindow)[0].tip, "Contour Plot");
    EXPECT_EQ(kit::script::Tool_Bar_Count(0), 0);
    // Its commands come from its window, through the mode's loop.
    kit::script::Settle();
    kit::script::Choose_Menu(res::Cmd_2D_Omega);
    int kind = 0;
    kit::Message sent;
    ASSERT_TRUE(kit::WMessagePeek(kind, sent));
    EXPECT_EQ(sent.win, s.ModeWindow);
    EXPECT_EQ(sent.value1, res::Cmd_2D_Omega);
    EXPECT_TRUE(Checked(res::Cmd_2D_Contour) && Checked(res::Cmd_2D_Linear) && Checked(res::Cmd_2D_Rectangle));
    press(res::Cmd_2D_Cross_Section);
    EXPECT_EQ(s.ChildView2D, 1);
    EXPECT_EQ(s.SelectKind, 1);
    EXPECT_TRUE(Checked(res::Cmd_2D_Line) && !Checked(res::Cmd_2D_Rectangle));
    s.CrossSectionWindow = kit::WindowOpenChild({.width = 220, .height = 280});
    const int section = s.CrossSectionWindow;
    // 3D while the section is checked: the section unchecked, its window left open.
    press(res::Cmd_2D_Surface);
    EXPECT_EQ(s.ChildView2D, 2);
    EXPECT_FALSE(Checked(res::Cmd_2D_Cross_Section));
    EXPECT_TRUE(Checked(res::Cmd_2D_Surface) && Checked(res::Cmd_2D_Rectangle));
    EXPECT_TRUE(kit::Window_Is_Open(section));
    press(res::Cmd_2D_Cross_Section);
    press(res::Cmd_2D_Cross_Section);  // twice: closed, back to the rectangle
    EXPECT_EQ(s.ChildView2D, 0);
    EXPECT_EQ(s.SelectKind, 0);
    EXPECT_FALSE(kit::Window_Is_Open(section));
    EXPECT_EQ(s.CrossSectionWindow, -1);
    EXPECT_EQ(pictures, 0);  // no redraw so far
    press(res::Cmd_2D_Logarithmic);
    EXPECT_EQ(s.IntensityScale, 1);
    EXPECT_TRUE(Checked(res::Cmd_2D_Logarithmic) && !Checked(res::Cmd_2D_Linear) && !Checked(res::Cmd_2D_Square_Root));
    press(res::Cmd_2D_Square_Root);
    EXPECT_EQ(s.IntensityScale, 2);
    EXPECT_EQ(pictures, 2);
    // The omega display: child views ignored, the frame fields disabled.
    press(res::Cmd_2D_Omega);
    EXPECT_EQ(s.DisplayMode2D, 1);
    EXPECT_EQ(pictures, 2);
    press(res::Cmd_2D_Cross_Section);
    press(res::Cmd_2D_Surface);
    EXPECT_EQ(s.ChildView2D, 0);
    EXPECT_FALSE(Checked(res::Cmd_2D_Cross_Section) || Checked(res::Cmd_2D_Surface));
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    EXPECT_EQ(kit::Field_State(res::Panel_Shown_Frame), kit::Field_Disabled);
    press(res::Cmd_2D_Contour);
    EXPECT_EQ(s.DisplayMode2D, 0);
    EXPECT_EQ(pictures, 3);
    kit::WDialogSelect(res::Dialog_Numor_Panel);
    EXPECT_EQ(kit::Field_State(res::Panel_Shown_Frame), kit::Field_Enabled);
    EXPECT_EQ(kit::Field_State(res::Panel_Maximum_Frame), kit::Field_Enabled);
    pd::Reset_Toolbar_2D();
    EXPECT_TRUE(Checked(res::Cmd_2D_Linear) && !Checked(res::Cmd_2D_Square_Root));
    pd::Leave_Detector2D();
    pd::Drawing2D() = pd::Detector2D_Drawing{};
}

// A picture of the given shape with v(i, j) = i + 10 j, the zone on display, the 3D window open
// and its close queued, so the surface's loop ends after the messages before it.
void Surface_Session(int columns, int rows, std::array<float, 4> zone, const std::vector<std::pair<int, kit::Message>>& first)
{
    pd::Detector2D_State& s = pd::Detector2D();
    s.Image2D = arrays::Array<float, 2>(columns, rows);
    for (int j = 1; j <= rows; ++j)
        for (int i = 1; i <= columns; ++i) s.Image2D(i, j) = static_cast<float>(i + 10 * j);
    pd::Main_Plot_Type& p = pd::Main_Plot();
    p.xmin_win = zone[0], p.xmax_win = zone[1], p.ymin_win = zone[2], p.ymax_win = zone[3];
    s.Surface3DWindow = kit::WindowOpenChild({.width = 220, .height = 280}, kit::Child_OpenGL);
    // As in the mode, where the mouse's messages come; the release is queued with the press.
    for (int kind : {kit::Mouse_Button_Down, kit::Mouse_Move, kit::Mouse_Button_Up}) kit::WMessageEnable(kind, true);
    for (auto [kind, m] : first) {
        m.win = s.Surface3DWindow;
        kit::script::Queue(kind, m);
    }
    kit::script::Queue(kit::Close_Request, kit::Message{s.Surface3DWindow});
    pd::Plot_Surface_3D();
}

TEST(DetectorSurface, ZonesGiveTheirVerticesAndFacetsWithinThePicture)
{
    Session main;
    pd::Reset_Detector2D();
    pd::Detector2D_State& s = pd::Detector2D();
    s.PixelsX = s.PixelsY = 32;
    struct Case {
        int columns, rows;
        std::array<float, 4> zone;
        int vertices, facets;
        bool refused;
    } cases[] = {
        {32, 32, {10.4f, 13.4f, 2.5f, 5.6f}, 16, 9, false},  // nearest integers 10..13, 3..6
        {6, 4, {1, 32, 1, 32}, 24, 15, false},               // a map of its own shape: 6 x 4, not 32 x 32
        {32, 32, {5, 7, 1, 32}, 3 * 32, 0, true},            // two cells wide
        {32, 32, {-3, 2.4f, -3, 40}, 2 * 32, 0, true},
    };
    for (const Case& c : cases) {
        kit::script::Reset();
        kit::WindowOpen({.title = "Pendrake"});
        Surface_Session(c.columns, c.rows, c.zone, {});
        EXPECT_EQ(kit::W3d_Vertex_Count(), c.vertices) << c.columns << " " << c.zone[1];
        EXPECT_EQ(kit::W3d_Facet_Count(), c.facets);
        EXPECT_EQ(kit::script::Box_Texts().size(), c.refused ? 1u : 0u);
        if (c.refused) { EXPECT_EQ(kit::script::Box_Texts()[0], "You need to increase the zone to PLOT"); }
        // Refused, the window stays open and empty; shown, its close ends it.
        EXPECT_EQ(s.Surface3DWindow == -1, !c.refused);
        const auto& m = kit::W3d_Current();
        for (std::size_t f = 0; f < m.facets.size(); ++f)
            for (int v : m.facets[f].vertices) EXPECT_LE(v, c.vertices);
    }
    // The first facet joins (c, r), (c + 1, r), (c + 1, r + 1), (c, r + 1) of a 4 x 4 zone.
    kit::script::Reset();
    kit::WindowOpen({.title = "Pendrake"});
    Surface_Session(32, 32, {10, 13, 3, 6}, {});
    EXPECT_EQ(kit::W3d_Current().facets[0].vertices, (std::vector<int>{1, 2, 6, 5}));
    EXPECT_EQ(kit::W3d_Current().material_rgb.at(0), 255 * 65536);
}

TEST(DetectorSurface, TheWheelKeepsItsLimitsAndADragTurnsTheEye)
{
    Session main;
    pd::Reset_Detector2D();
    EXPECT_EQ(pd::Surface_Start_Distance(1000), 3000);
    EXPECT_EQ(pd::Surface_Start_Distance(0), 10);  // an all-zero picture: the eye off its target
    pd::Surface_View_State v;
    v.distance = 3000;
    pd::Wheel_Surface(v, kit::Wheel_Backwards);
    EXPECT_EQ(v.distance, 500);
    pd::Wheel_Surface(v, kit::Wheel_Backwards);
    EXPECT_EQ(v.distance, 500);
    v.distance = 17;
    pd::Wheel_Surface(v, kit::Wheel_Forwards);
    EXPECT_EQ(v.distance, 12);
    pd::Wheel_Surface(v, kit::Wheel_Forwards);
    EXPECT_EQ(v.distance, 10);
    // The surface opens seen from 30 degrees above its plane, from the side of its first rows, not
    // from straight above (a flat square): the eye's direction (0, -cos 30, sin 30).
    Surface_Session(8, 8, {1, 8, 1, 8}, {});
    // From at least three times the zone's highest, 8 + 80 brought down to three times its side
    // of 7 cells; farther when its top would stand out of the window.
    const float start = pd::Surface_View().distance;
    EXPECT_GE(start, 3 * 21.0f);
    EXPECT_NEAR(pd::Surface_View().view[8], 0.0, 1e-5);
    EXPECT_NEAR(pd::Surface_View().view[9], -std::cos(M_PI / 6), 1e-5);
    EXPECT_NEAR(pd::Surface_View().view[10], std::sin(M_PI / 6), 1e-5);
    // Through the window's own loop: a notch nearer, then a drag left by a quarter of the window's
    // height turns the eye 45 degrees about the view's vertical: its direction sin 45 along x and
    // cos 45 of the start's.
    kit::Message press, move, release, wheel;
    press.button = 1, press.x = 100, press.y = 100;
    move.x = 30, move.y = 100;
    release.button = 1;
    wheel.button = kit::Wheel_Forwards;
    Surface_Session(8, 8, {1, 8, 1, 8}, {{kit::Mouse_Button_Down, wheel}, {kit::Mouse_Button_Down, press},
                                          {kit::Mouse_Move, move}, {kit::Mouse_Button_Up, release}});
    const pd::Surface_View_State& s = pd::Surface_View();
    EXPECT_NEAR(s.distance, start - 5, 1e-4f);
    EXPECT_NEAR(s.view[8], std::sin(0.25 * M_PI), 1e-5);
    EXPECT_NEAR(s.view[9], -std::cos(0.25 * M_PI) * std::cos(M_PI / 6), 1e-5);
    EXPECT_NEAR(s.view[10], std::cos(0.25 * M_PI) * std::sin(M_PI / 6), 1e-5);
    EXPECT_FALSE(s.turning);
    EXPECT_EQ(s.target, (std::array<float, 2>{4.5f, 4.5f}));
    // Then a drag down by as much turns it about x.
    pd::Surface_View_State t;
    t.view = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    t.last_x = 0, t.last_y = 0;
    pd::Turn_Surface(t, 0, 70, 280);
    EXPECT_NEAR(t.view[9], -std::sin(0.25 * M_PI), 1e-5);
    EXPECT_NEAR(t.view[10], std::cos(0.25 * M_PI), 1e-5);
}

// The shared scan on a 64 x 64 detector, its counts Gaussian spots of sigma 0.04 at every integer
// (h, k, l); the spots some reading comes within 0.03 of are listed.
constexpr int Grid_Pixels = 64;

std::vector<std::array<int, 3>> Spot_Numor(int frames, float omega0, float step)
{
    std::vector<std::array<int, 3>> near;
    detector_test::Shown_Omega_Scan(Grid_Pixels, frames, omega0, step, [&](int x, int y, int k) {
        halvane::math3d::Vec3_SP h{};
        EXPECT_TRUE(pd::Pixel_HKL(x, y, k, h));
        double d2 = 0;
        for (int c = 0; c < 3; ++c) d2 += std::pow(h[c] - std::round(h[c]), 2);
        const std::array<int, 3> spot = {static_cast<int>(std::lround(h[0])), static_cast<int>(std::lround(h[1])),
                                         static_cast<int>(std::lround(h[2]))};
        if (d2 < 0.03 * 0.03 && std::find(near.begin(), near.end(), spot) == near.end()) near.push_back(spot);
        return static_cast<float>(1000.0 * std::exp(-d2 / (2 * 0.04 * 0.04)));
    });
    return near;
}

TEST(DetectorGrid, SpotsOfAKnownOrientationAreFoundWhereTheyLie)
{
    Session main;
    pd::Reset_Detector2D();
    kit::script::Reset();
    kit::WindowOpen({.title = "Pendrake"});
    const std::vector<std::array<int, 3>> near = Spot_Numor(60, -30.0f, 1.5f);
    pd::Build_Reciprocal_Grid();
    const pd::Detector2D_State& s = pd::Detector2D();
    const pd::Reciprocal_Grid_State& g = pd::Reciprocal_Grid();
    ASSERT_GT(s.SectionsH * s.SectionsK * s.SectionsL, 0);
    const double cells = static_cast<double>(s.SectionsH) * s.SectionsK * s.SectionsL, readings = 60.0 * 64 * 64;
    EXPECT_GT(cells / readings, 0.7);
    EXPECT_LT(cells / readings, 1.4);
    EXPECT_EQ(static_cast<int>(s.QH_Values.size()), s.SectionsH);
    EXPECT_FLOAT_EQ(s.QL_Values[1] - s.QL_Values[0], g.GridSteps[2]);
    // Every spot a reading came near: the largest cell around it lies within a step of it (a cell
    // i holding the readings about min + i step).
    const std::array<int, 3> div = {s.SectionsH, s.SectionsK, s.SectionsL};
    int spots = 0;
    for (const std::array<int, 3>& spot : near) {
        std::array<int, 3> at{};
        bool inside = true;
        for (int c = 0; c < 3; ++c) {
            at[c] = static_cast<int>(std::lround((static_cast<float>(spot[c]) - g.GridHKLMin[c]) / g.GridSteps[c]));
            inside = inside && at[c] >= 4 && at[c] <= div[c] - 3;
        }
        if (!inside) continue;
        std::array<int, 3> best = at;
        for (int a = -3; a <= 3; ++a)
            for (int b = -3; b <= 3; ++b)
                for (int c = -3; c <= 3; ++c)
                    if (s.RecVolume(at[0] + a, at[1] + b, at[2] + c) > s.RecVolume(best[0], best[1], best[2]))
                        best = {at[0] + a, at[1] + b, at[2] + c};
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(std::fabs(g.GridHKLMin[c] + static_cast<float>(best[c]) * g.GridSteps[c] - static_cast<float>(spot[c])),
                      g.GridSteps[c])
                << spot[0] << " " << spot[1] << " " << spot[2] << " axis " << c;
        EXPECT_GT(s.RecVolume(best[0], best[1], best[2]), 300.0f);
        ++spots;
    }
    EXPECT_GE(spots, 1);
}

TEST(DetectorGrid, SingleFramesStepByPixelsAndZeroStepsAreRefused)
{
    Session main;
    pd::Reset_Detector2D();
    kit::script::Reset();
    kit::WindowOpen({.title = "Pendrake"});
    Spot_Numor(1, 20.0f, 0.25f);
    pd::Build_Reciprocal_Grid();
    EXPECT_GT(pd::Detector2D().SectionsH, 0);
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    // A singular-looking numor: every pixel at one (h, k, l) gives no step.
    halvane::sxtal::Set_Detector_Geometry(488.0f, 0.0f, 0.0f, Grid_Pixels, Grid_Pixels, 2);
    pd::Detector2D().Numors2D[0].Frame_Values.fill(0.0f);
    pd::Build_Reciprocal_Grid();
    EXPECT_EQ(pd::Detector2D().SectionsH, 0);
    EXPECT_FALSE(pd::Detector2D().RecVolume.allocated());
    ASSERT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(kit::script::Box_Texts()[0], "No reciprocal-space grid: the numor's step along h is zero");
}

TEST(DetectorGrid, GapsFillFromTheVolumeBeforeThePass)
{
    arrays::Array<float, 3> v(4, 4, 3);
    v.fill(0.0f);
    v(2, 2, 2) = 0.0005f;  // positive but below 0.001: filled as if empty
    v(1, 2, 2) = 6.0f;
    v(3, 2, 2) = 0.0f;     // empty, its neighbour (2,2,2) taken as it was
    v(2, 3, 2) = 3.0f;
    v(4, 3, 2) = 12.0f;
    v(1, 1, 1) = 0.0f;     // on a face: never filled
    pd::Fill_Grid_Gaps(v);
    EXPECT_FLOAT_EQ(v(2, 2, 2), (6.0f + 0 + 0 + 3.0f + 0 + 0) / 6);
    EXPECT_FLOAT_EQ(v(3, 2, 2), (0.0005f + 0 + 0 + 0 + 0 + 0) / 6);
    EXPECT_FLOAT_EQ(v(3, 3, 2), (3.0f + 12.0f + 0 + 0 + 0 + 0) / 6);
    EXPECT_FLOAT_EQ(v(2, 3, 2), 3.0f);
    EXPECT_FLOAT_EQ(v(1, 1, 1), 0.0f);
    EXPECT_FLOAT_EQ(v(2, 2, 1), 0.0f);  // on the l face
}

}  // namespace
