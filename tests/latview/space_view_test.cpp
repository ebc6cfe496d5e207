// Latview's 3D view and mouse: the spots drawn far ones first in their tag classes, filtered by
// d and the box, the axes and edge lattices of the cells, into the bitmap copied onto the window;
// the drag's rotations against numpy by the held code, the translate and zoom steps, their pace;
// the 3D commands through the loop (Open of an electron-diffraction file, 3D from the plane view,
// Locate new center) and the plane view's hover.
#include <gtest/gtest.h>

#include <cmath>

#include "common/capture.h"
#include "latview_reference.h"
#include "recipview/ed_planes.h"
#include "recipview/latview_state.h"
#include "recipview/lattice_points.h"
#include "recipview/main_window.h"
#include "recipview/plane_view.h"
#include "recipview/space_view.h"
#include "recipview/view_mouse.h"
#include "resources/latview/menu_30001.h"

namespace {

namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;
using Kind = kit::model::Draw_Op::Kind;
using latview_test::Session;

bool Checked(int c) { return kit::WMenuGetState(c, kit::Item_Checked) == 1; }
bool Enabled(int c) { return kit::WMenuGetState(c, kit::Item_Enabled) == 1; }

const std::vector<kit::model::Draw_Op>& Bitmap_Ops() { return kit::model::S().bitmaps[lv::Drawing().View_Bitmap].ops; }

int Bitmap_Count(Kind kind)
{
    int n = 0;
    for (const auto& op : Bitmap_Ops()) n += op.kind == kind;
    return n;
}

// Segments drawn as lines or in polylines, in one colour.
int Segments(int colour)
{
    int n = 0;
    for (const auto& op : Bitmap_Ops()) {
        if (op.colour != colour) continue;
        if (op.kind == Kind::Line) ++n;
        if (op.kind == Kind::Polyline) n += static_cast<int>(op.points.size()) - 1;
    }
    return n;
}

// A 3D view of the given spots and one cubic cell (a* = 0.25) without a file.
void Space_View(const std::vector<std::array<float, 5>>& spots, const std::vector<bool>& in_box)
{
    lv::Visualiser_Model& m = lv::Model();
    m.Spot_Table = spots;
    m.Spot_In_Box = in_box;
    m.N_Spots = static_cast<int>(spots.size());
    m.D_Min = 1.0f;
    m.View_Box = {-1, -1, -1, 1, 1, 1};
    halvane::cells::Set_Crystal_Cell({4, 4, 4}, {90, 90, 90}, m.Cells[0]);
    halvane::cells::Set_Crystal_Cell({5, 5, 5}, {90, 90, 90}, m.Cells[1]);
    m.N_Cells = 2;
    lv::Set_Cell_Axes();
    lv::View().Mode_3D = true;
    lv::Drawing().Show_Intensities = true;
    kit::IGrSelect(kit::Target_Window, 0);
    lv::Set_Plane_Units();
}

TEST(LatviewSpaceView, SpotsByDepthTheirClassesFiltersAndFrames)
{
    Session session("latview_space_view");
    // Tags 10, 20, 210: classes 1, 2 (nint(10 / 10) = 1 raised... ) and 20; z decides the order.
    Space_View({{0.1f, 0.1f, 0.5f, 10, 2}, {0.2f, 0.1f, -0.5f, 210, 2}, {0.3f, 0.1f, 0.0f, 20, 2},
                {0.4f, 0.1f, 0.9f, 10, 0.5f}, {0.5f, 0.1f, 0.9f, 10, 2}},
               {true, true, true, true, false});
    lv::Drawing().Plot_Cell = {false, true, false};
    lv::Cell_Ranges()[1] = {{{-1, 1}, {-1, 1}, {-1, 1}}};
    lv::Draw_Space_View();
    const lv::Drawing_State& d = lv::Drawing();
    std::vector<const kit::model::Draw_Op*> circles;
    for (const auto& op : Bitmap_Ops())
        if (op.kind == Kind::Circle) circles.push_back(&op);
    ASSERT_EQ(circles.size(), 3u) << "a spot below d_min and one outside the box are not drawn";
    const float scale = d.Plot_Scale;
    EXPECT_NEAR(circles[0]->x1, 0.2f * scale, 1e-3) << "the farthest (smallest z) first";
    EXPECT_NEAR(circles[1]->x1, 0.3f * scale, 1e-3);
    EXPECT_NEAR(circles[2]->x1, 0.1f * scale, 1e-3);
    EXPECT_NEAR(circles[0]->x2, 0.004f * scale, 1e-4) << "radius 0.004 1/angstrom";
    EXPECT_EQ(circles[0]->colour, lv::Kit_Colour(d.Intensity_Colours[19])) << "the largest tag: class 20";
    EXPECT_EQ(circles[1]->colour, lv::Kit_Colour(d.Intensity_Colours[0])) << "nint(10/10) = 1";
    EXPECT_EQ(circles[2]->colour, lv::Kit_Colour(d.Intensity_Colours[0])) << "the smallest tag: class 1";
    // Axes of cell 1 only; the edge lattice of cell 2 in its colours: 3 x 3 lines a direction.
    for (std::size_t a = 0; a < 3; ++a) EXPECT_EQ(Segments(lv::Kit_Colour(d.Axis_Colours[0][a])), 1) << a;
    for (std::size_t a = 0; a < 3; ++a) EXPECT_EQ(Segments(lv::Kit_Colour(d.Axis_Colours[1][a])), 9) << a;
    for (std::size_t i = 0; i < 3; ++i)
        for (std::size_t j = 0; j < 3; ++j) EXPECT_NEAR(d.View_Rotation[i][j], i == j ? 1.0f : 0.0f, 1e-6);
    ASSERT_FALSE(latview_test::Window_Ops().empty());
    EXPECT_EQ(latview_test::Window_Ops().front().kind, Kind::Bitmap) << "the bitmap copied onto the window";

    // One tag: every spot in class 1; spots switched off: none drawn.
    for (auto& s : lv::Model().Spot_Table) s[3] = 10;
    lv::Draw_Space_View();
    for (const auto& op : Bitmap_Ops())
        if (op.kind == Kind::Circle) {
            EXPECT_EQ(op.colour, lv::Kit_Colour(d.Intensity_Colours[0]));
        }
    lv::Drawing().Show_Intensities = false;
    lv::Draw_Space_View();
    EXPECT_EQ(Bitmap_Count(Kind::Circle), 0);
}

kit::Message Move(int x, int y, int code)
{
    kit::Message m;
    m.x = x, m.y = y, m.value2 = code;
    kit::Units_From_Pixel(x, y, m.gx, m.gy);
    return m;
}

// A drag from (400, 300) by (dx, dy) with the code, in an 800 x 600 window.
void Drag(int dx, int dy, int code)
{
    lv::View_State& v = lv::View();
    v.Dragging = true;
    v.Press_Pixel = {400, 300};
    kit::Units_From_Pixel(400, 300, v.Press_Point[0], v.Press_Point[1]);
    lv::Handle_Mouse_Move(Move(400 + dx, 300 + dy, code));
}

void Expect_Vector(const lv::Vec3_SP& v, const std::vector<double>& ref, std::size_t from, const std::string& what)
{
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(v[i], ref[from + i], 2e-6) << what << " component " << i;
}

TEST(LatviewViewMouse, DragRotationsAgainstNumpy)
{
    Session session("latview_drags");
    kit::script::Resize_Window(0, 800, 600);
    const latview_test::Reference_Entry e = latview_test::Reference("drag", 5);
    ASSERT_EQ(kit::Window_Width(0), static_cast<int>(e.values.at(1)));
    const std::array<float, 5> spot = {static_cast<float>(e.values[3]), static_cast<float>(e.values[4]),
                                       static_cast<float>(e.values[5]), 10, 2};
    for (std::size_t c = 0; c < e.rows.size(); ++c) {
        const std::vector<double>& row = e.rows[c];
        const std::string what = e.words[c] + " " + std::to_string(static_cast<int>(row[1])) + " " + std::to_string(static_cast<int>(row[2]));
        struct Code {
            int code;
            bool spots, base, current;
        };
        for (const Code k : {Code{4, true, true, true}, Code{5, false, false, true}, Code{6, true, true, false}, Code{16, false, false, false}}) {
            latview_test::Reset_Program();
            Space_View({spot}, {true});
            lv::Model().Cell_Frames[0][1] = lv::Model().Current_Frames[0][1] = {spot[0], spot[1], spot[2]};
            lv::View().Mouse_Rotate_XY = e.words[c] == "xy";
            lv::View().Mouse_Rotate_Z = e.words[c] == "z";
            Drag(static_cast<int>(row[1]), static_cast<int>(row[2]), k.code);
            const lv::Visualiser_Model& m = lv::Model();
            const std::vector<double> unturned = {spot[0], spot[1], spot[2]};
            Expect_Vector({m.Spot_Table[0][0], m.Spot_Table[0][1], m.Spot_Table[0][2]}, k.spots ? row : unturned, k.spots ? 3 : 0,
                          what + " spot, code " + std::to_string(k.code));
            Expect_Vector(m.Cell_Frames[0][1], k.base ? row : unturned, k.base ? 3 : 0, what + " base frame, code " + std::to_string(k.code));
            Expect_Vector(m.Current_Frames[0][1], k.current ? row : unturned, k.current ? 3 : 0,
                          what + " current frame, code " + std::to_string(k.code));
        }
    }
}

TEST(LatviewViewMouse, TranslateZoomAndSpotsOff)
{
    Session session("latview_translate_zoom");
    kit::script::Resize_Window(0, 800, 600);
    Space_View({{0.2f, 0.3f, 0.1f, 10, 2.5f}}, {true});
    lv::Drawing().Move_Cell = {true, false, true};
    lv::View_State& v = lv::View();
    v.Mouse_Translate = true;
    Drag(40, -20, 4);
    const float scale = lv::Drawing().Plot_Scale;
    EXPECT_NEAR(lv::Drawing().Shift_X, 40.0f / scale, 1e-4) << "one unit a pixel";
    EXPECT_NEAR(lv::Drawing().Shift_Y, 20.0f / scale, 1e-4) << "y up in the units";
    v.Mouse_Translate = false;
    v.Mouse_Zoom = true;
    const float a_star = lv::Model().Current_Frames[1][1][0];
    for (const auto& [dy, f] : {std::pair{-10, 1.1f}, std::pair{10, 0.9f}, std::pair{0, 1.0f}}) {
        const float x = lv::Model().Spot_Table[0][0], zoom = v.Zoom_Factor, a = lv::Model().Current_Frames[1][1][0];
        Drag(5, dy, 4);
        EXPECT_NEAR(lv::Model().Spot_Table[0][0], x * f, 1e-6) << dy;
        EXPECT_NEAR(v.Zoom_Factor, zoom * f, 1e-6) << dy;
        EXPECT_NEAR(lv::Model().Current_Frames[1][1][0], a * f, 1e-6) << "a fixed cell's current frame is scaled too";
    }
    EXPECT_NEAR(lv::Model().Current_Frames[1][1][0], a_star * 0.99f, 1e-6);
    EXPECT_EQ(lv::Model().Spot_Table[0][4], 2.5f) << "the d-spacing is not zoomed";
    EXPECT_NEAR(lv::Model().Spot_Table[0][3], 10.0f * 0.99f, 1e-5) << "the tag is";

    // Spots off: rotate and zoom change nothing, translate still shifts.
    lv::Drawing().Show_Intensities = false;
    const auto spot = lv::Model().Spot_Table[0];
    Drag(30, 30, 4);
    v.Mouse_Zoom = false;
    v.Mouse_Rotate_XY = true;
    Drag(30, 30, 4);
    EXPECT_EQ(lv::Model().Spot_Table[0], spot);
}

std::chrono::steady_clock::time_point Fake_Now;
std::chrono::steady_clock::time_point Fake_Clock() { return Fake_Now; }

TEST(LatviewViewMouse, ADragRedrawsAtMostAboutThirtyTimesASecond)
{
    Session session("latview_drag_pace");
    Space_View({{0.2f, 0.3f, 0.1f, 10, 2.5f}}, {true});
    lv::View().Mouse_Rotate_XY = true;
    Fake_Now = std::chrono::steady_clock::time_point{} + std::chrono::hours(1);
    lv::Set_Drag_Clock(&Fake_Clock);
    int draws = 0;
    for (int i = 0; i < 100; ++i) {
        kit::model::S().bitmaps[lv::Drawing().View_Bitmap].ops.clear();
        Drag(1, 1, 4);
        draws += !Bitmap_Ops().empty();
        Fake_Now += std::chrono::milliseconds(2);
    }
    EXPECT_GE(draws, 6);
    EXPECT_LE(draws, 7) << "200 ms of moves";
    // The move put off last is drawn when its timer comes.
    kit::model::S().bitmaps[lv::Drawing().View_Bitmap].ops.clear();
    kit::Message timer;
    timer.value1 = lv::Drag_Redraw_Timer;
    EXPECT_TRUE(lv::Serve_Message(kit::Timer_Expired, timer));
    EXPECT_FALSE(Bitmap_Ops().empty());
    lv::Set_Drag_Clock(nullptr);
}

// Drags of the 3D view as the user makes them, each message through the program's loop: Ctrl
// turns only the movable cells' current frames, Shift the spots and the base frames, a plain
// drag all three.
TEST(LatviewViewMouse, CtrlAndShiftDragsTurnWhatTheirKeysChoose)
{
    Session session("latview_held_keys");
    bremtok_test::Console_Capture console;
    latview_test::Open_Fixtures(session, "tilt.kvf", "tilt.eld");
    ASSERT_TRUE(lv::View().Mode_3D);
    ASSERT_TRUE(lv::View().Mouse_Rotate_XY);
    ASSERT_GT(lv::Model().N_Spots, 0);
    ASSERT_GE(lv::Model().N_Cells, 1);
    ASSERT_TRUE(lv::Drawing().Move_Cell[0]);
    // One pointer message as the user gives it, served before the next comes (a press enables
    // the releases).
    auto Pointer = [](int kind, int x, int y, int keys) {
        kit::script::Mouse(0, kind, x, y, 1, keys);
        int k = 0;
        kit::Message m;
        while (kit::WMessagePeek(k, m)) lv::Serve_Message(k, m);
    };
    struct Case {
        const char* what;
        int keys;
        bool spots, base, current;
    };
    for (const Case& c : {Case{"Ctrl", kit::Held_Ctrl, false, false, true}, Case{"Shift", kit::Held_Shift, true, true, false},
                          Case{"plain", 0, true, true, true}}) {
        const auto spot = lv::Model().Spot_Table[0];
        const auto base = lv::Model().Cell_Frames[0][1], current = lv::Model().Current_Frames[0][1];
        Pointer(kit::Mouse_Button_Down, 300, 200, c.keys);
        Pointer(kit::Mouse_Move, 340, 230, c.keys);
        Pointer(kit::Mouse_Button_Up, 340, 230, c.keys);
        EXPECT_FALSE(lv::View().Dragging) << c.what;
        EXPECT_EQ(lv::Model().Spot_Table[0] != spot, c.spots) << c.what;
        EXPECT_EQ(lv::Model().Cell_Frames[0][1] != base, c.base) << c.what;
        EXPECT_EQ(lv::Model().Current_Frames[0][1] != current, c.current) << c.what;
    }
    // Both keys held: no code the view acts on, nothing turns.
    const auto spot = lv::Model().Spot_Table[0];
    const auto current = lv::Model().Current_Frames[0][1];
    Pointer(kit::Mouse_Button_Down, 300, 200, kit::Held_Ctrl | kit::Held_Shift);
    Pointer(kit::Mouse_Move, 340, 230, kit::Held_Ctrl | kit::Held_Shift);
    Pointer(kit::Mouse_Button_Up, 340, 230, 0);
    EXPECT_FALSE(lv::View().Dragging);
    EXPECT_EQ(lv::Model().Spot_Table[0], spot);
    EXPECT_EQ(lv::Model().Current_Frames[0][1], current);
}

TEST(LatviewSpaceCommands, ElectronDiffractionFileOpensInThe3DView)
{
    Session session("latview_open_3d");
    bremtok_test::Console_Capture console;
    latview_test::Open_Fixtures(session, "tilt.kvf", "tilt.eld");
    ASSERT_EQ(lv::Model().Reader_Status, 0);
    EXPECT_TRUE(lv::View().Mode_3D);
    EXPECT_FALSE(lv::View().Mode_2D);
    EXPECT_TRUE(Checked(res::Cmd_View_3D));
    EXPECT_FALSE(Enabled(res::Cmd_View_2D));
    EXPECT_TRUE(Enabled(res::Cmd_ED_Angles));
    EXPECT_TRUE(Checked(res::Cmd_Rotate_XY));
    EXPECT_TRUE(lv::View().Mouse_Rotate_XY);
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    EXPECT_EQ(kit::script::Tool_Bar(2).front().command, res::Tool_Bar_30103[0].command);
    EXPECT_TRUE(lv::Drawing().Show_Intensities);
    EXPECT_GT(lv::Model().N_Spots, 0);
    EXPECT_EQ(Bitmap_Count(Kind::Circle), lv::Model().N_Spots) << "every spot lies within d_min and the box";
    EXPECT_TRUE(lv::Model().Model_Reflections.Ref.empty()) << "the spot count is not the reflections'";
    EXPECT_EQ(lv::Drawing().Plot_Scale, std::min(0.9f * kit::Window_Width(0), 0.9f * kit::Window_Height(0)) / 2.5f)
        << "the units of +-1/d_min";

    // A left drag through the loop turns the spots (the press reaches the loop); the release ends it.
    kit::script::Mouse(0, kit::Mouse_Button_Down, 100, 100, 1);
    int kind = 0;
    kit::Message down;
    ASSERT_TRUE(kit::WMessagePeek(kind, down)) << "button presses are enabled";
    ASSERT_EQ(kind, kit::Mouse_Button_Down);
    lv::Serve_Message(kind, down);
    EXPECT_TRUE(lv::View().Dragging);
    const auto before = lv::Model().Spot_Table[0];
    kit::Message move = down;
    move.x = 140;
    lv::Serve_Message(kit::Mouse_Move, move);
    EXPECT_NE(lv::Model().Spot_Table[0][0], before[0]);
    lv::Serve_Message(kit::Mouse_Button_Up, move);
    EXPECT_FALSE(lv::View().Dragging);
    // A drag with the right button never turns: its moves hold the right button.
    auto Pull = [](int expected) {
        int kind = 0;
        kit::Message m;
        EXPECT_TRUE(kit::WMessagePeek(kind, m));
        EXPECT_EQ(kind, expected);
        return m;
    };
    kit::script::Mouse(0, kit::Mouse_Button_Down, 100, 100, 2);
    lv::Serve_Message(kit::Mouse_Button_Down, Pull(kit::Mouse_Button_Down));
    const auto kept = lv::Model().Spot_Table[0];
    kit::script::Mouse(0, kit::Mouse_Move, 140, 100, 2);
    lv::Serve_Message(kit::Mouse_Move, Pull(kit::Mouse_Move));
    EXPECT_EQ(lv::Model().Spot_Table[0], kept);
    kit::script::Mouse(0, kit::Mouse_Button_Up, 140, 100, 2);
    lv::Serve_Message(kit::Mouse_Button_Up, Pull(kit::Mouse_Button_Up));

    // Translate, then Locate new center: the shift back to zero and the rotate mode.
    latview_test::Command(res::Cmd_Translate);
    lv::Drawing().Shift_X = 0.3f;
    latview_test::Command(res::Cmd_New_Centre);
    EXPECT_EQ(lv::Drawing().Shift_X, 0.0f);
    EXPECT_TRUE(Checked(res::Cmd_Rotate_XY));
    EXPECT_FALSE(Checked(res::Cmd_Translate));
    EXPECT_TRUE(lv::View().Mouse_Rotate_XY);
    EXPECT_FALSE(lv::View().Mouse_Translate);

    // Determine Unit Cell from the menu installs the tilt series' cell.
    latview_test::Command(res::Cmd_Determine_Cell);
    EXPECT_NEAR(lv::Model().Cells[0].Cell_Lengths[0], 4.0f, 0.02f);
}

TEST(LatviewSpaceCommands, PlaneViewTo3DAndTheHover)
{
    Session session("latview_plane_to_3d");
    bremtok_test::Console_Capture console;
    latview_test::Open_Fixtures(session, "si.kvf", "si.kvf");
    ASSERT_TRUE(lv::View().Mode_2D);
    // The node under the mouse: its indices in status part 6.
    const lv::Visualiser_Model& m = lv::Model();
    ASSERT_FALSE(m.Plane_Points.Ref.empty());
    const float scale = lv::Drawing().Plot_Scale;
    kit::Message move;
    move.gx = m.Plane_Coordinates[0][0] * scale + 3.0f;
    move.gy = m.Plane_Coordinates[0][1] * scale - 3.0f;
    lv::Serve_Message(kit::Mouse_Move, move);
    const auto& h = m.Plane_Points.Ref[0].Hkl;
    EXPECT_EQ(kit::Status_Bar_Text(6), std::to_string(h[0]) + "  " + std::to_string(h[1]) + "  0");
    EXPECT_EQ(lv::View().Hover_HKL[2], 0) << "the layer of the c* view";
    // A file opened anew shows no indices of the one before.
    latview_test::Open((std::filesystem::current_path() / "si.kvf").string());
    EXPECT_EQ(kit::Status_Bar_Text(6), " ");

    latview_test::Command(res::Cmd_View_3D);
    EXPECT_TRUE(lv::View().Mode_3D);
    EXPECT_TRUE(Checked(res::Cmd_View_3D));
    EXPECT_FALSE(Checked(res::Cmd_View_2D));
    EXPECT_TRUE(Checked(res::Cmd_Rotate_XY));
    EXPECT_NE(lv::Drawing().View_Bitmap, 0);
    EXPECT_EQ(Segments(lv::Kit_Colour(lv::Drawing().Axis_Colours[0][0])), 1) << "the axes of cell 1";
    latview_test::Command(res::Cmd_View_2D);
    EXPECT_TRUE(lv::View().Mode_2D);
    EXPECT_EQ(lv::Drawing().View_Bitmap, 0);
}

TEST(LatviewViewMouse, MapDragTurnsTheSurfaceByTwoDegrees)
{
    Session session("latview_map_drag");
    lv::View_State& v = lv::View();
    lv::Drawing_State& d = lv::Drawing();
    v.Mode_2D = true;
    struct Case {
        float ex, ey;
        float azimuth, elevation;  // after the move, from 0 and 22.5
    };
    const Case cases[] = {{3, 2, 2, 24.5f}, {0, 0, -2, 20.5f}, {-1, -4, -2, 20.5f}};
    for (const Case& c : cases) {
        d.Map_Azimuth = 0.0f, d.Map_Elevation = 22.5f;
        v.Dragging = true;
        v.Press_Point = {10, 10};
        kit::Message m;
        m.gx = 10 + c.ex, m.gy = 10 + c.ey;
        lv::Handle_Mouse_Move(m);
        EXPECT_FLOAT_EQ(d.Map_Azimuth, c.azimuth) << c.ex;
        EXPECT_FLOAT_EQ(d.Map_Elevation, c.elevation) << c.ey;
        EXPECT_FLOAT_EQ(v.Press_Point[0], m.gx);
    }
    // Kept within 0..45, and modulo 360 with the sign of the dividend.
    d.Map_Elevation = 1.0f, d.Map_Azimuth = 359.0f;
    kit::Message up;
    up.gx = 20, up.gy = 0;
    v.Press_Point = {10, 10};
    lv::Handle_Mouse_Move(up);
    EXPECT_FLOAT_EQ(d.Map_Elevation, 0.0f);
    EXPECT_FLOAT_EQ(d.Map_Azimuth, 1.0f);
    v.Dragging = false;
    d.Map_Elevation = 10.0f;
    lv::Handle_Mouse_Move(up);
    EXPECT_FLOAT_EQ(d.Map_Elevation, 10.0f) << "no drag, no turn";
}

// A resize after the 3D view was fitted (the 3D tool bar's row is one) fits it again to the new
// size, keeping the turn and the zoom the user gave it.
TEST(LatviewSpaceCommands, AResizeFitsThe3DViewAgainKeepingTheTurnAndTheZoom)
{
    Session session("latview_refit");
    kit::script::Resize_Window(0, 800, 600);
    kit::script::Settle();
    latview_test::Open_Fixtures(session, "mono.kvf", "mono.ang");
    ASSERT_TRUE(lv::View().Mode_3D);
    const auto serve = [] {
        int kind = 0;
        kit::Message m;
        while (kit::WMessagePeek(kind, m)) lv::Serve_Message(kind, m);
    };
    // A turn by a drag, then a zoom by a drag in the zoom mode, each through the loop.
    for (const int command : {res::Cmd_Rotate_XY, res::Cmd_Zoom}) {
        latview_test::Command(command);
        kit::script::Mouse(0, kit::Mouse_Button_Down, 400, 300);
        kit::script::Mouse(0, kit::Mouse_Move, 440, 280);
        kit::script::Mouse(0, kit::Mouse_Button_Up, 440, 280);
        serve();
    }
    ASSERT_NE(lv::View().Zoom_Factor, 1.0f);
    const auto spots = lv::Model().Spot_Table;
    const float scale = lv::Drawing().Plot_Scale, zoom = lv::View().Zoom_Factor;
    kit::script::Resize_Window(0, 400, 300);
    serve();
    EXPECT_NEAR(lv::Drawing().Plot_Scale, scale / 2, 1e-4f * scale) << "fitted to the window half as large";
    EXPECT_EQ(lv::Model().Spot_Table, spots) << "the turn and the zoom kept";
    EXPECT_EQ(lv::View().Zoom_Factor, zoom);
}

}  // namespace
