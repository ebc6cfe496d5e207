// Latview's dynamic cell and intensity map on the headless kit: the trackbars by crystal system,
// the "Fine" ranges, the constraints and field states, the frames after a rotation against numpy
// (a committed fixture), a refused cell; the map's slab gathering, steps, title and window.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "dialog_steps.h"
#include "latview_session.h"
#include "recipview/dynamic_cell.h"
#include "recipview/intensity_map.h"
#include "recipview/lattice_points.h"
#include "recipview/modeless_events.h"
#include "resources/latview/dialogs_3.h"

namespace {

namespace lv = bremtok::latview;
namespace res = bremtok::resources::latview;
using latview_test::Model_Of;
using latview_test::Serve_Queue;
using latview_test::Session;
using latview_test::Toggle;

// The trackbar moved by the user: its position and the message the kit sends.
void Move(int parameter, int position)
{
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    // Placing the bar from code sends nothing, so the field change is built by hand below. Both
    // values name the same trackbar, as for a change within one field.
    kit::WDialogPutTrackbar(res::Dynamic_Trackbars[parameter], position);
    kit::Message m;
    m.win = res::Dialog_Dynamic_Cell;
    m.value1 = m.value2 = res::Dynamic_Trackbars[parameter];
    kit::script::Queue(kit::Field_Changed, m);
    // Serves the change before returning, so callers can check the cell straight after Move.
    Serve_Queue();
}

// Selects the dialog first, because field reads go to the current dialog and serving messages may
// have made another one current.
int Trackbar(int parameter)
{
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    int p = 0;
    kit::WDialogGetTrackbar(res::Dynamic_Trackbars[parameter], p);
    return p;
}

std::string Label(int field)
{
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    std::string s;
    kit::WDialogGetString(field, s);
    return s;
}

// Moves one bar per case and checks four places that must agree: the dynamic cell, all six bars,
// cell 1 of the model, and the b field of the dialog.
TEST(LatviewDynamicCell, TrackbarsActByCrystalSystem)
{
    struct Case {
        const char* group;
        std::array<float, 6> cell;
        int parameter, position;
        std::array<float, 6> expected;
        std::array<int, 6> trackbars;
    };
    // A new value is the reference times 1 + position/100 here: 4 at -20 gives 3.2, a beta of 100
    // at 10 gives 110, a gamma of 110 at -50 gives 55. A parameter fixed by the symmetry, such as
    // b in a tetragonal cell, keeps its value although its bar stays where it was put.
    const Case cases[] = {
        // Cubic: a +10 with the coarse divisor is 1.1 a on a, b, c, and moves the b and c bars.
        {"P m -3 m", {5, 5, 5, 90, 90, 90}, 0, 10, {5.5f, 5.5f, 5.5f, 90, 90, 90}, {10, 10, 10, 0, 0, 0}},
        {"P 4/m m m", {4, 4, 6, 90, 90, 90}, 0, -20, {3.2f, 3.2f, 6, 90, 90, 90}, {-20, -20, 0, 0, 0, 0}},
        {"P 4/m m m", {4, 4, 6, 90, 90, 90}, 1, 30, {4, 4, 6, 90, 90, 90}, {0, 30, 0, 0, 0, 0}},
        {"P 1 21/c 1", {5, 6, 7, 90, 100, 90}, 3, 20, {5, 6, 7, 90, 100, 90}, {0, 0, 0, 20, 0, 0}},
        {"P 1 21/c 1", {5, 6, 7, 90, 100, 90}, 5, 20, {5, 6, 7, 90, 100, 90}, {0, 0, 0, 0, 0, 20}},
        {"P 1 21/c 1", {5, 6, 7, 90, 100, 90}, 4, 10, {5, 6, 7, 90, 110, 90}, {0, 0, 0, 0, 10, 0}},
        {"P -1", {5, 6, 7, 80, 100, 110}, 5, -50, {5, 6, 7, 80, 100, 55}, {0, 0, 0, 0, 0, -50}},
    };
    for (const Case& c : cases) {
        Session session("latview_trackbars");
        Model_Of(c.cell, c.group);
        lv::Open_Dynamic_Cell_Dialog();
        EXPECT_EQ(kit::script::Dialog_Modality(res::Dialog_Dynamic_Cell), kit::Modeless);
        Move(c.parameter, c.position);
        const lv::Dynamic_Cell_State& dc = lv::Dynamic();
        for (std::size_t x = 0; x < 6; ++x) {
            EXPECT_NEAR(dc.Dynamic_Cell[x], c.expected[x], 1e-4) << c.group << " parameter " << x;
            EXPECT_EQ(Trackbar(static_cast<int>(x)), c.trackbars[x]) << c.group << " trackbar " << x;
        }
        // The change must reach the model as well as the dialog's own state, since the model's
        // cell is what gets drawn.
        const auto& l = lv::Model().Cells[0].Cell_Lengths;
        EXPECT_NEAR(l[0], c.expected[0], 1e-4) << c.group;
        EXPECT_NEAR(lv::Model().Cells[0].Cell_Angles[2], c.expected[5], 1e-3) << c.group;
        float shown = 0.0f;
        kit::WDialogSelect(res::Dialog_Dynamic_Cell);
        // The b field follows a change of a where the system ties them, so this also catches a
        // tied value that was computed but not shown.
        kit::WDialogGetReal(res::Dynamic_Edits[1], shown);
        EXPECT_NEAR(shown, c.expected[1], 1e-4) << c.group;
    }
}

TEST(LatviewDynamicCell, TrackbarsStepByLinesAndPagesWithATickEveryTen)
{
    Session session("latview_trackbar_steps");
    Model_Of({5, 5, 5, 90, 90, 90}, "P m -3 m");
    lv::Open_Dynamic_Cell_Dialog();
    // The six numbers are the lowest and highest position, the present one, the line step, the
    // page step and the tick spacing, the same for lengths and angles.
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(kit::script::Look_At_Trackbar(res::Dialog_Dynamic_Cell, res::Dynamic_Trackbars[x]),
                  (kit::script::Trackbar_Shown{-50, 50, 0, 1, 10, 10}))
            << x;
    // The user's page step on a, then two line steps: 1.1 and 1.12 times a on a, b and c.
    kit::script::Step_Trackbar(res::Dialog_Dynamic_Cell, res::Dynamic_Trackbars[0], 1, true);
    Serve_Queue();
    EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[2], 5.5f, 1e-4);
    // Two line steps bring the bar from 10 to 12. The length is 5 * 1.12 = 5.6, taken from the
    // reference; building on the current 5.5 would give 5.61, which the tolerance rejects.
    kit::script::Step_Trackbar(res::Dialog_Dynamic_Cell, res::Dynamic_Trackbars[0], 2);
    Serve_Queue();
    EXPECT_EQ(Trackbar(0), 12);
    EXPECT_EQ(Trackbar(1), 12);
    EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[1], 5.6f, 1e-4);
}

