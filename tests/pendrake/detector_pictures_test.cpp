// Pendrake's 2D-detector pictures on the headless kit: the frame's contour lines against
// skimage's, the zone's block, the drawing-state record, the five kinds with the custom levels
// clamped and written back, equal values, the titles and axis titles by view, the detector
// pictures by pixel index with the projection and the intensity scales, and the reciprocal maps
// by view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

#include "kit/model.h"
#include "pendrake/detector_cases.h"
#include "plotter/core/win_root.h"
#include "plotter/detector/detector_pictures.h"
#include "plotter/detector/frame_image.h"
#include "plotter/detector/panel_fields.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"
#include "resources/pendrake/window_commands.h"

namespace {

using namespace pendrake_test;
using kit::model::Draw_Op;

// The mode entered with its pictures, the preferences at their defaults.
struct Picture_Session : Detector_Session {
    explicit Picture_Session(const std::string& name) : Detector_Session(name)
    {
        // Preferences() hands out one shared record that the tests below write to (kind, colours,
        // levels, titles), so each session puts the defaults back first. Otherwise a palette or
        // Contour_Type set by one test would show up in the next.
        pd::Set_Default_Preferences();
        pd::Install_Detector_Pictures();
    }
};

// A detector of nx x ny pixels whose picture holds z (x fastest).
void Picture(int nx, int ny, const std::vector<float>& z)
{
    // The sizes go in before the allocation, which takes no arguments and works from the state.
    // Image2D counts from 1 while z counts from 0: with nx = 30, pixel (2, 3) takes z[2 * 30 + 2 -
    // 1] = z[61]. z must hold at least nx * ny values.
    pd::Detector2D_State& s = pd::Detector2D();
    s.PixelsX = nx, s.PixelsY = ny;
    pd::Allocate_Detector_Image();
    for (int j = 1; j <= ny; ++j)
        for (int i = 1; i <= nx; ++i) s.Image2D(i, j) = z[static_cast<std::size_t>((j - 1) * nx + i - 1)];
}

// This is a reference to the window's live list and not a snapshot, so the tests ask for it again
// after each drawing.
const std::vector<Draw_Op>& Window_Ops() { return kit::model::S().window_surfaces[pd::Detector2D().Window2D].ops; }

std::vector<std::string> Texts()
{
    std::vector<std::string> out;
    for (const Draw_Op& op : Window_Ops())
        if (op.kind == Draw_Op::Kind::Text) out.push_back(op.text);
    return out;
}

// The whole string must match, blanks included: " H-(r.l.u.)" is found only with its leading
// blank.
bool Has(const std::vector<std::string>& v, const std::string& t) { return std::find(v.begin(), v.end(), t) != v.end(); }

using Line = std::vector<std::array<double, 2>>;

// Distance from p to the segment a-b, not to the endless line through it. len is the squared
// length, and t is the foot of the perpendicular clamped to the segment. For p = (3, 4), a = (0,
// 0), b = (2, 0), t = 6 / 4 is cut to 1 and the distance is hypot(1, 4), about 4.12. A segment of
// zero length gives t = 0, the distance to a.
double To_Segment(const std::array<double, 2>& p, const std::array<double, 2>& a, const std::array<double, 2>& b)
{
    const double dx = b[0] - a[0], dy = b[1] - a[1], len = dx * dx + dy * dy;
    const double t = len > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / len, 0.0, 1.0) : 0.0;
    return std::hypot(p[0] - a[0] - t * dx, p[1] - a[1] - t * dy);
}

// The largest distance from a point of one set of lines to the nearest line of the other.
double Directed(const std::vector<Line>& from, const std::vector<Line>& to)
{
    // The measure is one-sided: it takes the points of "from" against the segments of "to". A line
    // present only in "to" goes unnoticed, so callers need both directions. An empty "from" gives
    // 0; if "to" has no segment, best stays at 1e30 and fails any sensible bound.
    double worst = 0;
    for (const Line& l : from)
        for (const auto& p : l) {
            double best = 1e30;
            for (const Line& m : to)
                for (std::size_t k = 0; k + 1 < m.size(); ++k) best = std::min(best, To_Segment(p, m[k], m[k + 1]));
            worst = std::max(worst, best);
        }
    return worst;
}

