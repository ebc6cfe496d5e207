// The graphics window on the headless kit: entry and exit, the dispatch, the section drawing's
// area and levels, the isosurface groups and the overlays, from the recorded drawing calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "analytic_map.h"
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/main_window.h"
#include "fourier/gui/section_geometry.h"
#include "fourier/gui/section_overlays.h"
#include "kit/model.h"
#include "kit/text_box.h"
#include "quenmap_session.h"
#include "resources/quenmap/graphics_tool_bars.h"
#include "resources/quenmap/menu_30001.h"

namespace {

namespace q = bremtok::quenmap;
namespace res = bremtok::resources::quenmap;
using quenmap_test::Session;

// Holds the marks left by the hooks, in call order. Comparing the whole vector catches a hook
// called twice or in the wrong order as well as one not called; it has to be cleared before each
// message.
std::vector<int> Called;
void Mark(int id) { Called.push_back(id); }

// The ops of the view's picture.
const std::vector<kit::model::Draw_Op>& Picture() { return kit::model::S().bitmaps[q::View().View_Bitmap].ops; }

// Counts the operations of one kind in the picture as it stands now, so the view must have been
// drawn first. A negative colour means any colour, which is why 0 can still be asked for as a
// colour of its own.
int Count(kit::model::Draw_Op::Kind kind, int colour = -1)
{
    return static_cast<int>(std::count_if(Picture().begin(), Picture().end(), [&](const kit::model::Draw_Op& o) {
        return o.kind == kind && (colour < 0 || o.colour == colour);
    }));
}

// The unnamed parameter makes the caller have a Session before Start_Up runs. The cubic cell, 6 on
// each side with 8 grid steps, keeps expected sums and ratios easy to work out by hand.
void Start(Session&)
{
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({6.0f, 6.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 8, 8, 8);
}

// Replaces the window's hooks with markers, then sends messages through Serve_Graphics_Message and
// compares what was called. Its return value matters too: true keeps the window going, false means
// it has been left.
TEST(Quenmap_Graphics_Window, EntryDispatchAndBothWaysOut)
{
    Session s("quenmap_graphics_entry");
    Start(s);
    // A value other than the one expected after entry, so the later check for 0 shows that
    // entering rewrote the entry.
    q::Environment().Palette[0] = q::Pack_RGB(0, 0, 255);
    // Empties the hooks, so only those assigned below can leave a mark. Animate and the mouse
    // motion get none, and must still be served without a call.
    q::Graphics() = {};
    q::Graphics().Refresh_View = [] { Mark(7); };
    q::Graphics().Layer_Up = [] { Mark(40036); };
    // Marks the argument itself, so the Contour 3D case expects 3, the style handed over, and not
    // a command number.
    q::Graphics().Set_Draw_Style = [](int style) { Mark(style); };
    q::Graphics().Levels_Dialog = [] { Mark(40047); };
    q::Graphics().Mouse_Button_Down = [](const kit::Message&) { Mark(4); };
    // Set before entry, because entry takes the check marks of the style items from it: 2 checks
    // the filled contours and leaves the plain ones unchecked.
    q::View().Draw_Style = 2;
    q::Model().Title = "PbSO4 Fourier map";
    q::Enter_Graphics_Window();
    // The menu bar gives way to the two tool bars; the title names the map.
    EXPECT_TRUE(kit::script::Menu_Bar().empty());
    EXPECT_EQ(kit::script::Window_Title(0), "Quenmap Program: PbSO4 Fourier map");
    EXPECT_EQ(q::Environment().Palette[0], 0);
    EXPECT_EQ(q::Environment().Palette[120], 16777215);
    ASSERT_EQ(kit::script::Tool_Bar_Count(), 2);
    EXPECT_EQ(kit::script::Tool_Bar(1).size(), std::size(res::Tool_Bar_30102));
    EXPECT_EQ(kit::script::Tool_Bar(2)[0].command, res::Cmd_Limits);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Disabled, kit::Item_Enabled), 0);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Fill_Contour_2D, kit::Item_Checked), 1);
    EXPECT_EQ(kit::WMenuGetState(res::Cmd_Contour_2D, kit::Item_Checked), 0);
    EXPECT_GT(Picture().size(), 100u);  // drawn at once on Unix

    struct Case {
        int kind, value;
        std::vector<int> called;
    };
    // A case is a message kind, the command in value1 and the marks expected. Expose and Resize
    // both end in the refresh hook, mark 7; an empty list means the message is accepted but calls
    // no hook.
    const Case cases[] = {{kit::Menu_Select, res::Cmd_Contour_3D, {3}},     {kit::Menu_Select, res::Cmd_Layer_Up, {40036}},
                          {kit::Menu_Select, res::Cmd_Levels, {40047}},     {kit::Menu_Select, res::Cmd_Disabled, {}},
                          {kit::Menu_Select, res::Cmd_Animate, {}},         {kit::Expose, 0, {7}},
                          {kit::Resize, 0, {7}},                           {kit::Mouse_Button_Down, 0, {4}},
                          {kit::Mouse_Move, 0, {}}};
    for (const Case& c : cases) {
        Called.clear();
        kit::Message m;
        m.value1 = c.value;
        EXPECT_TRUE(q::Serve_Graphics_Message(c.kind, m));
        EXPECT_EQ(Called, c.called) << c.kind << " " << c.value;
    }
    // The output viewer's close box closes it alone; the window's own leaves.
    q::Main_State().Output_Window = kit::WindowOpenChild({});
    // The same close request has two meanings, told apart by the window it names. For the output
    // window the answer is true and its handle goes back to -1, so the graphics window stays open.
    kit::Message child;
    child.win = q::Main_State().Output_Window;
    EXPECT_TRUE(q::Serve_Graphics_Message(kit::Close_Request, child));
    EXPECT_EQ(q::Main_State().Output_Window, -1);
    // Each round enters again, since the exit at the end of the first has taken the tool bars and
    // the picture down. Both ways out must leave the same state behind.
    for (const bool by_command : {false, true}) {
        q::Enter_Graphics_Window();
        kit::Message m;
        m.value1 = by_command ? res::Cmd_Leave_Graphics : 0;
        EXPECT_FALSE(q::Serve_Graphics_Message(by_command ? kit::Menu_Select : kit::Close_Request, m));
        EXPECT_EQ(kit::script::Tool_Bar_Count(), 1);
        EXPECT_EQ(kit::script::Tool_Bar(1)[0].command, res::Cmd_New);
        EXPECT_EQ(kit::model::S().windows[0].menu, res::Menu_Main);
        EXPECT_FALSE(kit::script::Menu_Bar().empty());
        EXPECT_EQ(kit::script::Window_Title(0), "Quenmap Program");
        EXPECT_EQ(kit::Status_Bar_Text(1), std::string(14, ' '));
        // Picture() finds its operations through this handle, so it stands for the view only
        // between entry and exit.
        EXPECT_EQ(q::View().View_Bitmap, 0);
        EXPECT_FALSE(q::View().Cell_Atoms_Ready);
    }
}