// Checks that "Fine" moves the reference to the current value and raises the divisor, by different
// amounts for an angle and a length, and that unchecking it restores 100.
TEST(LatviewDynamicCell, FineRecentresAndNarrowsTheRange)
{
    Session session("latview_fine");
    Model_Of({5, 6, 7, 90, 100, 90}, "P 1 21/c 1");
    lv::Open_Dynamic_Cell_Dialog();
    EXPECT_EQ(Label(res::Dynamic_Range[4]), "-100% .. +100%");
    // The range stands beside its slider.
    EXPECT_EQ(kit::script::Field_Beside(res::Dialog_Dynamic_Cell, "-100% .. +100%"), res::Dynamic_Trackbars[5]);
    Move(4, 10);
    EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[4], 110.0f, 1e-4);
    // The current 110 becomes the reference and the bar returns to 0. Without both steps,
    // switching to the finer divisor would make the value jump.
    Toggle(res::Dialog_Dynamic_Cell, res::Dynamic_Fine[4]);
    Serve_Queue();
    EXPECT_NEAR(lv::Dynamic().Reference_Cell[4], 110.0f, 1e-4);
    EXPECT_EQ(Trackbar(4), 0);
    EXPECT_FLOAT_EQ(lv::Dynamic().Percent_Ranges[4], 200.0f);
    EXPECT_EQ(Label(res::Dynamic_Range[4]), "-20% .. +20%");
    // 110 * (1 + 50/200) = 137.5, so the step is counted from the new centre and not from the 100
    // the cell started with.
    Move(4, 50);
    EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[4], 137.5f, 1e-3) << "+25 % of the new centre";
    Toggle(res::Dialog_Dynamic_Cell, res::Dynamic_Fine[0]);
    Serve_Queue();
    EXPECT_FLOAT_EQ(lv::Dynamic().Percent_Ranges[0], 1000.0f);
    EXPECT_EQ(Label(res::Dynamic_Range[0]), "-10% .. +10%");
    // A length gets the divisor 1000: 5 * (1 - 50/1000) = 4.75, at the very end of the bar.
    Move(0, -50);
    EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[0], 4.75f, 1e-4);
    Toggle(res::Dialog_Dynamic_Cell, res::Dynamic_Fine[0]);  // unchecked: back to 100
    Serve_Queue();
    EXPECT_FLOAT_EQ(lv::Dynamic().Percent_Ranges[0], 100.0f);
    EXPECT_EQ(Label(res::Dynamic_Range[0]), "-100% .. +100%");
    // Close unloads it and changes nothing else.
    const auto cell = lv::Model().Cells[0].Cell_Lengths;
    // Button 2 closes the dialog but takes nothing back: the cell changes were applied to the
    // model as the bars moved.
    kit::script::Click(res::Dialog_Dynamic_Cell, 2);
    Serve_Queue();
    EXPECT_FALSE(kit::Dialog_Is_Loaded(res::Dialog_Dynamic_Cell));
    EXPECT_EQ(lv::Model().Cells[0].Cell_Lengths, cell);
}

