// Presentation graphs over the kit's drawing calls: every set's style is kept here between the
// new graph and the next, and each plot call draws with it, so the display list holds the graph
// as plain lines, markers, rectangles, triangles and texts that every device replays.
#include "kit/presentation.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "kit/model.h"

namespace kit {

namespace {

// Draws XY, bar, polar and pie graphs and their key from one shared graph record. IPgNewGraph
// resets that record, so area, units and styles are set after it; the plot calls then look up a
// set's style and turn the data into moves, lines, markers, rectangles and triangles. Most calls
// first put the graph's area and units back, because the key draws in an area of its own. Set
// numbers start at 1, and a bad one sets an error and draws nothing.
struct Set_Style {
    int line = Line_Solid, colour = 0, marker = 0, marker_colour = 0;
    float width = 1;
    int fill = Fill_Hollow;
};

// Areas are fractions of the target: ax and ay for the graph, kx and ky for the key. ux and uy are
// the units at the area's corners. styles holds one entry for each of the sets, so both are zero
// until a graph is begun.
struct Graph {
    int kind = 0, sets = 0, values = 0;
    std::vector<Set_Style> styles;
    float ax1 = 0, ay1 = 0, ax2 = 1, ay2 = 1;
    float ux1 = 0, uy1 = 0, ux2 = 1, uy2 = 1;
    float kx1 = 0.85f, ky1 = 0.5f, kx2 = 0.95f, ky2 = 0.85f;
    float radius = 1;
};

// One graph for the whole program, built at the first call.
Graph& G() {
    static Graph graph;
    return graph;
}

// Returns null after setting the error. The pointer leads into the styles vector, so it holds only
// until IPgNewGraph replaces the graph.
const Set_Style* Style_Of(int set) {
    Graph& g = G();
    if (set < 1 || set > g.sets) {
        model::Set_Error(Err_Bad_Argument);
        return nullptr;
    }
    return &g.styles[static_cast<std::size_t>(set - 1)];
}

void Use_Graph_Space() {
    const Graph& g = G();
    IGrArea(g.ax1, g.ay1, g.ax2, g.ay2);
    IGrUnits(g.ux1, g.uy1, g.ux2, g.uy2);
}

// The pixels of the target the drawing goes to.
void Target_Size(int& width, int& height) {
    const model::State& s = model::S();
    // An open hardcopy takes precedence over the current surface.
    const model::Surface& t = s.hardcopy_open ? s.hardcopy : model::Current_Surface();
    width = std::max(1, t.width), height = std::max(1, t.height);
}

// The colour comes separately because a set has one for its lines and another for its markers.
void Pen(const Set_Style& st, int colour) {
    IGrLineType(st.line);
    IGrLineWidth(st.width);
    IGrColourN(colour);
}

// A nice step, 1, 2 or 5 times a power of ten, near span / count.
double Nice(double span, int count) {
    // The 1.5 lets a step serve somewhat larger raw values. Span 10 in 4 parts gives raw 2.5: 1
    // reaches only 1.5, 2 reaches 3, so the step is 2. Raw 8 is beyond 5's 7.5 and gives 10.
    const double raw = span / std::max(1, count), p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * p * 1.5) return m * p;
    return 10 * p;
}

constexpr double Pi = 3.14159265358979323846;

}  // namespace

void IPgNewGraph(int kind, int sets, int values) {
    if (kind < Graph_XY || kind > Graph_Pie || sets < 1 || values < 1) {
        // The old graph is dropped as well, so later plot calls fail with an error instead of
        // drawing with stale styles.
        G() = Graph{};
        return model::Set_Error(Err_Bad_Argument);
    }
    Graph g;
    g.kind = kind, g.sets = sets, g.values = values;
    g.styles.assign(static_cast<std::size_t>(sets), Set_Style{});
    G() = g;
}

void IPgArea(float x1, float y1, float x2, float y2) {
    Graph& g = G();
    g.ax1 = x1, g.ay1 = y1, g.ax2 = x2, g.ay2 = y2;
    IGrArea(x1, y1, x2, y2);
}

void IPgUnits(float x1, float y1, float x2, float y2) {
    // An empty range still gets units, so the frame and the axes draw.
    if (!(x2 != x1) || !std::isfinite(x2 - x1)) x1 = 0, x2 = 1;
    // The axes are checked apart, so a flat y range leaves x as given. A range that runs backwards
    // is kept; one with NaN or infinity becomes 0 to 1.
    if (!(y2 != y1) || !std::isfinite(y2 - y1)) y1 = 0, y2 = 1;
    Graph& g = G();
    g.ux1 = x1, g.uy1 = y1, g.ux2 = x2, g.uy2 = y2;
    Use_Graph_Space();
}