// Checks first the shape and place of the plot area, then the level values, for a single layer and
// for a sum of layers.
TEST(Quenmap_Graphics_Window, AreaKeepsAngstromPerPixelAndLevelsSplitTheRange)
{
    Session s("quenmap_graphics_area");
    Start(s);
    q::Graphics() = {};
    q::Enter_Graphics_Window();
    const float w = static_cast<float>(kit::Window_Width(0)), h = static_cast<float>(kit::Window_Height(0));
    struct Case {
        float a, b;
        bool legends;
        float ratio, centre;  // picture width over height in pixels
    };
    // The cell's a and b give the ratio: 12 by 6 must be twice as wide as high in pixels, whatever
    // the window's own shape. With legends the centre moves left from 0.5 to 0.45 and the width
    // limit drops from 0.75 to 0.68.
    for (const Case& c : {Case{6, 6, false, 1.0f, 0.5f}, {12, 6, false, 2.0f, 0.5f}, {12, 6, true, 2.0f, 0.45f}}) {
        quenmap_test::Set_Map({c.a, c.b, 6.0f}, {90.0f, 90.0f, 90.0f}, 8, 8, 8);
        q::View().Legends_On = c.legends;
        q::Draw_Section();
        const auto& area = q::View().Plot_Area;
        // Plot_Area holds fractions of the window, so each side is scaled by its own dimension
        // before the two can be compared.
        const float pw = (area[2] - area[0]) * w, ph = (area[3] - area[1]) * h;
        EXPECT_NEAR(pw / ph, c.ratio, 1e-4f) << c.a << " " << c.legends;
        EXPECT_NEAR(0.5f * (area[0] + area[2]), c.centre, 1e-6f);
        EXPECT_LE(pw, (c.legends ? 0.68f : 0.75f) * w + 1e-3f);
        EXPECT_LE(ph, 0.68f * h + 1e-3f);
    }
    // Levels split the map's range (or the summed section's) into N_Levels + 1 parts.
    q::Map_Model& m = q::Model();
    q::View().Legends_On = false;
    // One lowest point, one highest and a constant elsewhere fix the range at -1 to 1. The values
    // go into Rho, so the working map has to be built again before the section is drawn.
    for (long long p = 0; p < m.Rho.size(); ++p) m.Rho.data()[p] = p == 0 ? -1.0f : p == 1 ? 1.0f : 0.25f;
    q::Build_Work_Map();
    q::Draw_Section();
    // Twenty levels cut the range into 21 parts and neither end is a level: the first is -1 +
    // 2/21, about -0.905, and the last about 0.905.
    for (int i = 1; i <= 20; ++i) EXPECT_NEAR(q::View().Level_Value[i - 1], -1.0f + 2.0f * i / 21.0f, 1e-6f);
    q::View().Add_Layers = true;
    q::View().Range_From = {0.0f, 0.0f};
    q::View().Range_To = {1.0f, 0.0f};
    q::Draw_Section();
    const auto& values = q::View().Section_Values;
    const float lo = *std::min_element(values.data(), values.data() + values.size());
    const float hi = *std::max_element(values.data(), values.data() + values.size());
    // With the sums below, the first level is 0.75 + 2/21, about 0.845. The range is taken from
    // the summed section, not from the map's -1 to 1.
    EXPECT_NEAR(q::View().Level_Value[0], lo + (hi - lo) / 21.0f, 1e-5f);
    // Layers 1..8 summed: column (1, 1) holds -1 once and 0.25 seven times, (2, 1) 1 and 0.25s.
    EXPECT_NEAR(lo, 0.75f, 1e-5f);
    // The two sums are -1 + 7 * 0.25 = 0.75 and 1 + 7 * 0.25 = 2.75. Every other column gives 8 *
    // 0.25 = 2.0, which lies between them, so the extremes come from the two altered points.
    EXPECT_NEAR(hi, 2.75f, 1e-5f);
}

