// Contour and 3D graphs read back from the recorded drawing against outside references: contour
// lines against scikit-image's on the same grid and levels, the band of every cell centre against
// numpy's digitize (on real widgets: the pixel there), the projected box against a numpy model of
// the view rules, and the key's labels apart from each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/model.h"
#include "bmp_reader.h"
#include "graph_fixtures.h"
#include "kit_session.h"
#include "text_box.h"

namespace {

namespace fs = std::filesystem;
namespace fx = kit_fixtures;
using namespace kit;
using model::Draw_Op;

// The bitmap's size in pixels, also the factors that turn fractions of the picture into pixels
// further down.
constexpr int Width = 640, Height = 480;

// Gives each case a fresh session with a bitmap as the drawing target, an area leaving a tenth of
// the picture free on every side, and units that span the reference grid exactly. On 640 x 480 the
// area covers columns 64 to 576 and rows 48 to 432.
class Graphs : public ::testing::Test {
protected:
    void SetUp() override {
        kit_tests::Start_Kit();
        dir = kit_tests::Test_Directory("kit_graphs");
        bitmap = WBitmapCreate(Width, Height);
        IGrSelect(Target_Bitmap, bitmap);
        IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
        x.resize(fx::Grid_Nx), y.resize(fx::Grid_Ny);
        for (int i = 0; i < fx::Grid_Nx; ++i) x[i] = fx::Grid_X0 + fx::Grid_Dx * static_cast<float>(i);
        for (int j = 0; j < fx::Grid_Ny; ++j) y[j] = fx::Grid_Y0 + fx::Grid_Dy * static_cast<float>(j);
        IGrUnits(x.front(), y.front(), x.back(), y.back());
        grid = {x, y, fx::Grid_Z};
    }
    void TearDown() override {
        WBitmapDestroy(bitmap);
        fs::remove_all(dir);
        script::Reset();
    }
    // This is the live list of the selected surface, not a snapshot. Take references into it only
    // after the drawing is done, since a vector that grows may move its elements.
    static const std::vector<Draw_Op>& Ops() { return model::Current_Surface().ops; }
    fs::path dir;
    int bitmap = 0;
    std::vector<float> x, y;
    Value_Grid grid;
};

// A point in whatever space the caller works in: grid cells for the contour lines, pixels for the
// labels of the 3D box.
struct P2 {
    double x, y;
};

double To_Segment(P2 p, P2 a, P2 b) {
    const double vx = b.x - a.x, vy = b.y - a.y, l2 = vx * vx + vy * vy;
    // t is the foot of the perpendicular as a fraction of the segment, held to its ends. For p (5,
    // 4) and a segment from (0, 0) to (2, 0), t is 10 / 4, cut to 1, and the distance is that to
    // the end, 5. A segment of no length has l2 of 0 and is measured from a.
    const double t = l2 > 0 ? std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / l2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - a.x - t * vx, p.y - a.y - t * vy);
}

// The largest distance from a point of one set of lines to the other set.
double Directed(const std::vector<std::vector<P2>>& from, const std::vector<std::vector<P2>>& to) {
    double worst = 0;
    for (const auto& line : from)
        for (P2 p : line) {
            // If the other set has no segment, this huge start value survives and the caller's
            // limit fails, rather than an empty set passing as a perfect match.
            double best = 1e300;
            for (const auto& other : to)
                for (std::size_t k = 0; k + 1 < other.size(); ++k) best = std::min(best, To_Segment(p, other[k], other[k + 1]));
            worst = std::max(worst, best);
        }
    return worst;
}