TEST(Detector2D_Picture, FrameContoursAgreeWithSkimage)
{
    // The fixture starts with a word, nx, ny and the nx * ny values, x fastest. Each case then
    // gives "case", the zone's four limits and a number of lines, and each line a word, its
    // level's index and value, its number of points and the points as x y pairs.
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/detector2d/frame_contours.txt");
    ASSERT_TRUE(in);
    std::string word;
    int nx = 0, ny = 0;
    in >> word >> nx >> ny;
    std::vector<float> z(static_cast<std::size_t>(nx * ny));
    for (float& v : z) in >> v;
    int cases = 0;
    while (in >> word && word == "case") {
        float xmin = 0, xmax = 0, ymin = 0, ymax = 0;
        int n = 0;
        in >> xmin >> xmax >> ymin >> ymax >> n;
        // Lines are grouped by level index, because one level may consist of several separate
        // lines.
        std::map<int, std::vector<Line>> want;
        for (int c = 0; c < n; ++c) {
            int k = 0, points = 0;
            float level = 0;
            in >> word >> k >> level >> points;
            Line l(static_cast<std::size_t>(points));
            for (auto& p : l) in >> p[0] >> p[1];
            want[k].push_back(l);
        }
        // A fixture cut off inside a case stops here, before half-read lines are compared.
        ASSERT_TRUE(in);
        SCOPED_TRACE(xmin);
        Picture_Session d("contours");
        Picture(nx, ny, z);
        pd::Plot_Preferences& pr = pd::Preferences();
        // Level k drawn in red 10 (k - 1).
        pr.Contour_Type = 1, pr.Contour_Min_Colour = pd::RGB(0, 0, 0), pr.Contour_Max_Colour = pd::RGB(90, 0, 0);
        pd::Draw_Frame_Image(xmin, xmax, ymin, ymax);
        ASSERT_EQ(kit::Info_Error(), kit::Err_None);
        std::map<int, std::vector<Line>> got;
        for (const Draw_Op& op : Window_Ops()) {
            // Contours are picked out by the units they were drawn in: polylines whose left unit
            // is not the zone's xmin belong to something else in the picture. The exact comparison
            // relies on xmin reaching the kit unchanged.
            if (op.kind != Draw_Op::Kind::Polyline || op.ux1 != xmin) continue;
            Line l;
            for (const auto& p : op.points) l.push_back({p.x, p.y});
            // Undoes the colouring set above: red sits in bits 16 to 23 of the kit's colour, so a
            // red of 30 gives 30 / 10 + 1 = level 4.
            got[((op.colour >> 16) & 255) / 10 + 1].push_back(l);
        }
        EXPECT_EQ(got.size(), want.size());
        for (const auto& [k, lines] : want) {
            SCOPED_TRACE(k);
            // This has to stop the test when a level is missing, since got[k] would quietly insert
            // an empty set of lines.
            ASSERT_TRUE(got.count(k));
            // The first direction catches a piece of a reference line that was not drawn, the
            // second a drawn piece that the reference does not have.
            EXPECT_LT(Directed(lines, got[k]), 0.05);
            EXPECT_LT(Directed(got[k], lines), 0.05);
        }
        ++cases;
    }
    // Without this count, a fixture with no readable case would skip the loop and pass.
    EXPECT_EQ(cases, 2);
}