// Feeds groups of points straight into the view and counts the shapes drawn, then checks that a
// group's depth picks its colour.
TEST(Quenmap_Graphics_Window, IsosurfaceGroupsByCodeAndCutGroupsSkipped)
{
    Session s("quenmap_graphics_iso");
    Start(s);
    q::Graphics() = {};
    q::View().Draw_Style = 4;
    q::Enter_Graphics_Window();
    q::View_State& v = q::View();
    v.Box_U_Min = v.Box_V_Min = 0.0f;
    v.Box_U_Max = v.Box_V_Max = 10.0f;
    struct Case {
        std::vector<int> codes;  // a code per group, each group's points following its first
        int count_cut;           // points in use taken off the end
        int triangles, quadrangles, lines;
    };
    // Points per group, indexed by code. Code 4 takes 10: two triangles and a quadrangle, 3 + 3 +
    // 4. Codes 0 and 7 draw nothing and take one point, so in {0, 7, 1} the triangle is still
    // found at the third point.
    const int sizes[] = {1, 3, 4, 7, 10, 4, 7, 1};
    for (const Case& c : {Case{{1}, 0, 1, 0, 0}, {{2}, 0, 0, 1, 0}, {{3}, 0, 1, 1, 0}, {{4}, 0, 2, 1, 0}, {{5}, 0, 1, 0, 1},
                          {{6}, 0, 2, 0, 1}, {{0, 7, 1}, 0, 1, 0, 0}, {{1, 4}, 1, 1, 0, 0}, {{2, 2, 1}, 0, 1, 2, 0}}) {
        v.Iso_Points.clear();
        // Only a group's first point carries its code; the others hold 0, so a reader that steps
        // by a wrong size lands on points that draw nothing and the counts differ.
        for (int code : c.codes)
            for (int p = 0; p < sizes[code]; ++p)
                v.Iso_Points.push_back({float(p % 3), float(p % 5), float(v.Iso_Points.size()), p == 0 ? float(code) : 0.0f});
        // Points beyond Iso_Count are not in use. For {1, 4} cut by one, 13 points become 12: the
        // triangle takes 3 and the second group, needing 10, has 9 left, so it is skipped whole
        // and not drawn in part.
        v.Iso_Count = static_cast<int>(v.Iso_Points.size()) - c.count_cut;
        // The exact counts rely on each drawing starting the picture afresh; otherwise the shapes
        // of earlier cases would add up.
        q::Draw_View();
        EXPECT_EQ(Count(kit::model::Draw_Op::Kind::Triangle), c.triangles) << c.codes.size() << " " << c.codes[0];
        EXPECT_EQ(Count(kit::model::Draw_Op::Kind::Polygon), c.quadrangles) << c.codes.size() << " " << c.codes[0];
        EXPECT_EQ(Count(kit::model::Draw_Op::Kind::Line) + Count(kit::model::Draw_Op::Kind::Polyline), c.lines) << c.codes[0];
    }
    // Depth colours: 95 for the group at the lowest point, 83 for the one at the highest.
    v.Iso_Points = {{0, 0, 1, 1}, {1, 0, 1, 0}, {0, 1, 1, 0}, {0, 0, 5, 1}, {1, 0, 5, 0}, {0, 1, 5, 0}};
    v.Iso_Count = 6;
    q::Draw_View();
    EXPECT_EQ(Count(kit::model::Draw_Op::Kind::Triangle, q::Kit_Colour(q::Environment().Palette[95])), 1);
    EXPECT_EQ(Count(kit::model::Draw_Op::Kind::Triangle, q::Kit_Colour(q::Environment().Palette[83])), 1);
    // Without this the two counts above could not tell the near group from the far one.
    EXPECT_NE(q::Environment().Palette[95], q::Environment().Palette[83]);
}