TEST_F(Graphs, ContourLinesLieOnTheReferenceLines) {
    // Each level's colour is its index plus one, so that a record can be traced back to its level
    // by its colour alone.
    const std::vector<int> colours = {0x000001, 0x000002, 0x000003, 0x000004, 0x000005};
    // Only two styles are given. The check below expects level 1 dashed and each later level
    // solid: a short list neither starts over nor repeats its last style.
    IGrContourLines(grid, fx::Line_Levels, colours, std::vector<int>{Line_Solid, Line_Dashed});
    ASSERT_EQ(Info_Error(), Err_None);
    std::map<int, std::vector<std::vector<P2>>> ours, theirs;
    for (const Draw_Op& op : Ops()) {
        ASSERT_TRUE(op.kind == Draw_Op::Kind::Polyline || op.kind == Draw_Op::Kind::Line);
        const int level = op.colour - 1;
        EXPECT_EQ(op.line, level == 1 ? Line_Dashed : Line_Solid);
        std::vector<P2> line;
        // Turns units into fractional cell indices, the space of the reference points, so the
        // limit of 0.05 below means a twentieth of a cell on both axes.
        auto Cell = [&](float px, float py) { return P2{(px - fx::Grid_X0) / fx::Grid_Dx, (py - fx::Grid_Y0) / fx::Grid_Dy}; };
        if (op.kind == Draw_Op::Kind::Line) line = {Cell(op.x1, op.y1), Cell(op.x2, op.y2)};
        for (const auto& p : op.points) line.push_back(Cell(p.x, p.y));
        ours[level].push_back(line);
    }
    for (const fx::Reference_Line& l : fx::Lines) {
        std::vector<P2> line;
        // The reference points lie flat in one array: point p has its x at 2p and its y at 2p + 1.
        for (int p = l.first; p < l.first + l.count; ++p) line.push_back({fx::Line_Points[2 * p], fx::Line_Points[2 * p + 1]});
        theirs[l.level].push_back(line);
    }
    // This has to come before the loop, where ours[level] would add an empty entry for a level
    // that drew nothing and so hide that it is absent.
    ASSERT_EQ(ours.size(), std::size(fx::Line_Levels));
    for (const auto& [level, lines] : theirs) {
        SCOPED_TRACE("level " + std::to_string(level));
        // One record a connected line: the segments are chained as the reference's are.
        EXPECT_EQ(ours[level].size(), lines.size());
        // Measured both ways: one direction alone would miss a stretch of reference line that was
        // not drawn, the other a stray line that has no reference.
        EXPECT_LT(std::max(Directed(ours[level], lines), Directed(lines, ours[level])), 0.05);
    }
}

TEST(Contour_Band, ValuesFallInTheBandAboveTheLevelsBelowThem) {
    const std::vector<float> levels = {1, 2, 4};
    // A value equal to a level belongs to the band below it: 2 has only level 1 beneath it and
    // gives band 2. The top level opens no further band, so 4 and 9 both give 3. NaN falls in band
    // 1, as does any value when there are no levels.
    const struct { float v; int band; } cases[] = {{-7, 1}, {1, 1}, {1.5f, 2}, {2, 2}, {3, 3}, {4, 3}, {9, 3}, {NAN, 1}};
    for (const auto& c : cases) EXPECT_EQ(Contour_Band(levels, c.v), c.band) << c.v;
    EXPECT_EQ(Contour_Band({}, 5), 1);
}

// The colour drawn last over a point of the units: the filled rectangles covering it.
[[maybe_unused]] int Colour_At(const std::vector<Draw_Op>& ops, float px, float py) {
    // The search runs on to the last record because a later rectangle covers an earlier one; -1
    // means that none covers the point.
    int colour = -1;
    for (const Draw_Op& op : ops)
        if (op.kind == Draw_Op::Kind::Rectangle && op.fill == Fill_Solid && std::min(op.x1, op.x2) <= px &&
            px <= std::max(op.x1, op.x2) && std::min(op.y1, op.y2) <= py && py <= std::max(op.y1, op.y2))
            colour = op.colour;
    return colour;
}

