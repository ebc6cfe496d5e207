// Contour lines, filled bands and their key over a grid of values, drawn with the kit's own
// calls: the lines come from the map module's contouring, chained into polylines.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "halvane/fitting/maps/density_maps.h"
#include "kit/model.h"

namespace kit {

namespace {

using halvane::arrays::Array;
using halvane::arrays::Bounds;

// Draws contour lines, colour bands and a band key for a grid whose z values run along x first,
// then y. For lines, each level is cut into loose segments, which are chained end to end into
// polylines and drawn with the kit's pen. Filling skips the segments: it samples the grid at small
// parts and paints runs of equal band as rectangles. The drawing calls share the pen in the model
// state, so they put back what they change there, and a grid that is too small is refused before
// the pen is touched.
struct Point {
    float x = 0, y = 0;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
};

// Packs the bits of x and y into one number, so ends are joined only where their coordinates agree
// to the last bit; there is no tolerance.
std::uint64_t Key(Point p) {
    return (static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(p.x)) << 32) | std::bit_cast<std::uint32_t>(p.y);
}

// Both axes need two values to make one cell; z may be longer than the grid, and the surplus is
// not read.
bool Usable(const Value_Grid& g) {
    return g.x.size() >= 2 && g.y.size() >= 2 && g.z.size() >= g.x.size() * g.y.size();
}

// Segments of one level, cut into runs of rows so that the point list stays within its bound.
std::vector<std::pair<Point, Point>> Level_Segments(const Value_Grid& g, float level) {
    const int nx = static_cast<int>(g.x.size()), ny = static_cast<int>(g.y.size());
    Array<float, 2> grid(nx, ny);
    Array<float, 1> x(nx), y(ny);
    for (int i = 1; i <= nx; ++i) x(i) = g.x[static_cast<std::size_t>(i - 1)];
    for (int j = 1; j <= ny; ++j) {
        y(j) = g.y[static_cast<std::size_t>(j - 1)];
        // The contouring arrays count from 1 and the grid from 0: with nx = 4, grid(2, 3) takes
        // z[(3 - 1) * 4 + 2 - 1], which is z[9].
        for (int i = 1; i <= nx; ++i) grid(i, j) = g.z[static_cast<std::size_t>((j - 1) * nx + i - 1)];
    }
    // A cell gives at most four segments (one per triangle about its centre).
    const int rows = std::max(1, halvane::maps::Max_Points / (8 * (nx - 1)));
    // Four segments of two points make 8 points a cell, so a run of rows needs at most 8 * (nx -
    // 1) * rows places.
    halvane::maps::Point_List points(3, std::min(halvane::maps::Max_Points, 8 * (nx - 1) * rows));
    std::vector<std::pair<Point, Point>> segments;
    const float z[1] = {level};
    for (int j0 = 1; j0 < ny; j0 += rows) {
        int n = 0;
        halvane::maps::Calculate_Contour_Segments(grid, 1, nx, j0, std::min(ny, j0 + rows), x, y, z, 1, n, points);
        for (int p = 1; p + 1 <= n; p += 2) {
            const Point a{points(1, p), points(2, p)}, b{points(1, p + 1), points(2, p + 1)};
            // A segment of no length would add a repeated point to a chain, or become a chain of
            // its own.
            if (!(a == b)) segments.push_back({a, b});
        }
    }
    return segments;
}

// Segments joined where they meet, each chain one curve.
std::vector<std::vector<Point>> Chains(const std::vector<std::pair<Point, Point>>& segments) {
    std::unordered_multimap<std::uint64_t, std::size_t> ends;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        ends.insert({Key(segments[s].first), s});
        ends.insert({Key(segments[s].second), s});
    }
    std::vector<bool> used(segments.size(), false);
    // Takes the first unused segment that ends at the point, marks it used and gives its far end,
    // or null when there is none. The result points to a static that the next call overwrites, so
    // it must be copied before then.
    auto Next = [&](Point at) -> Point* {
        auto [from, to] = ends.equal_range(Key(at));
        for (auto it = from; it != to; ++it) {
            if (used[it->second]) continue;
            used[it->second] = true;
            static Point other;
            const auto& s = segments[it->second];
            other = s.first == at ? s.second : s.first;
            return &other;
        }
        return nullptr;
    };
    std::vector<std::vector<Point>> chains;
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (used[s]) continue;
        used[s] = true;
        std::vector<Point> forward{segments[s].first, segments[s].second}, backward;
        while (Point* p = Next(forward.back())) forward.push_back(*p);
        for (Point at = forward.front(); Point* p = Next(at); at = *p) backward.push_back(*p);
        std::reverse(backward.begin(), backward.end());
        backward.insert(backward.end(), forward.begin(), forward.end());
        chains.push_back(std::move(backward));
    }
    return chains;
}

}  // namespace