// Chooses units in which a circle looks round and the radius fits the shorter side. It reads the
// area and the target's size now, so IPgArea must come first.
void IPgUnitsPolar(float radius) {
    Graph& g = G();
    g.radius = radius > 0 && std::isfinite(radius) ? radius : 1;
    int w = 1, h = 1;
    Target_Size(w, h);
    // An area of 400 by 200 pixels with radius 5 has side 200, so x runs from -10 to 10 and y from
    // -5 to 5: 20 pixels a unit both ways. The small floor prevents division by zero in an empty
    // area.
    const double pw = (g.ax2 - g.ax1) * w, ph = (g.ay2 - g.ay1) * h, side = std::max(1e-6, std::min(pw, ph));
    const auto rx = static_cast<float>(g.radius * pw / side), ry = static_cast<float>(g.radius * ph / side);
    IPgUnits(-rx, -ry, rx, ry);
}

void IPgStyle(int set, int line, int colour, int marker, int marker_colour, float width, int fill) {
    if (!Style_Of(set)) return;
    // Written through G(), since Style_Of hands out a read-only pointer and serves only as the
    // check here. Colours keep their low 24 bits.
    G().styles[static_cast<std::size_t>(set - 1)] = {line, colour & 0xffffff, marker, marker_colour & 0xffffff, width, fill};
}

void IPgAxes(int x_ticks, int y_ticks, std::string_view x_title, std::string_view y_title, std::string_view title) {
    Use_Graph_Space();
    IGrLineType(Line_Solid);
    IGrAxes(x_ticks, y_ticks, x_title, y_title, title);
}

void IPgXYPlot(int set, std::span<const float> x, std::span<const float> y, bool joined) {
    const Set_Style* st = Style_Of(set);
    if (!st) return;
    Use_Graph_Space();
    // Spans of unequal length are cut to the shorter.
    const std::size_t n = std::min(x.size(), y.size());
    if (joined && n > 0) {
        Pen(*st, st->colour);
        IGrMoveTo(x[0], y[0]);
        for (std::size_t i = 1; i < n; ++i) IGrLineTo(x[i], y[i]);
    }
    // An unjoined set draws markers even if its marker is 0, as nothing else would show its
    // points.
    if (st->marker != 0 || !joined) {
        Pen(*st, st->marker_colour);
        // Pen has just set the set's line type; markers are drawn solid.
        IGrLineType(Line_Solid);
        for (std::size_t i = 0; i < n; ++i) IGrMarker(x[i], y[i], st->marker);
    }
}

void IPgErrorBars(int set, std::span<const float> x, std::span<const float> low, std::span<const float> high) {
    const Set_Style* st = Style_Of(set);
    if (!st) return;
    Use_Graph_Space();
    Pen(*st, st->colour);
    IGrLineType(Line_Solid);
    const Graph& g = G();
    // Each cap reaches half a percent of the x range to either side: 1 unit in a range of 200.
    const float cap = (g.ux2 - g.ux1) * 0.005f;
    const std::size_t n = std::min({x.size(), low.size(), high.size()});
    for (std::size_t i = 0; i < n; ++i) {
        IGrMoveTo(x[i], low[i]);
        IGrLineTo(x[i], high[i]);
        for (float end : {low[i], high[i]}) {
            IGrMoveTo(x[i] - cap, end);
            IGrLineTo(x[i] + cap, end);
        }
    }
}

void IPgBarPlot(int set, std::span<const float> x, std::span<const float> y, float base) {
    const Set_Style* st = Style_Of(set);
    if (!st) return;
    Use_Graph_Space();
    const Graph& g = G();
    // Each x owns a slot of the range; the sets' bars share four fifths of it.
    const float lo = std::min(g.ux1, g.ux2), hi = std::max(g.ux1, g.ux2);
    // Range 0 to 10 with 5 values gives slots of 2, and two sets get bars 0.8 wide. At x = 3 the
    // group starts at 2.2, so set 2 runs from 3.0 to 3.8. At x = 10 the group is moved back from
    // 9.2 to 8.4.
    const float slot = (hi - lo) / static_cast<float>(std::max(1, g.values)), bar = 0.8f * slot / static_cast<float>(g.sets);
    IGrLineType(Line_Solid);
    IGrLineWidth(st->width);
    const std::size_t n = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < n; ++i) {
        // A group at an end of the range moves inwards to stay whole.
        const float group = std::clamp(x[i] - 0.4f * slot, lo, std::max(lo, hi - 0.8f * slot));
        const float left = group + static_cast<float>(set - 1) * bar, right = left + bar;
        // Skips a bar whose x is not a number, or one too narrow for its two edges to differ as
        // floats.
        if (!(right > left) || !std::isfinite(left)) continue;
        if (st->fill == Fill_Solid) {
            IGrColourN(st->colour);
            IGrFillPattern(Fill_Solid);
            IGrRectangle(left, base, right, y[i]);
        }
        // A filled bar gets an outline in colour 0, which separates neighbours; any other fill is
        // drawn as a hollow bar in the set's colour.
        IGrColourN(st->fill == Fill_Solid ? 0 : st->colour);
        IGrFillPattern(Fill_Hollow);
        IGrRectangle(left, base, right, y[i]);
    }
}