TEST_F(Graphs, EveryCellCentreTakesTheColourOfItsBand) {
    const std::vector<int> colours = {0x202020, 0xff0000, 0x00ff00, 0x0000ff, 0xffff00, 0xff00ff, 0x00ffff, 0x808000};
    for (int granularity : {1, 3, 7}) {
        SCOPED_TRACE("granularity " + std::to_string(granularity));
        // The area is widened to the whole picture for the clear, so that nothing of the previous
        // pass is left in the margins, then set back before drawing.
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IGrArea(0.1f, 0.1f, 0.9f, 0.9f);
        IGrContourFill(grid, fx::Fill_Levels, colours, granularity);
        ASSERT_EQ(Info_Error(), Err_None);
        // Runs of one band are one rectangle: far fewer than the parts.
        EXPECT_LT(Display_List_Size(), (fx::Grid_Nx - 1) * (fx::Grid_Ny - 1) * granularity * granularity / 2);
#ifdef KIT_QT_BACKEND
        const fs::path file = dir / ("fill" + std::to_string(granularity) + ".bmp");
        IGrSaveImage(file.string());
        const kit_tests::Bitmap picture = kit_tests::Read_Bmp(file);
        ASSERT_EQ(picture.width, Width);
#endif
        int checked = 0;
        for (int j = 0; j + 1 < fx::Grid_Ny; ++j)
            for (int i = 0; i + 1 < fx::Grid_Nx; ++i) {
                const int band = fx::Centre_Bands[j * (fx::Grid_Nx - 1) + i];
                // The reference holds 0 for a centre that is not to be compared. The count after
                // the loops makes sure that more than nine tenths were.
                if (band == 0) continue;
                const float cx = (x[i] + x[i + 1]) / 2, cy = (y[j] + y[j + 1]) / 2;
                const int want = colours[band - 1];
#ifdef KIT_QT_BACKEND
                // The area's 0.1 to 0.9 is written out here: the middle of the x range gives 0.1 +
                // 0.4, column 320. Units grow upwards but rows downwards, so the lowest y stands
                // at row 432 and the highest at row 48.
                const int px = static_cast<int>((0.1 + 0.8 * (cx - x.front()) / (x.back() - x.front())) * Width);
                const int py = static_cast<int>((0.9 - 0.8 * (cy - y.front()) / (y.back() - y.front())) * Height);
                EXPECT_EQ(picture.Pixel(px, py), want) << "cell " << i << ", " << j;
#else
                EXPECT_EQ(Colour_At(Ops(), cx, cy), want) << "cell " << i << ", " << j;
#endif
                ++checked;
            }
        EXPECT_GT(checked, (fx::Grid_Nx - 1) * (fx::Grid_Ny - 1) * 9 / 10);
    }
}

TEST_F(Graphs, KeyLabelsStandApartBesideTheirBoxes) {
    for (int n : {4, 20}) {
        SCOPED_TRACE(std::to_string(n) + " bands");
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IGrArea(0.15f, 0.15f, 0.85f, 0.85f);
        // Four small labels have room for each one; twenty larger ones do not, and the key has to
        // leave some out.
        WGrTextFont("Courier", n == 4 ? 0.03f : 0.05f);
        std::vector<int> colours;
        std::vector<std::string> labels;
        for (int k = 1; k <= n; ++k) colours.push_back(k), labels.push_back(std::to_string(k));
        IGrContourKey(colours, labels);
        int filled = 0;
        std::vector<std::pair<double, double>> spans;  // the labels' heights in pixels, downwards
        double a = 0, d = 0;
        backend::Font_Extent("Courier", n == 4 ? 0.03f : 0.05f, Width, Height, a, d);
        for (const Draw_Op& op : Ops()) {
            if (op.kind == Draw_Op::Kind::Rectangle && op.fill == Fill_Solid) {
                // The colours are the numbers 1 to n, so this checks the order of the boxes as
                // well as their count.
                EXPECT_EQ(op.colour, ++filled);
                EXPECT_GT(op.x1, 0.85f);
            }
            if (op.kind == Draw_Op::Kind::Text) {
                EXPECT_GT(op.x1, 0.9f);
                // Text positions grow upwards from the bottom of the picture. A label with y1 of
                // 0.5 has its line at row 240 and spans the rows from 240 - a to 240 + d.
                spans.push_back({(1 - op.y1) * Height - a, (1 - op.y1) * Height + d});
            }
        }
        EXPECT_EQ(filled, n);
        ASSERT_GE(spans.size(), 2u);
        // Both sides are truth values: four labels must be there in full, and of twenty at least
        // one must be missing.
        EXPECT_EQ(spans.size() == static_cast<std::size_t>(n), n == 4);
        // The labels are recorded from the bottom upwards, so the lower end of each may at most
        // touch the top of the one before.
        for (std::size_t k = 1; k < spans.size(); ++k) EXPECT_LE(spans[k].second, spans[k - 1].first);
        // The area and units are the caller's again.
        EXPECT_FLOAT_EQ(model::S().pen.ax1, 0.15f);
    }
}

TEST(Graphs_3D, CornersStandWhereTheViewRulesPutThem) {
    View_3D v;
    v.x1 = 0, v.x2 = 12, v.y1 = 10, v.y2 = 20, v.z1 = -5, v.z2 = 250;
    for (const fx::Reference_View& r : fx::Views) {
        v.rotation = r.rotation, v.elevation = r.elevation;
        for (int c = 0; c < 8; ++c) {
            float px = 0, py = 0;
            // The bits of c choose the corner: 1 for x, 2 for y, 4 for z. Corner 5 is x2, y1, z2,
            // and its reference position is at 10 and 11 in corners.
            Project_3D(v, c & 1 ? v.x2 : v.x1, c & 2 ? v.y2 : v.y1, c & 4 ? v.z2 : v.z1, px, py);
            EXPECT_NEAR(px, r.corners[2 * c], 1e-5) << r.rotation << " " << r.elevation << " corner " << c;
            EXPECT_NEAR(py, r.corners[2 * c + 1], 1e-5) << r.rotation << " " << r.elevation << " corner " << c;
        }
    }
}