void IGrContourLines(const Value_Grid& grid, std::span<const float> levels, std::span<const int> colours,
                     std::span<const int> line_types) {
    if (!Usable(grid)) return model::Set_Error(Err_Bad_Argument);
    model::Draw_Op& pen = model::S().pen;
    const int colour = pen.colour, line = pen.line;
    for (std::size_t k = 0; k < levels.size(); ++k) {
        // A level beyond the list of colours keeps the colour then in force: with two colours and
        // four levels, the last two levels are drawn in the second colour. A missing line type
        // means solid instead.
        if (k < colours.size()) IGrColourN(colours[k]);
        IGrLineType(k < line_types.size() ? line_types[k] : Line_Solid);
        for (const std::vector<Point>& chain : Chains(Level_Segments(grid, levels[k]))) {
            IGrMoveTo(chain.front().x, chain.front().y);
            for (std::size_t p = 1; p < chain.size(); ++p) IGrLineTo(chain[p].x, chain[p].y);
        }
    }
    pen.colour = colour, pen.line = line;
}

// Bands count from 1, and a value equal to a level belongs to the band below it. For levels 1, 2,
// 3 the value 1 gives band 1, 1.5 gives 2, and 5 would give 4 but is held at 3. The levels are
// counted, not searched, so their order does not matter.
int Contour_Band(std::span<const float> levels, float value) {
    const auto below = std::count_if(levels.begin(), levels.end(), [&](float l) { return l < value; });
    return static_cast<int>(std::clamp<std::ptrdiff_t>(below + 1, 1, std::max<std::ptrdiff_t>(1, levels.size())));
}