void IPgPolarAxes(int rings) {
    const Graph& g = G();
    Use_Graph_Space();
    IGrLineType(Line_Dotted);
    IGrLineWidth(1);
    IGrFillPattern(Fill_Hollow);
    const double step = Nice(g.radius, std::max(1, rings));
    for (int k = 0; k <= 360; k += 30) {
        const double a = k * Pi / 180;
        IGrMoveTo(0, 0);
        IGrLineTo(static_cast<float>(g.radius * std::cos(a)), static_cast<float>(g.radius * std::sin(a)));
    }
    IGrCharJustify('L');
    // The small tolerance keeps the outermost ring when rounding puts it just past the radius.
    // Radius 10 with 4 rings gives step 2 and rings at 2, 4, 6, 8 and 10.
    for (int k = 1; k * step <= g.radius * (1 + 1e-6); ++k) {
        const auto r = static_cast<float>(k * step);
        IGrLineType(Line_Dotted);
        IGrCircle(0, 0, r);
        char b[32];
        // As many decimals as the step needs: 0.5 has a logarithm of about -0.3, rounded down to
        // -1, so one decimal; 20 needs none.
        const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step))));
        std::snprintf(b, sizeof b, "%.*f", decimals, static_cast<double>(r));
        IGrCharOut(r, 0, b);
    }
    IGrLineType(Line_Solid);
    IGrCircle(0, 0, g.radius);
}

void IPgPolarPlot(int set, std::span<const float> r, std::span<const float> a) {
    const Set_Style* st = Style_Of(set);
    if (!st) return;
    Use_Graph_Space();
    Pen(*st, st->marker_colour);
    IGrLineType(Line_Solid);
    const std::size_t n = std::min(r.size(), a.size());
    for (std::size_t i = 0; i < n; ++i) {
        // Angles are in degrees, counted from the positive x axis towards positive y.
        const double t = a[i] * Pi / 180;
        // No line joins the points, so marker 0 can't mean none here; 221 takes its place.
        IGrMarker(static_cast<float>(r[i] * std::cos(t)), static_cast<float>(r[i] * std::sin(t)),
                  st->marker != 0 ? st->marker : 221);
    }
}

namespace {

// Slice k of n in set 1's colour, lighter the further it lies.
int Slice_Colour(int k, int n) {
    const Graph& g = G();
    const int c = g.styles.empty() ? 0 : g.styles[0].colour;
    // The share of white, from 0 for the first slice to below 0.7. Slice 2 of 4 gets 0.35, which
    // lifts a channel of 100 to 154.
    const double f = 0.7 * k / std::max(1, n);
    auto Mix = [&](int shift) { return static_cast<int>(std::lround(((c >> shift) & 0xff) * (1 - f) + 255 * f)) << shift; };
    return Mix(16) | Mix(8) | Mix(0);
}

}  // namespace