TEST_F(Graphs, ASurfaceOfEqualValuesIsDrawnFlatInTheLowColourFarCellsFirst) {
    std::vector<float> flat(fx::Grid_Nx * fx::Grid_Ny, 7.0f);
    View_3D v;
    // The height range is zero, so a plain division by z2 - z1 would give no usable number. The
    // surface must still be drawn, in the low colour.
    v.x1 = x.front(), v.x2 = x.back(), v.y1 = y.front(), v.y2 = y.back(), v.z1 = v.z2 = 7;
    v.rotation = 30;
    IGrSurface3D(v, {x, y, flat}, 0x0000ff, 0xff0000, true, -1);
    ASSERT_EQ(Info_Error(), Err_None);
    const auto& ops = Ops();
    // With -1 for the outline colour only the fills are recorded, two triangles a cell, which is
    // what lets the loop below step through the list in pairs.
    ASSERT_EQ(ops.size(), 2u * (fx::Grid_Nx - 1) * (fx::Grid_Ny - 1));
    // On a flat surface a cell stands the higher on the screen the farther it is.
    double last = 1e300;
    for (std::size_t t = 0; t + 1 < ops.size(); t += 2) {
        for (const Draw_Op* op : {&ops[t], &ops[t + 1]}) {
            ASSERT_EQ(op->kind, Draw_Op::Kind::Triangle);
            EXPECT_EQ(op->colour, 0x0000ff);
            // Projected positions are fractions of the picture. A NaN fails both comparisons, so
            // this would also catch a division by the empty height range.
            for (float c : {op->x1, op->y1, op->x2, op->y2, op->x3, op->y3}) EXPECT_TRUE(c >= 0 && c <= 1) << c;
        }
        // The first triangle supplies three corners of the cell and the third point of the second
        // supplies the fourth, so the sum is the mean height of the four.
        const double centre = (ops[t].y1 + ops[t].y2 + ops[t].y3 + ops[t + 1].y3) / 4.0;
        // Heights may stay equal or fall from cell to cell. Far cells have to come first because
        // later drawing covers earlier, and near cells must end up in front.
        EXPECT_LE(centre, last + 1e-6) << "cell " << t / 2;
        last = centre;
    }
}

TEST_F(Graphs, SurfaceColoursAreGradedFromLowToHigh) {
    View_3D v;
    v.x1 = x.front(), v.x2 = x.back(), v.y1 = y.front(), v.y2 = y.back(), v.z1 = 0, v.z2 = 200;
    IGrSurface3D(v, grid, 0x000000, 0x0000ff, true, 0x00ff00);
    int lowest = 1 << 30, highest = 0, outlines = 0;
    for (const Draw_Op& op : Ops()) {
        if (op.kind == Draw_Op::Kind::Polyline) {
            ++outlines;
            EXPECT_EQ(op.colour, 0x00ff00);
            // An outline is the cell's four corners with the first repeated to close it.
            EXPECT_EQ(op.points.size(), 5u);
            continue;
        }
        ASSERT_EQ(op.kind, Draw_Op::Kind::Triangle);
        // The two end colours differ in the lowest byte alone, so a grade between them must leave
        // the other bytes at zero.
        EXPECT_EQ(op.colour & 0xffff00, 0) << op.colour;
        lowest = std::min(lowest, op.colour), highest = std::max(highest, op.colour);
    }
    EXPECT_EQ(outlines, (fx::Grid_Nx - 1) * (fx::Grid_Ny - 1));
    // The ends of the grade need only be approached: the darkest triangle below 16 and the
    // brightest above 224, of 255.
    EXPECT_LT(lowest, 0x10);
    EXPECT_GT(highest, 0xe0);
}