void IGrContourFill(const Value_Grid& grid, std::span<const float> levels, std::span<const int> colours,
                    int granularity) {
    // Bands run up to the number of levels, so fewer colours than that would be read past their
    // end.
    if (!Usable(grid) || levels.empty() || colours.size() < levels.size()) return model::Set_Error(Err_Bad_Argument);
    model::Draw_Op& pen = model::S().pen;
    const int colour = pen.colour, fill = pen.fill;
    // Each cell is split into g by g parts; with g = 1 the single sample is the mean of the cell's
    // four corners.
    const int g = std::max(1, granularity);
    const std::size_t nx = grid.x.size(), ny = grid.y.size();
    auto Z = [&](std::size_t i, std::size_t j) { return grid.z[j * nx + i]; };
    IGrFillPattern(Fill_Solid);
    // One rectangle per run of parts of one band along a row of parts.
    for (std::size_t j = 0; j + 1 < ny; ++j) {
        for (int b = 0; b < g; ++b) {
            const float t = (static_cast<float>(b) + 0.5f) / static_cast<float>(g);
            const float y0 = grid.y[j] + (grid.y[j + 1] - grid.y[j]) * static_cast<float>(b) / static_cast<float>(g);
            const float y1 = grid.y[j] + (grid.y[j + 1] - grid.y[j]) * static_cast<float>(b + 1) / static_cast<float>(g);
            // Band 0 means that no run is open yet, since real bands start at 1.
            int run_band = 0;
            float run_x = 0;
            auto Close = [&](float x) {
                if (run_band == 0) return;
                IGrColourN(colours[static_cast<std::size_t>(run_band - 1)]);
                IGrRectangle(run_x, y0, x, y1);
            };
            for (std::size_t i = 0; i + 1 < nx; ++i) {
                for (int a = 0; a < g; ++a) {
                    const float s = (static_cast<float>(a) + 0.5f) / static_cast<float>(g);
                    // Bilinear value at the centre of the part: with g = 2, s and t take the
                    // values 0.25 and 0.75.
                    const float v = (1 - s) * (1 - t) * Z(i, j) + s * (1 - t) * Z(i + 1, j) + (1 - s) * t * Z(i, j + 1) +
                                    s * t * Z(i + 1, j + 1);
                    const int band = Contour_Band(levels, v);
                    // A run goes on across cell borders while the band stays the same, so parts in
                    // bands 1, 1, 2, 2 make two rectangles.
                    if (band == run_band) continue;
                    const float x = grid.x[i] + (grid.x[i + 1] - grid.x[i]) * static_cast<float>(a) / static_cast<float>(g);
                    Close(x);
                    run_band = band, run_x = x;
                }
            }
            // The last run has no change of band to end it, so the grid's right edge does.
            Close(grid.x[nx - 1]);
        }
    }
    pen.colour = colour, pen.fill = fill;
}

void IGrContourKey(std::span<const int> colours, std::span<const std::string> labels) {
    model::State& s = model::S();
    const model::Draw_Op saved = s.pen;
    const model::Surface& target = s.hardcopy_open ? s.hardcopy : model::Current_Surface();
    const int width = std::max(1, target.width), height = std::max(1, target.height);
    double ascent = 0, descent = 0;
    backend::Font_Extent(saved.font, saved.font_height, width, height, ascent, descent);
    const std::size_t n = colours.size();
    if (n == 0) return;
    // The key is as high as the current area: an area from 0.1 to 0.9 with four colours gives
    // boxes 0.2 high, the first at the bottom.
    const float step = (saved.ay2 - saved.ay1) / static_cast<float>(n);
    const float x0 = saved.ax2 + 0.02f, x1 = saved.ax2 + 0.05f;
    // With area and units both 0 to 1, the saved area's edges serve directly as coordinates, and
    // the key can stand to the right of that area.
    IGrArea(0, 0, 1, 1);
    IGrUnits(0, 0, 1, 1);
    IGrCharJustify('L');
    // A label that would meet the one drawn below it is left out.
    double last_top = 2;
    for (std::size_t k = 0; k < n; ++k) {
        const float y0 = saved.ay1 + step * static_cast<float>(k), y1 = y0 + step;
        IGrFillPattern(Fill_Solid);
        IGrColourN(colours[k]);
        IGrRectangle(x0, y0, x1, y1);
        IGrFillPattern(Fill_Hollow);
        IGrColourN(saved.colour);
        IGrRectangle(x0, y0, x1, y1);
        if (k >= labels.size()) continue;
        const double mid = (y0 + y1) / 2.0, half = (ascent + descent) / 2.0 / height;
        // Only a drawn label moves last_top. With boxes 0.02 high and half = 0.015, the first
        // label reaches 0.025, the second would start at 0.015 and is dropped, and the third
        // starts at 0.035 and is drawn.
        if (k > 0 && mid - half < last_top) continue;
        // The base line lies below the middle by half of ascent minus descent, which centres the
        // text's full height on the box.
        IGrCharOut(x1 + 0.01f, static_cast<float>(mid - (ascent - descent) / 2.0 / height), labels[k]);
        last_top = mid + half;
    }
    s.pen = saved;
}

}  // namespace kit