// Types values that break the symmetry and expects them to be put right from a: a cubic cell
// copies a to b and c, a hexagonal one copies a to b and sets gamma to 120. A triclinic cell is
// left as typed.
TEST(LatviewDynamicCell, ConstraintsAndFieldStates)
{
    struct Case {
        const char* group;
        std::array<float, 6> typed, expected;
        int gamma_state;
    };
    const Case cases[] = {
        {"P m -3 m", {6, 4, 3, 80, 80, 80}, {6, 6, 6, 90, 90, 90}, kit::Field_Read_Only},
        {"P 63/m m c", {4, 3, 7, 80, 80, 80}, {4, 4, 7, 90, 90, 120}, kit::Field_Read_Only},
        {"P -1", {4, 3, 7, 80, 81, 82}, {4, 3, 7, 80, 81, 82}, kit::Field_Enabled},
    };
    for (const Case& c : cases) {
        Session session("latview_constraints");
        Model_Of({5, 5, 5, 90, 90, 90}, c.group);
        lv::Open_Dynamic_Cell_Dialog();
        // Gamma is read-only where the symmetry fixes it and open in the triclinic case, the one
        // group here that leaves it free.
        EXPECT_EQ(kit::Field_State(res::Dynamic_Edits[5]), c.gamma_state) << c.group;
        // Putting values sends no message, so all six are in place before the single Apply below,
        // and no half-typed cell is applied in between.
        for (int x = 0; x < 6; ++x) kit::WDialogPutReal(res::Dynamic_Edits[x], c.typed[static_cast<std::size_t>(x)]);
        EXPECT_EQ(lv::Apply_Dynamic_Cell(), 0);
        for (std::size_t x = 0; x < 6; ++x) EXPECT_NEAR(lv::Dynamic().Dynamic_Cell[x], c.expected[x], 1e-4) << c.group << x;
        EXPECT_NEAR(lv::Model().Cells[0].Cell_Angles[2], c.expected[5], 1e-3) << c.group;
    }
}