TEST_F(Graphs, LinesAndBoxAreRecordedUnderTheCallersUnits) {
    View_3D v;
    v.x1 = 0, v.x2 = 3, v.y1 = 10, v.y2 = 20, v.z1 = 0, v.z2 = 100;
    WGrTextFont("Courier", 0.03f);
    IGrBox3D(v, std::vector<int>{0x808080, 0xa0a0a0, 0xc0c0c0}, "Patterns", "2Theta", "Intensity");
    const std::vector<float> px = {1, 1, 1}, py = {10, 15, 20}, pz = {0, 100, 50};
    IGrColourN(0x123456);
    IGrLine3D(v, px, py, pz);
    const Draw_Op& line = Ops().back();
    ASSERT_EQ(line.kind, Draw_Op::Kind::Polyline);
    EXPECT_EQ(line.points.size(), 3u);
    float ex = 0, ey = 0;
    // The middle point of the line is projected separately, which ties what IGrLine3D records to
    // the view rules checked above.
    Project_3D(v, 1, 15, 100, ex, ey);
    EXPECT_FLOAT_EQ(line.points[1].x, ex);
    EXPECT_FLOAT_EQ(line.points[1].y, ey);
    int walls = 0;
    std::vector<std::string> texts;
    for (const Draw_Op& op : Ops()) {
        if (op.kind == Draw_Op::Kind::Triangle) ++walls;
        if (op.kind == Draw_Op::Kind::Text) texts.push_back(op.text);
    }
    // Three walls, one for each colour given, at two triangles a wall.
    EXPECT_EQ(walls, 6);
    for (const char* t : {"Patterns", "2Theta", "Intensity", "0", "100", "20"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    // The 3D calls place their drawing by projected positions, yet the x range set up by the
    // fixture must be in force again afterwards.
    EXPECT_FLOAT_EQ(model::S().pen.ux2, x.back());
}

// An axis of counts over a short range: without the flag a nice step of 0.5 (0.2) numbers it in
// fractions; with it the ticks stand at whole numbers only, the other axes as they were.
TEST_F(Graphs, AnAxisOfCountsTicksAtWholeNumbers) {
    // The texts in shown must be among the labels and those in absent must not. Other labels may
    // appear without failing the case.
    struct Case {
        bool x_whole, y_whole;
        std::vector<std::string> shown, absent;
    };
    const Case cases[] = {
        {false, false, {"0.5", "1.5", "1.2"}, {}},
        {true, false, {"0", "1", "2", "3", "1.2"}, {"0.5", "1.5"}},
        {false, true, {"0.5", "1", "2"}, {"1.2", "1.4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x_whole) + std::to_string(c.y_whole));
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IGrArea(0.15f, 0.15f, 0.85f, 0.85f);
        // The small text leaves room for the expected tick labels; larger text could get some of
        // them thinned out, and they would then be missing for another reason than the flag.
        WGrTextFont("Courier", 0.02f);
        View_3D v;
        v.x1 = 0, v.x2 = 3, v.y1 = 1, v.y2 = 2, v.z1 = 0, v.z2 = 100;
        v.x_whole = c.x_whole, v.y_whole = c.y_whole;
        IGrBox3D(v, {}, "Patterns", "Pattern", "Intensity");
        std::vector<std::string> texts;
        for (const Draw_Op& op : Ops())
            if (op.kind == Draw_Op::Kind::Text) texts.push_back(op.text);
        for (const std::string& t : c.shown) EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        for (const std::string& t : c.absent) EXPECT_EQ(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
    }
}

using Pixel_Box = kit_tests::Box;
using kit_tests::Text_Box;

// Uses the area and units stored with the record itself, so it does not matter what is set by the
// time it is read. With ay1 of 0.15 a point at uy1 lands on row 0.85 * 480 = 408.
P2 Pixel_Of(const Draw_Op& op, float x, float y, int width, int height) {
    return {(op.ax1 + (x - op.ux1) / (op.ux2 - op.ux1) * (op.ax2 - op.ax1)) * width,
            (1 - op.ay1 - (y - op.uy1) / (op.uy2 - op.uy1) * (op.ay2 - op.ay1)) * height};
}

// Whether a segment passes through a box's inside (Liang-Barsky).
bool Crosses(P2 a, P2 b, const Pixel_Box& r) {
    // t0 to t1 is the part of the segment still inside after each side is applied. For a box from
    // 10 to 20 both ways and a segment from (0, 15) to (40, 15), the left side raises t0 to 0.25
    // and the right lowers t1 to 0.5, so it crosses.
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    for (auto [p, q] : {std::pair{-dx, a.x - r.x0}, {dx, r.x1 - a.x}, {-dy, a.y - r.y0}, {dy, r.y1 - a.y}}) {
        // The segment runs parallel to this side: it is either on or beyond it and cannot pass
        // inside, or the side sets no limit.
        if (p == 0) {
            if (q <= 0) return false;
            continue;
        }
        const double t = q / p;
        if (p < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
        // Equality counts as a miss, so a segment that only touches a corner is allowed.
        if (t0 >= t1) return false;
    }
    return true;
}

// The box's labels and titles over a table of turns and elevations, the programs' opening views
// among them: no two texts meet, no edge or tick runs through a text, each axis keeps a label
// (two or more at the opening views) and its titles, thinned to round values where they crowd.
TEST_F(Graphs, BoxLabelsAndTitlesStandApartAtEveryTurn) {
    View_3D v;
    v.x1 = 3, v.x2 = 7, v.y1 = 1000, v.y2 = 2000, v.z1 = -5, v.z2 = 250;
    // No text occurs in two of the sets, so a label names its axis by itself; titles and any other
    // text give -1 and are not counted.
    const std::vector<std::string> x_labels = {"3", "4", "5", "6", "7"}, y_labels = {"1000", "1200", "1400", "1600", "1800", "2000"},
                                   z_labels = {"0", "50", "100", "150", "200", "250"};
    auto Axis_Of = [&](const std::string& t) {
        const std::vector<std::string>* sets[] = {&x_labels, &y_labels, &z_labels};
        for (int a = 0; a < 3; ++a)
            if (std::find(sets[a]->begin(), sets[a]->end(), t) != sets[a]->end()) return a;
        return -1;
    };
    struct View { float rotation, elevation, font; bool opening; };
    std::vector<View> views = {{-90, 22.5f, 0.03f, true}, {30, 22, 0.03f, true}, {0, 22, 0.03f, false}, {-90, 22.5f, 0.05f, false}};
    // 25 turns at 4 elevations, with the 4 views above, make 104 boxes.
    for (int r = -180; r <= 180; r += 15)
        for (float e : {0.0f, 10.0f, 22.0f, 45.0f}) views.push_back({static_cast<float>(r), e, 0.03f, false});
    for (const View& view : views) {
        SCOPED_TRACE("rotation " + std::to_string(view.rotation) + ", elevation " + std::to_string(view.elevation));
        IGrArea(0, 0, 1, 1);
        IGrAreaClear();
        IGrArea(0.15f, 0.15f, 0.85f, 0.85f);
        WGrTextFont("Courier", view.font);
        v.rotation = view.rotation, v.elevation = view.elevation;
        IGrBox3D(v, std::vector<int>{0x808080, 0xa0a0a0, 0xc0c0c0}, "Patterns", "2Theta (deg)", "Intensity (arb. units)");
        std::vector<Pixel_Box> boxes;
        std::vector<std::string> texts;
        std::vector<std::pair<P2, P2>> strokes;
        int per_axis[3] = {0, 0, 0};
        for (const Draw_Op& op : Ops()) {
            if (op.kind == Draw_Op::Kind::Text) {
                // boxes and texts grow together, so one index gives both a label's place and its
                // wording in the failure messages.
                boxes.push_back(Text_Box(op, Width, Height)), texts.push_back(op.text);
                if (const int a = Axis_Of(op.text); a >= 0) ++per_axis[a];
            } else if (op.kind == Draw_Op::Kind::Line) {
                strokes.push_back({Pixel_Of(op, op.x1, op.y1, Width, Height), Pixel_Of(op, op.x2, op.y2, Width, Height)});
            } else if (op.kind == Draw_Op::Kind::Polyline) {
                for (std::size_t k = 0; k + 1 < op.points.size(); ++k)
                    strokes.push_back({Pixel_Of(op, op.points[k].x, op.points[k].y, Width, Height),
                                       Pixel_Of(op, op.points[k + 1].x, op.points[k + 1].y, Width, Height)});
            }
        }
        // Without strokes the crossing checks below would pass with nothing to compare.
        ASSERT_FALSE(strokes.empty());
        for (const char* t : {"Patterns", "2Theta (deg)", "Intensity (arb. units)"})
            EXPECT_NE(std::find(texts.begin(), texts.end(), t), texts.end()) << t;
        for (int a = 0; a < 3; ++a) EXPECT_GE(per_axis[a], view.opening ? 2 : 1) << "axis " << a;
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            for (std::size_t j = i + 1; j < boxes.size(); ++j) EXPECT_FALSE(boxes[i].Meets(boxes[j])) << texts[i] << " / " << texts[j];
            for (const auto& [a, b] : strokes) EXPECT_FALSE(Crosses(a, b, boxes[i])) << texts[i];
        }
    }
}

}  // namespace
