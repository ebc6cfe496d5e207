/*
 * Draws the part of Image2D within the given limits as a contour graph in a bitmap and copies it
 * onto the mode's window. The limits become a block of array indices, the block's values become
 * one run with x fastest, and view record 1 receives the area, units and intensity that a later
 * repaint reads. Picture_Columns and Picture_Rows serve both the index look-up and the contour
 * call, so a change of view rules there affects both. The graphics target is the bitmap while
 * composing and the window again before the copy.
 */
#include "plotter/detector/frame_image.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "halvane/base/integer_arith.h"
#include "kit/kit.h"
#include "plotter/detector/detector_state.h"
#include "plotter/plot/multi_graphs.h"
#include "plotter/plot/plot_drawing.h"
#include "plotter/plot/plot_preferences.h"

namespace bremtok::pendrake {

namespace {

// All zero until the first drawing; Drawn_Limits_2D hands out a reference, so callers can change
// these values too.
std::array<float, 4> drawn{};

// The span does not own its values and is valid only until the vector is resized or destroyed.
std::span<const float> Span_Of(const std::vector<float>& v) { return {v.data(), v.size()}; }

int Nearest(float v) { return static_cast<int>(std::lround(v)); }

// A range of one value would collapse the units.
void Units(float x1, float x2, float y1, float y2)
{
    // Two equal limits of 5 become 4.5 and 5.5.
    if (!(x2 > x1)) x1 -= 0.5f, x2 += 0.5f;
    if (!(y2 > y1)) y1 -= 0.5f, y2 += 0.5f;
    kit::IGrUnits(x1, y1, x2, y2);
}

void Whole_Drawable(const std::array<float, 4>& units)
{
    kit::IGrArea(0, 0, 1, 1);
    kit::IGrUnits(units[0], units[1], units[2], units[3]);
}

void Pen_And_Font(const Text_Pref& t)
{
    kit::IGrColourN(Kit_Colour(t.Colour));
    kit::WGrTextFont(Font_Family(t.Font), Font_Height_From_Size(t.Size));
}

}  // namespace

std::array<float, 4>& Drawn_Limits_2D() { return drawn; }

std::span<const float> Picture_Columns()
{
    const Detector2D_State& s = Detector2D();
    if (!s.ReciprocalView) return Span_Of(s.ImageAxisX);
    return Span_Of(s.ViewH ? s.QK_Values : s.QH_Values);
}

std::span<const float> Picture_Rows()
{
    const Detector2D_State& s = Detector2D();
    if (!s.ReciprocalView) return Span_Of(s.ImageAxisY);
    return Span_Of(s.ViewL ? s.QK_Values : s.QL_Values);
}

int Picture_Column(float x)
{
    // In detector space the coordinate itself serves as the index: 12.4 gives column 12 and 12.6
    // gives column 13.
    if (!Detector2D().ReciprocalView) return Nearest(x);
    return halvane::mathgen::Locate_Interval(Picture_Columns(), x);
}

int Picture_Row(float y)
{
    if (!Detector2D().ReciprocalView) return Nearest(y);
    return halvane::mathgen::Locate_Interval(Picture_Rows(), y);
}

Image_Block Image_Block_Of(float xmin, float xmax, float ymin, float ymax)
{
    const Detector2D_State& s = Detector2D();
    Image_Block b{Picture_Column(xmin), Picture_Column(xmax), Picture_Row(ymin), Picture_Row(ymax)};
    // Without an image the default block comes back, whose i2 = 0 and j2 = 0 make both sizes 0, so
    // no contour is drawn.
    if (!s.Image2D.allocated()) return {};
    const int nx = static_cast<int>(s.Image2D.extent(1)), ny = static_cast<int>(s.Image2D.extent(2));
    // On an image 32 columns wide, limits of -3 and 40 become columns 1 and 32. std::clamp
    // requires nx and ny to be at least 1.
    b.i1 = std::clamp(b.i1, 1, nx), b.i2 = std::clamp(b.i2, 1, nx);
    b.j1 = std::clamp(b.j1, 1, ny), b.j2 = std::clamp(b.j2, 1, ny);
    return b;
}

void Draw_Frame_Image(float xmin, float xmax, float ymin, float ymax)
{
    Detector2D_State& s = Detector2D();
    Plot_Preferences& pr = Preferences();
    const Drawing_Space& sp = Space();
    drawn = {xmin, xmax, ymin, ymax};
    const Image_Block b = Image_Block_Of(xmin, xmax, ymin, ymax);

    kit::IGrSelect(kit::Target_Window, s.Window2D);
    // A window reporting a size of zero still gets a bitmap of one pixel.
    const int bitmap = kit::WBitmapCreate(std::max(1, kit::Window_Width(s.Window2D)), std::max(1, kit::Window_Height(s.Window2D)));
    kit::IGrSelect(kit::Target_Bitmap, bitmap);
    const std::array<float, 4> units{sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height};
    Whole_Drawable(units);
    View_State_Words w;
    w.units = units;
    Set_View_State(1, w);

    // The bottom margin serves left and right too, so the three margins are equal.
    const float m = sp.area_y1;
    const std::array<float, 4> area{m, sp.area_y1, 1 - m, sp.area_y2};
    // gr_width and gr_height act as the upper bounds here, not as lengths: with gr_x0 = 100 and
    // gr_width = 900, f = 0.25 gives 300.
    const auto gx = [&](float f) { return sp.gr_x0 + f * (sp.gr_width - sp.gr_x0); };
    const auto gy = [&](float f) { return sp.gr_y0 + f * (sp.gr_height - sp.gr_y0); };
    Clear_In(pr.Contour_Background);
    kit::IGrColourN(Kit_Colour(pr.Contour_Foreground));
    kit::IGrFillPattern(kit::Fill_Solid);
    kit::IGrRectangle(gx(area[0]), gy(area[1]), gx(area[2]), gy(area[3]));
    // Left solid, the pattern would let the outline rectangle near the end cover the finished
    // picture.
    kit::IGrFillPattern(kit::Fill_Hollow);
    kit::IGrArea(area[0], area[1], area[2], area[3]);
    Units(xmin, xmax, ymin, ymax);

    // The block x fastest, copied unless it is whole columns already lying together.
    const int nx = b.i2 - b.i1 + 1, ny = b.j2 - b.j1 + 1;
    std::vector<float> block;
    std::span<const float> z;
    if (nx >= 1 && ny >= 1) {
        if (b.i1 == 1 && nx == static_cast<int>(s.Image2D.extent(1))) {
            // With the full width chosen, the rows follow one another in the array: 640 columns
            // and rows 10 to 19 are 6400 values starting at (1, 10).
            z = {&s.Image2D(1, b.j1), static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny)};
        } else {
            block.reserve(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny));
            for (int j = b.j1; j <= b.j2; ++j)
                for (int i = b.i1; i <= b.i2; ++i) block.push_back(s.Image2D(i, j));
            z = block;
        }
    }
    // Both stay 0 for an empty block, so the record still gets an intensity range.
    float zmin = 0, zmax = 0;
    if (!z.empty()) {
        const auto [lo, hi] = std::minmax_element(z.begin(), z.end());
        zmin = *lo, zmax = *hi;
    }
    w = {};
    w.graph_area = area;
    w.graph_units = std::array<float, 4>{xmin, ymin, xmax, ymax};
    w.intensity = std::array<float, 2>{zmin, zmax};
    Set_View_State(1, w);
    const std::span<const float> columns = Picture_Columns(), rows = Picture_Rows();
    // A contour needs two points each way, and the coordinate lists must reach i2 and j2 or
    // subspan would run past their end. Indices count from 1 and offsets from 0: columns 5 to 9
    // give offset 4 and length 5.
    if (nx >= 2 && ny >= 2 && static_cast<int>(columns.size()) >= b.i2 && static_cast<int>(rows.size()) >= b.j2)
        Draw_Contour_Values({columns.subspan(static_cast<std::size_t>(b.i1 - 1), static_cast<std::size_t>(nx)),
                             rows.subspan(static_cast<std::size_t>(b.j1 - 1), static_cast<std::size_t>(ny)), z},
                            zmin, zmax - zmin);

    Draw_Graph_Title(pr.Contour_Title.trimmed());
    std::string x_title = "X-Horizontal PIXEL", y_title = "Y-Vertical PIXEL";
    if (s.ReciprocalView) {
        x_title = s.ViewH ? " K-(r.l.u.)" : " H-(r.l.u.)";
        y_title = s.ViewL ? " K-(r.l.u.)" : " L-(r.l.u.)";
    }
    // The axes belong to the graph's area and units, so both are set again after the title.
    kit::IGrArea(area[0], area[1], area[2], area[3]);
    Units(xmin, xmax, ymin, ymax);
    Pen_And_Font(pr.G2D_Scale_X);
    kit::IGrAxes(8, 6, x_title, y_title, "");

    Whole_Drawable(units);
    kit::IGrColourN(0);
    kit::IGrLineWidth(2);
    kit::IGrRectangle(sp.gr_x0, sp.gr_y0, sp.gr_width, sp.gr_height);
    kit::IGrLineWidth(1);
    kit::IGrSelect(kit::Target_Window, s.Window2D);
    Whole_Drawable(units);
    // The window keeps the bitmap's drawing, so the bitmap goes at once.
    kit::WBitmapPut(bitmap, s.Window2D);
    kit::WBitmapDestroy(bitmap);
}

}  // namespace bremtok::pendrake