using kit_tests::Box;
using kit_tests::Text_Box;

TEST(Quenmap_Graphics_Window, LabelsOfAxesAndLegendKeepApartAndOffTheFrame)
{
    Session s("quenmap_graphics_labels");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
    q::Graphics() = {};
    q::View().Legends_On = true;
    q::Enter_Graphics_Window();
    const int w = kit::Window_Width(0), h = kit::Window_Height(0);
    const auto& a = q::View().Plot_Area;
    // Plot_Area measures upwards from the bottom while pixels run downwards, so the upper edge
    // a[3] becomes the smaller y.
    const Box frame{a[0] * w, (1 - a[3]) * h, a[2] * w, (1 - a[1]) * h};
    std::vector<Box> boxes;
    std::vector<std::string> texts;
    for (const kit::model::Draw_Op& o : Picture())
        if (o.kind == kit::model::Draw_Op::Kind::Text && !o.text.empty() && o.text != q::Model().Title) {
            boxes.push_back(Text_Box(o, w, h));
            texts.push_back(o.text);
        }
    // Keeps the loops below from passing on an empty or nearly empty picture.
    ASSERT_GE(boxes.size(), 20u + 4u);  // the twenty legend labels, tick labels and titles
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        // Off the frame's lines: wholly inside or wholly outside it.
        const Box& b = boxes[i];
        // A label crossing a frame line is neither inside nor clear of the frame, so it fails both
        // halves of the check.
        const bool inside = b.x0 > frame.x0 && b.x1 < frame.x1 && b.y0 > frame.y0 && b.y1 < frame.y1;
        EXPECT_TRUE(inside || !b.Meets(frame)) << texts[i];
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(b.Meets(boxes[j])) << texts[i] << " / " << texts[j];
    }
}