TEST(LatviewDynamicCell, GroupTypedAgainRefusedOrChanged)
{
    Session session("latview_dynamic_group");
    Model_Of({5, 5, 5, 90, 90, 90}, "P m -3 m");
    lv::Open_Dynamic_Cell_Dialog();
    // The same symbol with trailing blanks must count as unchanged or at least pass without a
    // message.
    kit::script::Type(res::Dialog_Dynamic_Cell, res::Dynamic_Group, "P m -3 m   ");
    Serve_Queue();
    EXPECT_TRUE(kit::script::Box_Texts().empty());
    kit::script::Type(res::Dialog_Dynamic_Cell, res::Dynamic_Group, "Q 9");
    Serve_Queue();
    EXPECT_EQ(kit::script::Box_Texts().size(), 1u);
    EXPECT_EQ(halvane::text::Trimmed(lv::Model().Space_Group.HM_Symbol.str()), "P m -3 m");
    kit::script::Type(res::Dialog_Dynamic_Cell, res::Dynamic_Group, "P 4/m m m");
    Serve_Queue();
    EXPECT_EQ(halvane::text::Trimmed(lv::Model().Space_Group.HM_Symbol.str()), "P 4/m m m");
    // The crystal system has to follow the group, because it decides which parameters are tied
    // together.
    EXPECT_EQ(halvane::text::Trimmed(lv::Dynamic().Crystal_System_Text), "Tetragonal");
    // A cell the library refuses: its message, cell 1 kept.
    kit::WDialogSelect(res::Dialog_Dynamic_Cell);
    kit::WDialogPutReal(res::Dynamic_Edits[0], 0.0);
    // Both a and c are set to zero; b is tied to a in the tetragonal group, so no length is left
    // to give the cell a volume.
    kit::WDialogPutReal(res::Dynamic_Edits[2], 0.0);
    lv::Apply_Dynamic_Cell();
    EXPECT_EQ(kit::script::Box_Texts().size(), 2u);
    // After the refusal cell 1 still has its old length and a volume above zero, so the drawing
    // can go on with it. The box count of 2 includes the one from "Q 9".
    EXPECT_FLOAT_EQ(lv::Model().Cells[0].Cell_Lengths[0], 5.0f);
    EXPECT_GT(lv::Model().Cells[0].Volume, 0.0f);
}