TEST(Detector2D_Picture, TheZoneSetsTheBlockLimitsAndRecord)
{
    Picture_Session d("record");
    std::vector<float> z(30 * 25);
    // Pixel (i, j) holds i + 100 j, so an intensity limit tells which pixel it came from: 310 is
    // column 10 of row 3.
    for (std::size_t k = 0; k < z.size(); ++k) z[k] = static_cast<float>(k % 30 + 1) + 100.0f * static_cast<float>(k / 30 + 1);
    Picture(30, 25, z);
    const pd::Image_Block b = pd::Image_Block_Of(10.4f, 20.6f, 2.5f, 7.49f);
    // Limits go to the nearest pixel, with halves going up: 10.4 to 10, 20.6 to 21, 2.5 to 3 and
    // 7.49 to 7.
    EXPECT_EQ(std::vector<int>({b.i1, b.i2, b.j1, b.j2}), std::vector<int>({10, 21, 3, 7}));
    const pd::Image_Block whole = pd::Image_Block_Of(-3, 40, 0.2f, 99);
    // Limits beyond the picture are brought back to its first or last pixel; 0.2 would round to 0
    // and so becomes row 1.
    EXPECT_EQ(std::vector<int>({whole.i1, whole.i2, whole.j1, whole.j2}), std::vector<int>({1, 30, 1, 25}));
    pd::Draw_Frame_Image(10.4f, 20.6f, 2.5f, 7.49f);
    // Only the block of pixels is rounded; the drawn limits stay as they were asked for.
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{10.4f, 20.6f, 2.5f, 7.49f}));
    const pd::View_State_Words w = pd::Get_View_State(1);
    const pd::Drawing_Space& sp = pd::Space();
    // Margins: the main window's bottom one left and right too.
    EXPECT_EQ(*w.graph_area, (std::array<float, 4>{sp.area_y1, sp.area_y1, 1 - sp.area_y1, sp.area_y2}));
    // The record lists its units corner by corner (x1, y1, x2, y2), whereas Drawn_Limits_2D gives
    // x1, x2, y1, y2.
    EXPECT_EQ(*w.graph_units, (std::array<float, 4>{10.4f, 2.5f, 20.6f, 7.49f}));
    EXPECT_EQ(*w.units, (std::array<float, 4>{sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height}));
    // The extremes come from the block alone, not from the whole picture: 10 + 300 at its first
    // pixel and 21 + 700 at its last.
    EXPECT_EQ(*w.intensity, (std::array<float, 2>{310.0f, 721.0f}));
    // A zone of one row draws its frame and axes over units widened by half a row each way.
    pd::Draw_Frame_Image(4, 9, 6, 6);
    EXPECT_EQ(kit::Info_Error(), kit::Err_None);
    // Row 6, columns 4 to 9: the widened units must not bring rows 5 or 7 into the extremes, which
    // would give 504 or 709.
    EXPECT_EQ(*pd::Get_View_State(1).intensity, (std::array<float, 2>{604.0f, 609.0f}));
    bool widened = false;
    for (const Draw_Op& op : Window_Ops()) widened = widened || (op.ux1 == 4 && op.uy1 == 5.5f && op.uy2 == 6.5f);
    EXPECT_TRUE(widened);
    pd::Draw_Frame_Image(10.4f, 20.6f, 2.5f, 7.49f);
    // Composed in a bitmap and copied onto the window whole, framed in black.
    ASSERT_FALSE(Window_Ops().empty());
    EXPECT_EQ(Window_Ops().front().kind, Draw_Op::Kind::Bitmap);
    bool frame = false;
    for (const Draw_Op& op : Window_Ops())
        frame = frame || (op.kind == Draw_Op::Kind::Rectangle && op.colour == 0 && op.x1 == sp.gr_x0 && op.x2 == sp.gr_width);
    EXPECT_TRUE(frame);
}