void IPgPiePlot(std::span<const float> values, float start) {
    Graph& g = G();
    if (g.styles.empty()) return model::Set_Error(Err_Bad_Argument);
    double total = 0;
    // Negative and non-finite values count as 0, here and in the spans below; both must use the
    // same rule or the slices would not add up to a full turn.
    for (float v : values) total += std::max(0.0f, std::isfinite(v) ? v : 0.0f);
    g.radius = 1;
    // Sets the graph's units, even when there is nothing to draw, to a unit circle that looks
    // round.
    IPgUnitsPolar(1);
    if (!(total > 0)) return;
    IGrLineType(Line_Solid);
    IGrLineWidth(1);
    double a = start * Pi / 180;
    const int n = static_cast<int>(values.size());
    for (int k = 0; k < n; ++k) {
        const float v = values[static_cast<std::size_t>(k)];
        const double span = 2 * Pi * std::max(0.0f, std::isfinite(v) ? v : 0.0f) / total;
        if (span <= 0) continue;
        // Steps of two degrees at most, and at least two a slice: 45 degrees take 23.
        const int steps = std::max(2, static_cast<int>(std::ceil(span / (Pi / 90))));
        std::vector<std::pair<float, float>> rim;
        for (int i = 0; i <= steps; ++i) {
            const double t = a + span * i / steps;
            rim.emplace_back(static_cast<float>(std::cos(t)), static_cast<float>(std::sin(t)));
        }
        // k counts skipped values too, so a slice matches its row in IPgKey when the key has as
        // many names as there are values.
        IGrColourN(Slice_Colour(k, n));
        IGrFillPattern(Fill_Solid);
        // The slice is a fan of thin triangles from the centre; the outline comes after the fill
        // so that it isn't covered.
        for (std::size_t i = 1; i < rim.size(); ++i)
            IGrTriangle(0, 0, rim[i - 1].first, rim[i - 1].second, rim[i].first, rim[i].second);
        IGrFillPattern(Fill_Hollow);
        IGrColourN(0);
        IGrMoveTo(0, 0);
        for (const auto& [x, y] : rim) IGrLineTo(x, y);
        IGrLineTo(0, 0);
        a += span;
    }
}

void IPgKeyArea(float x1, float y1, float x2, float y2) {
    Graph& g = G();
    g.kx1 = x1, g.ky1 = y1, g.kx2 = x2, g.ky2 = y2;
}

void IPgKey(std::span<const std::string> names) {
    const Graph& g = G();
    if (g.styles.empty()) return model::Set_Error(Err_Bad_Argument);
    // A copy, taken before the samples set their own colours, so the names appear in the caller's
    // colour.
    const model::Draw_Op pen = model::S().pen;
    int w = 1, h = 1;
    Target_Size(w, h);
    double ascent = 0, descent = 0;
    backend::Font_Extent(pen.font, pen.font_height, w, h, ascent, descent);
    // In the key area's own pixels, y downwards from its top: a row a name.
    IGrArea(g.kx1, g.ky1, g.kx2, g.ky2);
    const double kw = std::max(1.0, static_cast<double>(g.kx2 - g.kx1) * w), kh = std::max(1.0, static_cast<double>(g.ky2 - g.ky1) * h);
    // One unit a pixel, with the y units given in reverse so that 0 is the top.
    IGrUnits(0, static_cast<float>(kh), static_cast<float>(kw), 0);
    const double row = 1.3 * (ascent + descent), sample = std::min(24.0, kw / 3), gap = 4;
    IGrLineWidth(1);
    IGrCharJustify('L');
    const int n = static_cast<int>(names.size());
    // Stops at the first row that would not fit whole: with rows of 20 in a height of 50, two
    // names are shown and the rest dropped.
    for (int k = 0; k < n && (k + 1) * row <= kh; ++k) {
        const auto mid = static_cast<float>((k + 0.5) * row);
        // More names than sets start again at the first style. sets is at least 1 here, because
        // styles isn't empty.
        const Set_Style& st = g.kind == Graph_Pie ? g.styles[0] : g.styles[static_cast<std::size_t>(k % g.sets)];
        if (g.kind == Graph_Pie || g.kind == Graph_Bars) {
            IGrColourN(g.kind == Graph_Pie ? Slice_Colour(k, n) : st.colour);
            IGrFillPattern(Fill_Solid);
            IGrRectangle(static_cast<float>(gap), mid - static_cast<float>(row * 0.3), static_cast<float>(sample),
                         mid + static_cast<float>(row * 0.3));
            IGrFillPattern(Fill_Hollow);
        } else {
            Pen(st, st.colour);
            IGrMoveTo(static_cast<float>(gap), mid);
            IGrLineTo(static_cast<float>(sample), mid);
            if (st.marker != 0) {
                IGrColourN(st.marker_colour);
                IGrMarker(static_cast<float>((gap + sample) / 2), mid, st.marker);
            }
        }
        IGrLineType(Line_Solid);
        IGrColourN(pen.colour);
        // Sets the baseline so the text is centred on the row: ascent 10 and descent 4 put it 3
        // below the middle, with 7 above and 7 below.
        IGrCharOut(static_cast<float>(sample + gap), mid + static_cast<float>((ascent - descent) / 2),
                   names[static_cast<std::size_t>(k)]);
    }
    // Leaves the graph's own area and units in force for whatever is drawn next.
    Use_Graph_Space();
}

}  // namespace kit