// Compares the drawn polylines with reference contours from a text file: the level values first,
// then for each level its length and vertices.
TEST(Quenmap_Graphics_Window, ContourLinesMatchSkimage)
{
    Session s("quenmap_graphics_contours");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
    q::Graphics() = {};
    q::View().Layer = {1, 1, 2};
    // Layer and level count are set before entry because entering already draws the section that
    // is compared.
    q::View().N_Levels = 5;
    q::Enter_Graphics_Window();
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/contours.txt");
    std::string word;
    int n_levels = 0;
    in >> word >> n_levels;
    // If the fixture cannot be read the count stays 0, and the test stops here instead of
    // comparing nothing.
    ASSERT_EQ(n_levels, 5);
    for (int l = 0; l < n_levels; ++l) {
        float level = 0;
        in >> level;
        EXPECT_NEAR(q::View().Level_Value[l], level, 1e-6f);
    }
    // Counts from 1, as Level_Style does, while Level_Value in the loop above starts at 0. The
    // file's n is read only to get past it.
    for (int l = 1; l <= n_levels; ++l) {
        int n = 0, vertices = 0;
        double length = 0;
        in >> word >> n >> length >> vertices;
        const int colour = q::Kit_Colour(q::Environment().Palette[q::Environment().Level_Style[l].Colour]);
        std::vector<kit::model::Draw_Point> drawn;
        double drawn_length = 0;
        for (const kit::model::Draw_Op& o : Picture()) {
            // A level's lines are recognised by colour alone, so polylines of other levels and of
            // the frame must differ in colour.
            if (o.kind != kit::model::Draw_Op::Kind::Polyline || o.colour != colour) continue;
            drawn.insert(drawn.end(), o.points.begin(), o.points.end());
            for (std::size_t i = 1; i < o.points.size(); ++i)
                drawn_length += std::hypot(o.points[i].x - o.points[i - 1].x, o.points[i].y - o.points[i - 1].y);
        }
        for (int p = 0; p < vertices; ++p) {
            float u = 0, v = 0;
            in >> u >> v;
            // Starts far away, so a level with reference vertices but no drawn line fails.
            float best = 1e9f;
            for (const auto& d : drawn) best = std::min(best, std::hypot(d.x - u, d.y - v));
            EXPECT_LT(best, 1e-5f) << "level " << l << " vertex " << u << " " << v;
        }
        // The vertex search shows only that no reference vertex is missing; the total length
        // catches extra or doubled lines. A level of almost no length is left out, as 2% of it
        // would allow no rounding.
        if (length > 1e-3) { EXPECT_NEAR(drawn_length, length, 0.02 * length) << "level " << l; }
    }
}