// The numpy frames: R, then per cell its parameters, M and R M (rows).
TEST(LatviewDynamicCell, FramesAfterARotationAreTheRotatedNewFrames)
{
    std::ifstream in(latview_test::Fixture("dynamic_cell.txt"));
    ASSERT_TRUE(in) << "dynamic_cell.txt";
    std::string line;
    // The first line of the fixture is skipped; the nine numbers of R follow on the next.
    std::getline(in, line);
    // Each call takes one further line of the file, so the order of the calls has to match the
    // order of the lines.
    auto reals = [&](int n) {
        std::getline(in, line);
        std::istringstream s(line);
        std::vector<double> v(static_cast<std::size_t>(n));
        for (double& x : v) s >> x;
        return v;
    };
    const std::vector<double> r = reals(9);
    int cells = 0;
    while (std::getline(in, line)) {
        // The first five characters are a label. A shorter line, such as a blank one at the end,
        // would make substr throw. The stream holds its own copy, so reals() may overwrite the
        // line afterwards.
        std::istringstream s(line.substr(5));
        std::array<float, 6> c{};
        for (float& x : c) s >> x;
        // The two initialisers run from left to right, which is why the line of M is read before
        // that of R M.
        const std::vector<double> m = reals(9), rm = reals(9);
        Session session("latview_dynamic_frames");
        // "P -1" ties no parameters, so the six numbers of the fixture reach the cell as they are.
        Model_Of({4, 4, 4, 90, 90, 90}, "P -1");
        lv::Drawing().View_Rotation = {};
        for (std::size_t i = 0; i < 3; ++i)
            for (std::size_t j = 0; j < 3; ++j) lv::Drawing().View_Rotation[i][j] = static_cast<float>(r[3 * i + j]);
        lv::Open_Dynamic_Cell_Dialog();
        for (int x = 0; x < 6; ++x) kit::WDialogPutReal(res::Dynamic_Edits[x], c[static_cast<std::size_t>(x)]);
        lv::Apply_Dynamic_Cell();
        // Held by reference, so the comparison after the second Apply sees the new frame without
        // fetching it again.
        const auto& current = lv::Model().Current_Frames[0];
        const auto& base = lv::Model().Cell_Frames[0];
        // The frames store one axis per row, from row 1, while numpy has the axes as columns. So
        // component i of an axis is element 3 * i + axis: the first component of b*,
        // current[2][0], is compared with rm[1].
        for (std::size_t axis = 0; axis < 3; ++axis)
            for (std::size_t i = 0; i < 3; ++i) {
                EXPECT_NEAR(current[axis + 1][i], rm[3 * i + axis], 1e-5) << c[0] << " axis " << axis << " " << i;
                EXPECT_NEAR(base[axis + 1][i], rm[3 * i + axis], 1e-5);
            }
        // Unturned, the new frame is numpy's M.
        lv::Drawing().View_Rotation = {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
        lv::Apply_Dynamic_Cell();
        for (std::size_t axis = 0; axis < 3; ++axis)
            for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(current[axis + 1][i], m[3 * i + axis], 1e-5);
        ++cells;
    }
    // Also fails if the fixture has no cells, when the loop would pass without checking anything.
    EXPECT_EQ(cells, 4);
}

TEST(LatviewIntensityMap, SlabsGatheredWithTheirEnds)
{
    Session session("latview_map_gather");
    lv::Visualiser_Model& m = lv::Model();
    // Elements 0 to 2 are the coordinates and element 6 is the value that comes back as W; each
    // point gets its own number so the results name the points gathered.
    auto point = [](float x, float y, float z, float w) { return std::array<float, 7>{x, y, z, 0, 0, 0, w}; };
    m.Observed_Points = {point(1.5f, 0.0f, 2.0f, 1), point(1.0f, -0.5f, 2.05f, 2), point(1.0f, 0.0f, 2.06f, 3),
                         point(0.49f, 0.0f, 2.0f, 4), point(1.05f, 0.5f, 2.5f, 5), point(1.2f, 0.3f, 2.0f, 6)};
    struct Case {
        int view;
        std::vector<float> w;
    };
    // Around (1 0 2), point 4 is out in all views since 1 - 0.49 is above 0.5. Point 3 lies 0.06
    // off the plane in view 3 but passes in view 1, where z may differ by 0.5. Point 5 sits on
    // three limits of view 1 and is still taken.
    const Case cases[] = {
        {3, {1, 2, 6}},  // |x-h|, |y-k| <= 0.5 and |z-l| <= 0.05, ends included
        {1, {2, 3, 5}},  // |y-k|, |z-l| <= 0.5 and |x-h| <= 0.05
        {2, {1, 3}},
        {4, {}},         // the zone-axis view gathers nothing
    };
    for (const Case& c : cases) EXPECT_EQ(lv::Gather_Map_Points({1, 0, 2}, c.view).W, c.w) << c.view;
    m.Observed_Points.assign(1200, point(1.0f, 0.0f, 2.0f, 7));
    // Index 1000 is the 1001st point, the first one past the limit, so a limit that is off by one
    // would let the 8 through.
    m.Observed_Points[1000][6] = 8;
    const lv::Map_Points_Type p = lv::Gather_Map_Points({1, 0, 2}, 3);
    EXPECT_EQ(p.W.size(), 1000u);
    EXPECT_EQ(std::count(p.W.begin(), p.W.end(), 8.0f), 0) << "only the first 1000 in file order";
    // All points on one first coordinate: the step is raised to 0.2.
    const lv::Map_Grid_Type g = lv::Grid_Map_Points({{1, 1, 1}, {0, 0.1f, 0.3f}, {1, 2, 3}});
    EXPECT_FLOAT_EQ(g.Du, 0.2f);
    // The second coordinate covers just 0.3, and its step is raised to the same lower limit.
    EXPECT_FLOAT_EQ(g.Dv, 0.2f);
    EXPECT_EQ(g.Z.size(), 2500u);
    // No points give an empty grid instead of a division by an empty range; the window test below
    // relies on this.
    EXPECT_TRUE(lv::Grid_Map_Points({}).Z.empty());
}

TEST(LatviewIntensityMap, WindowTitledByTheNodeAndEmptyWithoutPoints)
{
    Session session("latview_map_window");
    // The zone-axis view gathers no points, so this gives an empty map: the window must still open
    // with its size and title.
    lv::Drawing().View_Direction = 4;
    lv::Show_Intensity_Map({1, 0, 2});
    const int w = lv::Drawing().Map_Window;
    ASSERT_GT(w, 0);
    EXPECT_EQ(kit::Window_Width(w), 400);
    EXPECT_EQ(kit::Window_Height(w), 400);
    EXPECT_EQ(kit::model::S().windows[w].title, "HKL 1  0  2");
    for (const auto& op : kit::model::S().window_surfaces[w].ops)
        EXPECT_NE(op.kind, kit::model::Draw_Op::Kind::Line) << "an empty map has no lines";
    // Another node: the same window, retitled, and the main window current again.
    lv::Show_Intensity_Map({2, 0, 0});
    EXPECT_EQ(lv::Drawing().Map_Window, w);
    EXPECT_EQ(kit::script::Window_Title(w), "HKL 2  0  0");
    EXPECT_EQ(kit::Window_Current(), 0);
    // Its close box closes it alone.
    kit::Message close;
    // The message names the map window, so it alone closes, and Map_Window goes back to -1, which
    // lets a later node open a new one.
    close.win = w;
    EXPECT_TRUE(lv::Serve_Message(kit::Close_Request, close));
    EXPECT_EQ(lv::Drawing().Map_Window, -1);
    EXPECT_FALSE(kit::Window_Is_Open(w));
}

TEST(LatviewIntensityMap, ContourAndSurfaceDrawnFromTheGrid)
{
    Session session("latview_map_draw");
    lv::Visualiser_Model& m = lv::Model();
    for (int i = 0; i < 15; ++i)
        for (int j = 0; j < 15; ++j) {
            // x runs from 0.5 to 1.5 and y from -0.5 to 0.5, the full slab around the node with
            // its ends. The value is 100 at the node (i = j = 7) and 75 at the corners, a smooth
            // hill that crosses several levels.
            const float x = 0.5f + static_cast<float>(i) / 14.0f, y = -0.5f + static_cast<float>(j) / 14.0f;
            m.Observed_Points.push_back({x, y, 2.0f, 0, 0, 0, 100.0f - 50.0f * ((x - 1) * (x - 1) + y * y)});
        }
    lv::Drawing().View_Direction = 3;
    lv::Show_Intensity_Map({1, 0, 2});
    const int w = lv::Drawing().Map_Window;
    ASSERT_GT(w, 0);
    int lines = 0, filled = 0;
    // Counts what was drawn instead of comparing positions; the limits below are loose, so small
    // changes in levels or grid do not break the test.
    for (const auto& op : kit::model::S().window_surfaces[w].ops) {
        lines += op.kind == kit::model::Draw_Op::Kind::Polyline || op.kind == kit::model::Draw_Op::Kind::Line;
        filled += op.fill == kit::Fill_Solid;
    }
    EXPECT_GT(lines, 10) << "level lines and axes";
    EXPECT_GT(filled, 100) << "bands";
    // The second argument switches from contours to the surface. The window is reused, so its list
    // of drawing steps must have been filled again.
    lv::Show_Intensity_Map({1, 0, 2}, 1);
    EXPECT_EQ(lv::Drawing().Map_Window, w) << "the same window renewed";
    EXPECT_FALSE(kit::model::S().window_surfaces[w].ops.empty());
}

}  // namespace