TEST(Detector2D_Picture, CustomLevelsAreClampedWrittenBackAndFillTheirBands)
{
    // The number of levels drawn is not always the one asked for: 3 becomes 4, 10 becomes 8 and 25
    // becomes 20, while 16 and 20 stay. The granularity is held between 3 and 50, so 0 is stored
    // as 3 and 60 as 50.
    struct Case {
        int levels, granularity, drawn, stored_granularity;
    } cases[] = {{10, 30, 8, 30}, {3, 30, 4, 30}, {25, 30, 20, 30}, {20, 0, 20, 3}, {20, 60, 20, 50}, {16, 5, 16, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        Picture_Session d("levels");
        // A ramp along x from 0 to 40: every part's value is its x.
        std::vector<float> z(41 * 6);
        for (std::size_t k = 0; k < z.size(); ++k) z[k] = static_cast<float>(k % 41);
        Picture(41, 6, z);
        // The x axis is replaced by 0 to 40, the same numbers as the columns' values. A fill's
        // position then gives its value, and the expected band follows from the middle of the
        // rectangle.
        pd::Detector2D().ImageAxisX.assign(41, 0);
        for (int i = 0; i < 41; ++i) pd::Detector2D().ImageAxisX[static_cast<std::size_t>(i)] = static_cast<float>(i);
        pd::Plot_Preferences& pr = pd::Preferences();
        // Entry k gets a red of 10 k + 5, at most 195 and so within a byte. All twenty differ,
        // which makes a fill in a neighbouring band's colour show.
        for (int k = 0; k < 20; ++k) pr.Contour_Palette[static_cast<std::size_t>(k)] = pd::RGB(10 * k + 5, 1, 2);
        pr.Contour_Type = 5, pr.Contour_Levels = c.levels, pr.Contour_Granularity = c.granularity;
        pd::Draw_Frame_Image(1, 41, 1, 6);
        // pr refers to the stored preferences, so these two lines read what the drawing wrote
        // back, not the values set above.
        EXPECT_EQ(pr.Contour_Levels, c.drawn);
        EXPECT_EQ(pr.Contour_Granularity, c.stored_granularity);
        // Columns 1..41 stand at x = 0..40; levels 40 k / N; each run of parts in its band's colour.
        int fills = 0;
        for (const Draw_Op& op : Window_Ops()) {
            if (op.kind != Draw_Op::Kind::Rectangle || op.fill != kit::Fill_Solid || op.ux1 != 1) continue;
            const float mid = 0.5f * (op.x1 + op.x2);
            std::vector<float> levels;
            // The levels start one step above the minimum and end on the maximum: with 8 of them
            // they are 5, 10 and so on to 40.
            for (int k = 1; k <= c.drawn; ++k) levels.push_back(static_cast<float>(k) * 40.0f / static_cast<float>(c.drawn));
            const int band = kit::Contour_Band(levels, mid);
            // Bands count from 1 and the palette from 0, hence band - 1.
            EXPECT_EQ(op.colour, pd::Kit_Colour(pd::RGB(10 * (band - 1) + 5, 1, 2))) << mid;
            ++fills;
        }
        // Keeps the loop above from passing on nothing: there must be at least as many fills as
        // levels.
        EXPECT_GE(fills, c.drawn);
        const std::vector<std::string> t = Texts();
        EXPECT_TRUE(Has(t, "1 Min"));
        if (c.drawn <= 8) { EXPECT_TRUE(Has(t, std::to_string(c.drawn) + " Max")); }
    }
}

TEST(Detector2D_Picture, EqualValuesDrawFlatInOneBand)
{
    // All five kinds are run because a picture of equal values has a range of zero, which leaves
    // no step between levels.
    for (int type : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE(type);
        Picture_Session d("flat");
        Picture(8, 8, std::vector<float>(64, 7.0f));
        pd::Plot_Preferences& pr = pd::Preferences();
        pr.Contour_Type = type;
        pd::Draw_Frame_Image(1, 8, 1, 8);
        EXPECT_EQ(kit::Info_Error(), kit::Err_None);
        EXPECT_EQ(*pd::Get_View_State(1).intensity, (std::array<float, 2>{7, 7}));
        // Every level equals the value: the first band's colour over the whole picture, no line.
        std::vector<int> colours;
        int lines = 0;
        for (const Draw_Op& op : Window_Ops()) {
            if (op.ux1 != 1) continue;
            if (op.kind == Draw_Op::Kind::Rectangle && op.fill == kit::Fill_Solid) colours.push_back(op.colour);
            lines += op.kind == Draw_Op::Kind::Polyline;
        }
        EXPECT_EQ(lines, 0);
        if (type <= 2) { EXPECT_TRUE(colours.empty()); }
        // Comparing the whole vector asks for the colour and also for exactly one rectangle; a
        // fill per row or per pixel would fail.
        if (type == 3 || type == 4) { EXPECT_EQ(colours, std::vector<int>{pd::Kit_Colour(pr.Contour_Min_Colour)}); }
        if (type == 5) { EXPECT_EQ(colours, std::vector<int>{pd::Kit_Colour(pr.Contour_Palette[0])}); }
    }
}

TEST(Detector2D_Picture, KindsAndAxisTitlesByView)
{
    // Kinds 1 and 2 draw lines, 3 to 5 draw fills. 0 and 7 lie outside the five and draw neither,
    // yet the title and the axis titles must still appear.
    struct Case {
        int type;
        bool reciprocal;
        char view;
        const char *x_title, *y_title;
        bool lines, fills;
    } cases[] = {
        {1, false, 'L', "X-Horizontal PIXEL", "Y-Vertical PIXEL", true, false},
        {2, false, 'L', "X-Horizontal PIXEL", "Y-Vertical PIXEL", true, false},
        {3, true, 'L', " H-(r.l.u.)", " K-(r.l.u.)", false, true},
        {4, true, 'K', " H-(r.l.u.)", " L-(r.l.u.)", false, true},
        {5, true, 'H', " K-(r.l.u.)", " L-(r.l.u.)", false, true},
        {0, false, 'L', "X-Horizontal PIXEL", "Y-Vertical PIXEL", false, false},
        {7, true, 'H', " K-(r.l.u.)", " L-(r.l.u.)", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Picture_Session d("kinds");
        std::vector<float> z(12 * 10);
        // As 7 and 23 share no factor, the 120 pixels run through every value from 0 to 22 in a
        // scattered order, so there are both lines and bands to draw.
        for (std::size_t k = 0; k < z.size(); ++k) z[k] = static_cast<float>((k * 7) % 23);
        Picture(12, 10, z);
        pd::Detector2D_State& s = pd::Detector2D();
        std::vector<float> axis_x(12), axis_y(10);
        for (int i = 0; i < 12; ++i) axis_x[static_cast<std::size_t>(i)] = -1.0f + 0.25f * static_cast<float>(i);
        for (int i = 0; i < 10; ++i) axis_y[static_cast<std::size_t>(i)] = 2.0f + 0.5f * static_cast<float>(i);
        float x1 = 1, x2 = 12, y1 = 1, y2 = 10;
        if (c.reciprocal) {
            s.ReciprocalView = true;
            // The view names the direction looked along, and the picture spans the other two. View
            // L has H across and K up, view K has H across and L up, and view H has K across and L
            // up. The two lines below store the axes by that rule.
            s.ViewH = c.view == 'H', s.ViewK = c.view == 'K', s.ViewL = c.view == 'L';
            (s.ViewH ? s.QK_Values : s.QH_Values) = axis_x;
            (s.ViewL ? s.QK_Values : s.QL_Values) = axis_y;
            // On a map the limits are in reciprocal units, so they come from the ends of the axes
            // and not from pixel numbers.
            x1 = axis_x.front(), x2 = axis_x.back(), y1 = axis_y.front(), y2 = axis_y.back();
        }
        pd::Preferences().Contour_Type = c.type;
        pd::Preferences().Contour_Title = "A picture title";
        pd::Draw_Frame_Image(x1, x2, y1, y2);
        const std::vector<std::string> t = Texts();
        EXPECT_TRUE(Has(t, c.x_title));
        EXPECT_TRUE(Has(t, c.y_title));
        EXPECT_TRUE(Has(t, "A picture title"));
        int lines = 0, fills = 0;
        for (const Draw_Op& op : Window_Ops()) {
            // The same value as the left limit passed to the drawing, so polylines and fills made
            // under other units, which are not part of the map itself, do not count.
            if (op.ux1 != x1) continue;
            lines += op.kind == Draw_Op::Kind::Polyline;
            fills += op.kind == Draw_Op::Kind::Rectangle && op.fill == kit::Fill_Solid;
        }
        EXPECT_EQ(lines > 0, c.lines);
        EXPECT_EQ(fills > 0, c.fills);
    }
}

// A numor of the shown kind with count(k, f) given for pixel k of frame f.
void Numor(int numor, int pixels, int frames, const std::function<float(int, int)>& count)
{
    pd::Detector2D_State& s = pd::Detector2D();
    // Any earlier numors are dropped, so the new one is the only entry and front() is the one
    // shown.
    s.Numors2D.assign(1, {});
    halvane::patterns::SXTAL_Numor_Type& n = s.Numors2D.front();
    n.Numor = numor;
    n.N_Frames = frames;
    n.Counts = halvane::arrays::Array<float, 2>(pixels, frames);
    for (int f = 1; f <= frames; ++f)
        for (int k = 1; k <= pixels; ++k) n.Counts(k, f) = count(k, f);
    // NumorIndex is a position counted from 1. FrameShown is left alone, so a caller that shows a
    // single frame has to set it within the new numor's frames.
    s.NumorIndex = 1, s.NumorShown = numor, s.NumorCount = 1;
}

TEST(Detector2D_Picture, DetectorPicturesTakePixelsRowByRowAndSumTheFrames)
{
    Picture_Session d("detector");
    pd::Detector2D_State& s = pd::Detector2D();
    s.PixelsX = 4, s.PixelsY = 3;
    pd::Allocate_Detector_Image();
    // Pixel k of frame f holds 100 f + k, which makes a wrong frame and a wrong pixel tell apart.
    // Pixel (3, 2) is k = 4 + 3 = 7, so frame 2 gives 207.
    Numor(1234, 12, 3, [](int k, int f) { return static_cast<float>(100 * f + k); });
    s.FrameShown = 2;
    pd::Contour_Plot_2D();
    EXPECT_TRUE(s.PlotDone2D);
    EXPECT_EQ(pd::Preferences().Contour_Title.trimmed(), "2D contour plot, Numor:    1234  Frame:   2");
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.Image2D(i, j), static_cast<float>(200 + (j - 1) * 4 + i));
    EXPECT_EQ(pd::Drawn_Limits_2D(), (std::array<float, 4>{1, 4, 1, 3}));
    // The projection adds the three frames pixel by pixel: for k = 7, 107 + 207 + 307 = 621, which
    // is 600 + 3 * 7.
    s.ProjectionOn = true;
    pd::Contour_Plot_2D();
    EXPECT_EQ(pd::Preferences().Contour_Title.trimmed(), "2D contour plot of projection for all frames");
    for (int j = 1; j <= 3; ++j)
        for (int i = 1; i <= 4; ++i) EXPECT_EQ(s.Image2D(i, j), static_cast<float>(600 + 3 * ((j - 1) * 4 + i)));
    // A projection of one frame is that frame.
    Numor(7, 12, 1, [](int k, int) { return static_cast<float>(k * k); });
    // FrameShown is still 2 although this numor has one frame, so the projection must go by the
    // numor's own frames. Pixel (3, 2) is k = 7, hence 49.
    pd::Scale_Image_2D();
    EXPECT_EQ(s.Image2D(3, 2), 49.0f);
    // A picture of another shape (a map before) comes back with the detector's.
    s.Image2D = halvane::arrays::Array<float, 2>(5, 5);
    // With the projection off FrameShown counts again, and 1 is the only frame this numor has.
    s.ProjectionOn = false, s.FrameShown = 1;
    pd::Scale_Image_2D();
    EXPECT_EQ(s.Image2D.extent(1), 4);
    EXPECT_EQ(s.Image2D.extent(2), 3);
    EXPECT_EQ(s.Image2D(4, 3), 144.0f);
}

TEST(Detector2D_Picture, IntensityScalesDecideOnTheValueBefore)
{
    const std::vector<float> counts = {0.5f, 1.0f, 2.718281828f, -1.0f, 0.0f, 4.0f};
    // Scale 1 takes the natural logarithm of counts above 1 and gives 0 otherwise, so 0.5 becomes
    // 0 and not -0.69. Scale 2 takes the root of positive counts and gives 0 for the others.
    // Scales 0 and 3 leave the counts as they are.
    struct Case {
        int scale;
        std::vector<float> want;
    } cases[] = {
        {0, counts},
        {1, {0, 0, 1, 0, 0, std::log(4.0f)}},
        {2, {std::sqrt(0.5f), 1, std::sqrt(2.718281828f), 0, 0, 2}},
        {3, counts},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Picture_Session d("scale");
        pd::Detector2D_State& s = pd::Detector2D();
        s.PixelsX = 3, s.PixelsY = 2;
        pd::Allocate_Detector_Image();
        Numor(5, 6, 1, [&](int k, int) { return counts[static_cast<std::size_t>(k - 1)]; });
        s.FrameShown = 1, s.IntensityScale = c.scale;
        pd::Contour_Plot_2D();
        // Pixel k goes back to its column and row in a picture 3 wide: k = 5 is column 2 of row 2.
        for (int k = 1; k <= 6; ++k) EXPECT_NEAR(s.Image2D((k - 1) % 3 + 1, (k - 1) / 3 + 1), c.want[static_cast<std::size_t>(k - 1)], 1e-6) << k;
    }
}

TEST(Detector2D_Picture, ReciprocalMapsCutAndProjectByView)
{
    // The expected cells are those of a 3 x 4 x 2 grid holding 100 h + 10 k + l, with h, k, l as
    // plane numbers. A cut fixes one of them; a projection sums over it. Along K the four planes
    // give 400 h + 10 (1 + 2 + 3 + 4) + 4 l, the 400 i + 100 + 4 j of that row.
    struct Case {
        char view;
        bool projection;
        int plane;
        int columns, rows;
        std::function<float(int, int)> cell;
        const char* title;
        std::array<float, 4> limits;
    } cases[] = {
        {'L', false, 2, 3, 4, [](int i, int j) { return static_cast<float>(100 * i + 10 * j + 2); },
         "Reciprocal Space contour plot cut at qL:   0.750", {-1, 1, 2, 3.5f}},
        {'L', true, 1, 3, 4, [](int i, int j) { return static_cast<float>(200 * i + 20 * j + 3); },
         "Reciprocal Space contour plot projection along L:", {-1, 1, 2, 3.5f}},
        {'K', false, 3, 3, 2, [](int i, int j) { return static_cast<float>(100 * i + 30 + j); },
         "Reciprocal Space contour plot cut at qK:   3.000", {-1, 1, 0.25f, 0.75f}},
        {'K', true, 1, 3, 2, [](int i, int j) { return static_cast<float>(400 * i + 100 + 4 * j); },
         "Reciprocal Space contour plot projection along K:", {-1, 1, 0.25f, 0.75f}},
        {'H', false, 1, 4, 2, [](int i, int j) { return static_cast<float>(100 + 10 * i + j); },
         "Reciprocal Space contour plot cut at qH:  -1.000", {2, 3.5f, 0.25f, 0.75f}},
        {'H', true, 1, 4, 2, [](int i, int j) { return static_cast<float>(600 + 30 * i + 3 * j); },
         "Reciprocal Space contour plot projection along H:", {2, 3.5f, 0.25f, 0.75f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        Picture_Session d("maps");
        pd::Detector2D_State& s = pd::Detector2D();
        Small_Grid();
        // On a map FrameShown picks the plane of the cut: plane 3 of view K is the one titled qK =
        // 3.000.
        s.ReciprocalView = true, s.ProjectionOn = c.projection, s.FrameShown = c.plane;
        s.ViewH = c.view == 'H', s.ViewK = c.view == 'K', s.ViewL = c.view == 'L';
        pd::Contour_Plot_2D();
        EXPECT_EQ(pd::Preferences().Contour_Title.trimmed(), c.title);
        // The shape must be right before the cells are read, as the loops below index by the
        // expected columns and rows.
        ASSERT_EQ(s.Image2D.extent(1), c.columns);
        ASSERT_EQ(s.Image2D.extent(2), c.rows);
        for (int j = 1; j <= c.rows; ++j)
            for (int i = 1; i <= c.columns; ++i) EXPECT_EQ(s.Image2D(i, j), c.cell(i, j)) << i << " " << j;
        // PixelsPerFrame now follows the map and not the detector: 3 * 4 = 12 for view L.
        EXPECT_EQ(s.PixelsPerFrame, c.columns * c.rows);
        EXPECT_EQ(s.ImageLimits, c.limits);
        EXPECT_EQ(pd::Drawn_Limits_2D(), c.limits);
        EXPECT_EQ(static_cast<int>(s.ImageAxisX.size()), c.columns);
        EXPECT_EQ(s.ImageAxisY.back(), c.limits[3]);
        EXPECT_TRUE(s.PlotDone2D);
    }
}

// "Pendrake 2D" of the File menu enters the mode with its pictures and mouse; the spent
// script's close request leaves it.
TEST(Detector2D_Picture, TheMainWindowsCommandGivesTheModeItsPictures)
{
    Session main;
    kit::Register_Dialogs(res2d::Detector_Dialogs);
    pd::Reset_Detector2D();
    // Sessions before this one may have left their drawing functions in this shared record. It is
    // emptied so that the check below can only pass if the command filled it.
    pd::Drawing2D() = pd::Detector2D_Drawing{};
    EXPECT_TRUE(pd::Dispatch_Command(bremtok::resources::pendrake::Cmd_Pendrake_2D));
    // The leaving message is already there when Dispatch_Command returns, so the command runs the
    // whole stay in the mode and does not just open it.
    EXPECT_EQ(kit::script::Box_Texts(), (std::vector<std::string>{" Leaving 2D mode"}));
    const pd::Detector2D_Drawing& d = pd::Drawing2D();
    // Leaving the mode does not clear the functions, which is why they can still be checked here
    // and why the next line empties the record for later tests.
    EXPECT_TRUE(d.Contour_Plot_2D && d.Draw_Frame_Image && d.Mouse_2D_Handler);
    pd::Drawing2D() = pd::Detector2D_Drawing{};
}

}  // namespace