// Each contour level is drawn in the width its style gives (quenmap.set's level lines), in the 2D
// contours and in the Contour 3D view.
TEST(Quenmap_Graphics_Window, ContoursTakeEachLevelsLineWidth)
{
    Session s("quenmap_graphics_widths");
    std::string set = "!---- Background /Foreground ----!\n                   0        16777215\n!---- Levels ----!\n  1\n";
    // Widths run 2, 3, 1, 2 and so on from level 1, so neighbouring levels differ and level 2 gets
    // the 3 checked after the start.
    for (int level = 1; level <= 20; ++level) set += "    0    " + std::to_string(level % 3 + 1) + "\n";
    // Has to be written before Start, whose start-up reads the level styles from it.
    quenmap_test::Write_Text(std::filesystem::path(s.Home()) / ".bks" / "quenmap.set", set);
    Start(s);
    ASSERT_EQ(q::Environment().Level_Style[2].Line_Width, 3);
    q::Map_Model& m = q::Model();
    // Rises in 23 steps from 0 to 22/23 and starts over. The period does not fit the grid's 8, so
    // neighbouring rows differ and contours of all three widths appear.
    for (long long p = 0; p < m.Rho.size(); ++p) m.Rho.data()[p] = static_cast<float>(p % 23) / 23.0f;
    q::Build_Work_Map();
    q::Graphics() = {};
    const auto widths = [](kit::model::Draw_Op::Kind kind) {
        // A set reduces the lines to the distinct widths in use. White, the foreground 16777215 of
        // the settings text, is left out so that lines in that colour do not add their own widths.
        std::set<float> w;
        for (const auto& o : Picture())
            if (o.kind == kind && o.colour != 0xffffff) w.insert(o.width);
        return w;
    };
    q::View().Draw_Style = 1;
    q::Enter_Graphics_Window();
    EXPECT_EQ(widths(kit::model::Draw_Op::Kind::Polyline), (std::set<float>{1.0f, 2.0f, 3.0f}));
    q::View().Draw_Style = 3;
    q::Draw_Section();
    const std::set<float> lines = widths(kit::model::Draw_Op::Kind::Line), polylines = widths(kit::model::Draw_Op::Kind::Polyline);
    // The 3D view may draw its contours as single lines or as polylines, so the widths of both
    // kinds are joined before the comparison.
    std::set<float> all = lines;
    all.insert(polylines.begin(), polylines.end());
    EXPECT_EQ(all, (std::set<float>{1.0f, 2.0f, 3.0f}));
}

}  // namespace

namespace {

// Plot of a whole-cell map: both axes numbered from the corner, 0.0 on each, none of the labels
// meeting another (the x row goes below the lowest y label).
TEST(Quenmap_Graphics_Window, BothAxesAreNumberedFromTheirCorner)
{
    Session s("quenmap_graphics_corner");
    q::Start_Up(0, nullptr);
    quenmap_test::Set_Map({7.0f, 5.0f, 6.0f}, {90.0f, 90.0f, 90.0f}, 24, 20, 8);
    q::Graphics() = {};
    // Set before the command is dispatched, so that Cmd_Plot can open the graphics window.
    q::Routines().Graphics_Window = q::Enter_Graphics_Window;
    q::Dispatch_Command(res::Cmd_Plot);
    const int w = kit::Window_Width(0), h = kit::Window_Height(0);
    std::vector<std::string> across, up;
    std::vector<Box> boxes;
    for (const kit::model::Draw_Op& o : Picture()) {
        if (o.kind != kit::model::Draw_Op::Kind::Text || o.text.find('/') != std::string::npos) continue;
        // Text positions are in plot units with the corner at 0, so a negative x lies left of the
        // plot and belongs to the upright axis. This is tested first: a label negative in both
        // counts as upright.
        if (o.x1 < 0.0f) {
            up.push_back(o.text);
        } else if (o.y1 < 0.0f) {
            across.push_back(o.text);
            // A label of the lower row must stand at the value it shows: "0.4" at x = 0.4.
            EXPECT_NEAR(o.x1, std::stof(o.text), 1e-5f) << o.text;
        }
        boxes.push_back(Text_Box(o, w, h));
    }
    // Comparing whole lists checks order and repeats as well. Each axis must have its own "0.0",
    // although both start at the same corner.
    const std::vector<std::string> ticks = {"0.0", "0.2", "0.4", "0.6", "0.8", "1.0"};
    EXPECT_EQ(across, ticks);
    EXPECT_EQ(up, ticks);
    for (std::size_t i = 0; i < boxes.size(); ++i)
        for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Meets(boxes[j])) << i << " " << j;
}

}  // namespace
