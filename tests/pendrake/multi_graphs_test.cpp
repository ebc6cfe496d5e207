// The grid of several patterns (refusals in their order, the temperature rule, the copied values),
// the contour graph's written-back levels, key and axes over the grid, the 3D graphs' lengths,
// colours and entry angles, and the mouse on both: zoom ranges and one-degree turns with clamps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "kit/model.h"
#include "kit/script.h"
#include "plot_session.h"
#include "plotter/core/axis_titles.h"
#include "plotter/plot/multi_graphs.h"

namespace {

using namespace pendrake_test;
using kit::model::Draw_Op;

// n patterns over x = x0, x0 + step, ...; pattern c has y = c * 100 + i and temperature t[c - 1].
void Load_Patterns(int n, int points, float x0, float step, std::vector<float> t = {})
{
    for (int c = 1; c <= n; ++c) {
        pd::Diffraction_Pattern_Type p = Pattern("2THETA", {});
        // Each x is computed from its index, not summed up, so every pattern gets exactly the same
        // floats; the grid tests spoil single values against that common axis.
        for (int i = 0; i < points; ++i) p.X.push_back(x0 + step * static_cast<float>(i));
        p.Num_Points = points;
        p.Y.clear();
        for (int i = 0; i < points; ++i) p.Y.push_back(static_cast<float>(c * 100 + i));
        // Patterns past the end of t get temperature 0, so with no list given all temperatures are
        // equal and the grid's rows are numbered by pattern.
        p.T_Sample = c <= static_cast<int>(t.size()) ? t[static_cast<std::size_t>(c - 1)] : 0.0f;
        Ranged(p);
        Load(p, Info("p" + std::to_string(c) + ".dat"));
    }
    // Set last, after the loading; a test that wants another x-space overwrites it once this
    // function has returned.
    pd::Plot_State().XSpace = "2theta";
}

// Runs the grid builder and folds its two results into one string to compare: "built" on success,
// else the refusal text without its padding.
std::string Build(float xmin, float xmax, int first, int last)
{
    bool failed = false;
    // The message is a blank-padded field of 100 characters. The builder has to write inside it,
    // and the size check after the call fails if it assigned a shorter or longer string.
    std::string message(100, ' ');
    pd::Build_Multi_Pattern_Grid(xmin, xmax, first, last, failed, message);
    EXPECT_EQ(message.size(), 100u);
    return failed ? std::string(text::Trimmed(message)) : "built";
}

// Every case loads its own session, spoils at most one property of the third pattern's axis and
// compares the exact message. The window limits are exclusive: 10 to 20 holds 11..19, nine points
// and refused, while 9.5 to 20 adds x = 10 and makes the ten that pass.
TEST(Pendrake_Multi_Grid, RefusalsComeInTheirOrder)
{
    struct Case {
        const char* name;
        int patterns;
        float xmin, xmax;
        int first, last;
        const char* xspace;
        int spoil;  // 1: one x differs in the last place, 2: a NaN, 3: one pattern a point longer, 4: one x 1/5 step off
        const char* want;
    } cases[] = {
        {"four equal patterns", 4, 0, 100, 1, 4, "2theta", 0, "built"},
        {"three patterns, narrow window too", 3, 3, 4, 1, 3, "2theta", 0, "Data points along Y < 4"},
        {"nine points strictly inside", 4, 10, 20, 1, 4, "2theta", 0, "Data points along X < 10"},
        {"ten points strictly inside", 4, 9.5f, 20, 1, 4, "2theta", 0, "built"},
        {"x-space Q", 4, 0, 100, 1, 4, "Q", 0, "Graphic type not permitted in present xspace"},
        {"x-space TOF", 4, 0, 100, 1, 4, "TOF", 0, "built"},
        // A profile file and its own data: the last decimal apart is one grid; a fifth of a step is not.
        {"last decimal", 4, 0, 100, 1, 4, "2theta", 1, "built"},
        {"a fifth of a step", 4, 0, 100, 1, 4, "2theta", 4, "X-values of different patterns are not equal"},
        {"not a number", 4, 0, 100, 1, 4, "2theta", 2, "X-values of different patterns are not equal"},
        {"sizes", 4, 0, 100, 1, 4, "2theta", 3, "X Size mismatch data"},
        {"sizes before x-space", 4, 0, 100, 1, 4, "Q", 3, "Graphic type not permitted in present xspace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Plot_Session ps;
        Load_Patterns(c.patterns, 30, 1, 1);  // x = 1 .. 30; 10 < x < 20 holds 11..19
        pd::Plot_State().XSpace = c.xspace;
        // Index 2 is the third pattern, which exists even in the case with three patterns.
        auto& x = pd::Loaded().Profiles[2].X;
        // One float step at x = 21, about 0.000002 against a grid step of 1, so the comparison of
        // the axes needs a tolerance.
        if (c.spoil == 1) x[20] = std::nextafter(x[20], 100.0f);
        if (c.spoil == 2) {
            // The NaN stands at the same place in two neighbouring patterns. A test of the form
            // "difference greater than tolerance" is false for NaN and would let both through, so
            // the builder has to refuse it explicitly.
            x[20] = NAN;
            pd::Loaded().Profiles[1].X[20] = NAN;
        }
        // Only the X vector grows to 31 values; Num_Points stays 30, so the mismatch shows in the
        // vector sizes alone. With x-space Q as well, the x-space message is the one expected.
        if (c.spoil == 3) x.push_back(31);
        if (c.spoil == 4) x[20] += 0.2f;
        EXPECT_EQ(Build(c.xmin, c.xmax, c.first, c.last), c.want);
    }
}

// The cases fix the rule for the rows. A falling run may repeat a value (300, 300, 290), a rising
// one with a repeat (310, 310) counts as patterns, and so do temperatures that are all equal. Only
// the chosen patterns count, and the fallback rows carry the pattern numbers, so a grid from
// pattern 3 starts at 3 and not at 1.
TEST(Pendrake_Multi_Grid, RowsAreTemperaturesOnlyWhenTheyRunOneWay)
{
    struct Case {
        std::vector<float> t;
        int first;
        const char* label;
        std::vector<float> rows;
    } cases[] = {
        {{300, 300, 290, 280, 270}, 1, "Temperature", {300, 300, 290, 280, 270}},
        {{300, 310, 310, 320}, 1, "Pattern", {1, 2, 3, 4}},
        {{10, 10, 10, 10, 10}, 1, "Pattern", {1, 2, 3, 4, 5}},
        {{100, 110, 120, 130, 140, 150}, 3, "Temperature", {120, 130, 140, 150}},
        {{100, 110, 120, 115, 140, 150}, 3, "Pattern", {3, 4, 5, 6}},
    };
    for (const Case& c : cases) {
        Plot_Session ps;
        const int n = static_cast<int>(c.t.size());
        // Twelve points from 0.5 to 6 all lie inside the window 0 to 100, so the minimum of ten
        // points along x never interferes with the labels under test.
        Load_Patterns(n, 12, 0.5f, 0.5f, c.t);
        ASSERT_EQ(Build(0, 100, c.first, n), "built");
        const pd::Graph_Grid_Type& g = pd::Graph_Grid();
        EXPECT_EQ(g.grid_ylabel.trimmed(), c.label);
        EXPECT_EQ(g.grid_y, c.rows);
    }
}

TEST(Pendrake_Multi_Grid, ValuesAreTheProfilesSlicesXFastestAndAFailureKeepsThem)
{
    Plot_Session ps;
    Load_Patterns(6, 40, 10, 0.5f);  // x = 10 .. 29.5
    ASSERT_EQ(Build(12, 20, 2, 5), "built");
    // A copy, not a reference: the refused build further down is checked against these values, and
    // a reference would compare the grid with itself.
    const pd::Graph_Grid_Type g = pd::Graph_Grid();
    ASSERT_EQ(g.grid_x.size(), 15u);  // 12.5 .. 19.5
    EXPECT_FLOAT_EQ(g.grid_x.front(), 12.5f);
    EXPECT_FLOAT_EQ(g.grid_x.back(), 19.5f);
    ASSERT_EQ(g.grid_z.size(), 15u * 4u);
    // Rows follow each other with x running fastest. For j = 1, i = 1 the value belongs to pattern
    // 2 at x = 12.5, its point of index 5, so 2 * 100 + 5 = 205, which is (1 + 1) * 100 + 1 + 4.
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 15; ++i)
            EXPECT_EQ(g.grid_z[static_cast<std::size_t>((j - 1) * 15 + i - 1)], static_cast<float>((j + 1) * 100 + i + 4));
    // Only 12.5, 13 and 13.5 lie inside this window, so the build is refused and must leave the
    // earlier grid untouched.
    EXPECT_EQ(Build(12, 14, 2, 5), "Data points along X < 10");
    EXPECT_EQ(pd::Graph_Grid().grid_z, g.grid_z);
}

TEST(Pendrake_Multi_Grid, GridsMatchTheNumpySlices)
{
    // The text file holds, in this order, the number of patterns and of points, the temperatures,
    // the common x values, one row of y per pattern, and then the cases with their limits and
    // expected grids. The reads below depend on that order.
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/plot/multi_grid.txt");
    ASSERT_TRUE(in) << "multi_grid.txt";
    Plot_Session ps;
    int n = 0, points = 0;
    in >> n >> points;
    std::vector<float> t(static_cast<std::size_t>(n)), x(static_cast<std::size_t>(points));
    for (float& v : t) in >> v;
    for (float& v : x) in >> v;
    for (int c = 1; c <= n; ++c) {
        pd::Diffraction_Pattern_Type p = Pattern("2THETA", {});
        p.X = x;
        p.Y.resize(x.size());
        for (float& v : p.Y) in >> v;
        p.Num_Points = points;
        p.T_Sample = t[static_cast<std::size_t>(c - 1)];
        Load(p, Info("p.dat"));
    }
    pd::Plot_State().XSpace = "2theta";
    int cases = 0;
    in >> cases;
    for (int k = 0; k < cases; ++k) {
        float xmin = 0, xmax = 0;
        int first = 0, last = 0, nx = 0, ny = 0;
        in >> xmin >> xmax >> first >> last >> nx >> ny;
        // The sizes nx and ny come from the file too, and gz holds nx * ny values with x running
        // fastest, as in the grid.
        std::vector<float> gx(static_cast<std::size_t>(nx)), gy(static_cast<std::size_t>(ny)), gz(static_cast<std::size_t>(nx * ny));
        for (float& v : gx) in >> v;
        for (float& v : gy) in >> v;
        for (float& v : gz) in >> v;
        // Checked after the whole case is read, so a short or malformed file stops the test here
        // instead of comparing zeros.
        ASSERT_TRUE(in);
        ASSERT_EQ(Build(xmin, xmax, first, last), "built");
        // Compared without tolerance, so the numbers in the file must read back as exactly the
        // floats the builder stores.
        EXPECT_EQ(pd::Graph_Grid().grid_x, gx);
        EXPECT_EQ(pd::Graph_Grid().grid_y, gy);
        EXPECT_EQ(pd::Graph_Grid().grid_z, gz);
        EXPECT_EQ(pd::Graph_Grid().grid_ylabel.trimmed(), "Temperature");
    }
}

// The drawn texts in drawing order. The pointers lead to the recorded operations and are no
// copies, so use them before anything is drawn again.
std::vector<const Draw_Op*> Texts()
{
    std::vector<const Draw_Op*> out;
    for (const Draw_Op& op : Bitmap_Ops())
        if (op.kind == Draw_Op::Kind::Text) out.push_back(&op);
    return out;
}

// The command corrects the preferences and stores them back: 13 levels become 12, 2 rise to 4 and
// 25 fall to 20, while a granularity of 70 falls to 50 and 1 rises to 3. Values already
// acceptable, such as 8 and 3, stay.
TEST(Pendrake_Contour_Graph, CustomFillWritesBackItsLevelsAndKeysTheBands)
{
    struct Case {
        int levels, granularity, drawn, stored_granularity;
    } cases[] = {{13, 70, 12, 50}, {2, 1, 4, 3}, {25, 30, 20, 30}, {8, 3, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        Plot_Session ps;
        Load_Patterns(5, 21, 10, 0.5f);
        pd::Plot_Preferences& pr = pd::Preferences();
        pr.Contour_Type = 5, pr.Contour_Levels = c.levels, pr.Contour_Granularity = c.granularity;
        pd::Main_Plot_Type& s = pd::Main_Plot();
        s.xmin_win = 10, s.xmax_win = 20, s.first_prof = 1, s.last_prof = 5;
        pd::Graph_2D_Contour_Command();
        EXPECT_EQ(s.mode.trimmed(), "graph2dcontour");
        EXPECT_EQ(pr.Contour_Levels, c.drawn);
        EXPECT_EQ(pr.Contour_Granularity, c.stored_granularity);
        // The key is recognised by its place. A text's x is turned from user units into a fraction
        // of the picture width through its drawing area, and anything beyond 0.86 lies right of
        // the plot, whose edge is at 0.15 + 0.7 = 0.85.
        std::vector<std::string> key;
        for (const Draw_Op* t : Texts())
            if (t->ax1 + (t->x1 - t->ux1) / (t->ux2 - t->ux1) * (t->ax2 - t->ax1) > 0.86f) key.push_back(t->text);
        // Has to stop the test, since front and back of an empty vector are undefined.
        ASSERT_GE(key.size(), 2u);
        EXPECT_EQ(key.front(), "1 Min");
        // The last label is checked only up to 8 levels; for 12 and 20 just the first label and
        // the text lengths are.
        if (c.drawn <= 8) { EXPECT_EQ(key.back(), std::to_string(c.drawn) + " Max"); }
        for (const std::string& k : key) EXPECT_LE(k.size(), 8u);
    }
}

TEST(Pendrake_Contour_Graph, AxesSpanTheGridAndLabelsStandApart)
{
    for (int type : {1, 5}) {
        SCOPED_TRACE(type);
        Plot_Session ps;
        Load_Patterns(5, 41, 0, 0.5f);  // x = 0 .. 20
        pd::Preferences().Contour_Type = type;
        pd::Main_Plot_Type& s = pd::Main_Plot();
        // The window starts at 10 but excludes its limits, so the grid and the expected axes run
        // from 10.5 to 19.5.
        s.xmin_win = 10, s.xmax_win = 20, s.first_prof = 1, s.last_prof = 5;
        pd::Graph_2D_Contour_Command();
        ASSERT_TRUE(kit::script::Boxes().empty());
        // Without this flag the test would pass when no frame is drawn at all.
        bool found = false;
        for (const Draw_Op& op : Bitmap_Ops())
            if (op.kind == Draw_Op::Kind::Rectangle && op.fill == kit::Fill_Hollow && op.ux1 == 10.5f) {
                EXPECT_FLOAT_EQ(op.ux2, 19.5f);
                EXPECT_FLOAT_EQ(op.uy1, 1.0f);
                EXPECT_FLOAT_EQ(op.uy2, 5.0f);
                found = true;
            }
        EXPECT_TRUE(found);
        // Lines of ten levels in graded colours, each a polyline.
        int lines = 0;
        for (const Draw_Op& op : Bitmap_Ops()) lines += op.kind == Draw_Op::Kind::Polyline && op.ux1 == 10.5f;
        // Only type 1 is held to a number of lines; for type 5 the bound of 0 asks nothing.
        EXPECT_GE(lines, type == 1 ? 10 : 0);
        // Every text of the picture clear of every other (boxes from the font metrics).
        const auto& sf = kit::model::S().bitmaps[s.plot_bitmap];
        // The box of a text in pixels, with y counted downwards from the top of the picture.
        struct B {
            double x0, y0, x1, y1;
        };
        std::vector<B> boxes;
        std::vector<std::string> words;
        for (const Draw_Op* t : Texts()) {
            // User units go to a fraction of the picture and then to pixels; the y below is
            // subtracted from 1 because user units grow upwards and pixels downwards.
            const double px = (t->ax1 + (t->x1 - t->ux1) / (t->ux2 - t->ux1) * (t->ax2 - t->ax1)) * sf.width;
            const double py = (1 - t->ay1 - (t->y1 - t->uy1) / (t->uy2 - t->uy1) * (t->ay2 - t->ay1)) * sf.height;
            const double w = kit::backend::Text_Width(t->font, t->font_height, t->text, sf.width, sf.height);
            double a = 0, d = 0;
            kit::backend::Font_Extent(t->font, t->font_height, sf.width, sf.height, a, d);
            // The distance from the start of the text to its anchor: for a width of 40 it is 40
            // right-justified, 20 centred and 0 otherwise.
            const double shift = t->justify == 'R' ? w : t->justify == 'C' ? w / 2 : 0;
            // A text at 90 degrees runs upwards, so its width extends along y, and its ascent lies
            // to the left of the anchor with the descent to the right.
            boxes.push_back(t->angle == 90 ? B{px - a, py + shift - w, px + d, py + shift} : B{px - shift, py - a, px - shift + w, py + d});
            words.push_back(t->text);
        }
        EXPECT_NE(std::find(words.begin(), words.end(), "Pattern"), words.end());
        // Each pair is tested once. The comparisons are strict, so boxes that merely touch pass.
        for (std::size_t i = 0; i < boxes.size(); ++i)
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(boxes[i].x0 < boxes[j].x1 && boxes[j].x0 < boxes[i].x1 && boxes[i].y0 < boxes[j].y1 && boxes[j].y0 < boxes[i].y1)
                    << words[i] << " meets " << words[j];
    }
}

// With every intensity at 7 the range of z is zero, and scaling by it would give infinities or
// NaN; no recorded coordinate may show one, in the contour or in the surface.
TEST(Pendrake_Contour_Graph, EqualIntensitiesDrawFlat)
{
    for (int type : {1, 3, 5}) {
        Plot_Session ps;
        Load_Patterns(4, 12, 0, 1);
        for (int c = 0; c < 4; ++c) std::fill(pd::Loaded().Profiles[c].Y.begin(), pd::Loaded().Profiles[c].Y.end(), 7.0f);
        pd::Preferences().Contour_Type = type;
        pd::Main_Plot_Type& s = pd::Main_Plot();
        s.xmin_win = -1, s.xmax_win = 20, s.first_prof = 1, s.last_prof = 4;
        pd::Graph_2D_Contour_Command();
        ASSERT_EQ(kit::Info_Error(), kit::Err_None);
        for (const Draw_Op& op : Bitmap_Ops())
            for (float v : {op.x1, op.y1, op.x2, op.y2}) ASSERT_TRUE(std::isfinite(v)) << type;
        pd::Graph_3D_Surface_Command();
        for (const Draw_Op& op : Bitmap_Ops())
            for (float v : {op.x1, op.y1, op.x2, op.y2, op.x3, op.y3}) ASSERT_TRUE(std::isfinite(v)) << type;
    }
}

TEST(Pendrake_Graph_3D, LinesStopAtTheShortestPatternAndColoursRepeatAfterTwelve)
{
    Plot_Session ps;
    Load_Patterns(13, 20, 0, 1);
    // Only the count is shortened; the fifth pattern's vectors still hold 20 values, so the
    // drawing has to go by Num_Points.
    pd::Loaded().Profiles[4].Num_Points = 15;
    pd::Plot_Preferences& pr = pd::Preferences();
    // Twelve distinct reds, 10 to 21, let each line be traced to its preference; the thirteenth
    // pattern has to come round to the first colour.
    for (int k = 0; k < 12; ++k) pr.Profile_Line[static_cast<std::size_t>(k)].Colour = pd::RGB(10 + k, 0, 0);
    pd::Main_Plot_Type& s = pd::Main_Plot();
    s.xmin_win = 0, s.xmax_win = 19, s.ymin_dat = 0, s.ymax_dat = 1400;
    pd::Graph_3D_Command();
    EXPECT_EQ(s.mode.trimmed(), "graph3d");
    std::vector<const Draw_Op*> lines;
    // The 15 points pick the pattern lines out from other polylines, and also prove that all
    // thirteen were cut to the shortest.
    for (const Draw_Op& op : Bitmap_Ops())
        if (op.kind == Draw_Op::Kind::Polyline && op.points.size() == 15) lines.push_back(&op);
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[12]->colour, lines[0]->colour);
    EXPECT_EQ(lines[0]->colour, Shown(10, 0, 0));
    EXPECT_EQ(lines[11]->colour, Shown(21, 0, 0));
    // Opened turned 30 degrees off end-on, at an elevation of 22.
    EXPECT_EQ(kit::Status_Bar_Text(3), " Rotation :    30.00");
    EXPECT_EQ(kit::Status_Bar_Text(4), " Elevation :    22.00");
}

// A message placed in graphics units, as the contour tests need it; the pixel fields keep their
// defaults.
kit::Message At(float gx, float gy)
{
    kit::Message m;
    m.gx = gx, m.gy = gy, m.button = 1;
    return m;
}

// A press, move or release at a pixel of the main window.
kit::Message Px(int x, int y)
{
    kit::Message m;
    m.x = x, m.y = y, m.button = 1;
    return m;
}

TEST(Pendrake_Graph_3D, DraggingTurnsInProportionToTheWindowWithinTheClamps)
{
    Plot_Session ps;
    Load_Patterns(4, 20, 0, 1);
    pd::Main_Plot_Type& s = pd::Main_Plot();
    s.xmin_win = 0, s.xmax_win = 19, s.xmin_dat = 0, s.xmax_dat = 19, s.ymin_dat = 0, s.ymax_dat = 500;
    pd::Graph_3D_Surface_Command();
    ASSERT_EQ(s.mode.trimmed(), "graph3dsurf");
    // The turns are proportional to the window, so the expected angles are worked out from its
    // real size.
    const int w = kit::Window_Width(0), h = kit::Window_Height(0);
    ASSERT_GT(w, 100);
    pd::MouseMovement_graph3d(kit::Mouse_Move, Px(600, 500));  // no drag: nothing
    EXPECT_EQ(pd::Angles().rotation_3d, 30);
    pd::MouseMovement_graph3d(kit::Mouse_Button_Down, Px(300, 200));
    pd::MouseMovement_graph3d(kit::Mouse_Move, Px(300, 190));  // straight up
    EXPECT_EQ(pd::Angles().rotation_3d, 30);
    // The full height is worth 90 degrees, so 10 pixels up add 900 / h: 1.125 degrees in a window
    // 800 high.
    EXPECT_FLOAT_EQ(pd::Angles().elevation_3d, 22 + 900.0f / static_cast<float>(h));
    pd::MouseMovement_graph3d(kit::Mouse_Move, Px(300 + w / 10, 190));  // right, a tenth of the width
    // The full width is worth 180 degrees. The integer w / 10 is used on both sides, so its
    // rounding down does not disturb the comparison.
    EXPECT_NEAR(pd::Angles().rotation_3d, 30 + 180.0f * static_cast<float>(w / 10) / static_cast<float>(w), 1e-4f);
    int x = 300 + w / 10;
    // Many small steps run both angles past their upper limits of 180 and 45, where they must
    // stay.
    for (int k = 0; k < 400; ++k) pd::MouseMovement_graph3d(kit::Mouse_Move, Px(x += 5, 190 - k));
    EXPECT_EQ(pd::Angles().rotation_3d, 180);
    EXPECT_EQ(pd::Angles().elevation_3d, 45);
    // Twice as many steps back take the rotation through its whole range to -180, while the jump
    // down to y = 2000 brings the elevation to 0 at once.
    for (int k = 0; k < 800; ++k) pd::MouseMovement_graph3d(kit::Mouse_Move, Px(x -= 5, 2000));
    EXPECT_EQ(pd::Angles().rotation_3d, -180);
    EXPECT_EQ(pd::Angles().elevation_3d, 0);
    EXPECT_EQ(kit::Status_Bar_Text(3), " Rotation :  -180.00");
    pd::MouseMovement_graph3d(kit::Mouse_Button_Up, At(0, 0));
    // After the release a move, however far, must no longer turn the graph.
    pd::MouseMovement_graph3d(kit::Mouse_Move, At(900, 900));
    EXPECT_EQ(pd::Angles().rotation_3d, -180);
    // Entering again starts from the entry angles.
    pd::Graph_3D_Command();
    EXPECT_EQ(pd::Angles().rotation_3d, 30);
    EXPECT_EQ(pd::Angles().elevation_3d, 22);
}

// Graphics units of a data point of the drawn contour.
float Gx(float x) { return 1200 * (0.15f + 0.7f * (x - 0.5f) / (9.5f - 0.5f)); }
// The plot area covers 0.15 to 0.85 of a height of 800, with y0 at its bottom and y1 at its top:
// pattern 3 of 1 to 6 lies at 800 * (0.15 + 0.7 * 0.4) = 344.
float Gy(float y, float y0, float y1) { return 800 * (0.15f + 0.7f * (y - y0) / (y1 - y0)); }

TEST(Pendrake_Contour_Mouse, ADragZoomsToThePatternsItCoversAndAClickRestores)
{
    Plot_Session ps;
    Load_Patterns(6, 20, 0, 0.5f);  // x = 0 .. 9.5
    pd::Main_Plot_Type& s = pd::Main_Plot();
    // This window leaves out x = 0 only, which gives the limits 0.5 and 9.5 that Gx has built in.
    s.xmin_win = 0.2f, s.xmax_win = 9.6f, s.first_prof = 1, s.last_prof = 6;
    pd::Graph_2D_Contour_Command();
    ASSERT_EQ(pd::Graph_Grid().grid_x.size(), 19u);  // 0.5 .. 9.5
    pd::MouseMovement_graph2dcontour(kit::Mouse_Move, At(Gx(2), Gy(3, 1, 6)));
    EXPECT_EQ(kit::Status_Bar_Text(3), " X=       2.0000");
    EXPECT_EQ(kit::Status_Bar_Text(4), " Pattern:   3");
    // Patterns 2.6 to 5.4 are 3 to 5: fewer than the builder takes, so the view stays as drawn.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Down, At(Gx(1), Gy(2.6f, 1, 6)));
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Up, At(Gx(9), Gy(5.4f, 1, 6)));
    EXPECT_EQ(kit::script::Box_Texts().back(), "ERROR: Data points along Y < 4");
    EXPECT_EQ(s.first_prof, 1);
    EXPECT_EQ(s.last_prof, 6);
    // From 2.6 to 6.4 the drag covers the whole patterns 3 to 6, the four the builder needs; its
    // end above the top edge counts as the last pattern.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Down, At(Gx(1), Gy(2.6f, 1, 6)));
    pd::MouseMovement_graph2dcontour(kit::Mouse_Move, At(Gx(5), Gy(4, 1, 6)));
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Up, At(Gx(9), Gy(6.4f, 1, 6)));
    EXPECT_EQ(s.first_prof, 3);
    EXPECT_EQ(s.last_prof, 6);
    EXPECT_NEAR(s.xmin_win, 1, 1e-3);
    EXPECT_NEAR(s.xmax_win, 9, 1e-3);
    EXPECT_EQ(s.first_drawn, 3);
    // A drag narrower than 0.02 in x: the view as drawn.
    const float x0 = s.xmin_drawn, x1 = s.xmax_drawn;
    // Read from the new grid, because Gx fits only the first view. The zoom limits are near 1 and
    // 9 only to rounding, so whether those points fall inside is not assumed.
    const float g0 = pd::Graph_Grid().grid_x.front(), g1 = pd::Graph_Grid().grid_x.back();
    auto Zx = [&](float x) { return 1200 * (0.15f + 0.7f * (x - g0) / (g1 - g0)); };
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Down, At(Zx(4), Gy(3, 3, 6)));
    // Half a graphics unit is about 0.004 in x here, well below 0.02, so this counts as a click.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Up, At(Zx(4) + 0.5f, Gy(6, 3, 6)));
    EXPECT_EQ(s.xmin_win, x0);
    EXPECT_EQ(s.xmax_win, x1);
    EXPECT_EQ(s.first_prof, 3);
    EXPECT_EQ(s.last_prof, 6);
    // A zoom the builder refuses: the message, and the view as drawn.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Down, At(Zx(2), Gy(3, 3, 6)));
    // Between 2 and 3 lies only x = 2.5, far fewer than ten points.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Up, At(Zx(3), Gy(6, 3, 6)));
    EXPECT_EQ(kit::script::Box_Texts().back(), "ERROR: Data points along X < 10");
    EXPECT_EQ(s.xmin_win, x0);
    // The right button: the full view.
    kit::Message right = At(0, 0);
    right.button = 2;
    // The press alone restores the full range of patterns, without a release, even though the view
    // as drawn holds only 3 to 6.
    pd::MouseMovement_graph2dcontour(kit::Mouse_Button_Down, right);
    EXPECT_EQ(s.first_prof, 1);
    EXPECT_EQ(s.last_prof, 6);
}

}  // namespace
