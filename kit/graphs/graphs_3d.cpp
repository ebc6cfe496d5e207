// Oblique 3D views in the current area: the projection, the box with its walls, ticks and
// titles, lines and a shaded surface drawn far to near, all with the kit's 2D calls.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <string>
#include <vector>

#include "kit/model.h"

namespace kit {

namespace {

// Projects points of a 3D box onto the current area and draws there with 2D calls. A point is
// scaled to the view's limits, turned about the vertical, tilted by the elevation, then fitted so
// that the whole box fills the area's 0 to 1 units. Each public drawing call works out this
// projection afresh from its view, so box, line and surface line up when they are given the same
// view and area. There is no depth buffer: what is drawn later covers what is there, so back parts
// must come first.
constexpr double Pi = 3.14159265358979323846;

struct Plane {
    double x = 0, y = 0, depth = 0;  // before the fit into the area; depth grows away from the eye
};

// Works for reversed limits too: 18 between 20 and 10 gives 0.2. Limits that are equal give 0
// rather than a division by zero.
double Fraction(double v, double lo, double hi) { return hi != lo ? (v - lo) / (hi - lo) : 0.0; }

// Turns x and y about the middle of the base, while z rises from the base at 0. Points farther
// away are lifted by the sine of the elevation: at rotation 0, elevation 30 and sides of 1, the
// far edge of the base lies at y = 0.25 and the top adds about 0.87. Depth does not depend on z.
Plane Turned(const View_3D& v, double x, double y, double z) {
    double r = v.rotation;
    // A full turn or more counts as no rotation and is not wrapped: 370 becomes 0, while -90
    // becomes 270.
    if (r >= 360 || r <= -360) r = 0;
    if (r < 0) r += 360;
    const double e = std::clamp(static_cast<double>(v.elevation), 0.0, 45.0) * Pi / 180, rad = r * Pi / 180;
    const double u = v.x_side * (Fraction(x, v.x1, v.x2) - 0.5), w = v.y_side * (Fraction(y, v.y1, v.y2) - 0.5);
    const double h = v.z_side * Fraction(z, v.z1, v.z2);
    const double ur = u * std::cos(rad) - w * std::sin(rad), wr = u * std::sin(rad) + w * std::cos(rad);
    return {ur, h * std::cos(e) + wr * std::sin(e), wr};
}

// The box's corners set the fit: the same scale on both axes, the box centred.
struct Fit {
    double scale = 1, cx = 0, cy = 0;
};

Fit Fit_Of(const View_3D& v) {
    double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
    // The three bits of c choose the low or high limit of x, y and z, which visits the eight
    // corners.
    for (int c = 0; c < 8; ++c) {
        const Plane p = Turned(v, c & 1 ? v.x2 : v.x1, c & 2 ? v.y2 : v.y1, c & 4 ? v.z2 : v.z1);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // The longer extent fills the area exactly: a box 1.4 wide and 1 high is scaled by 1 / 1.4 and
    // takes y from about 0.14 to 0.86. The small floor avoids dividing by zero when both sides
    // vanish.
    const double span = std::max({x1 - x0, y1 - y0, 1e-12});
    return {1 / span, (x0 + x1) / 2, (y0 + y1) / 2};
}

struct Pixel {
    double x = 0, y = 0;
};

// A text's extent in the target's pixels, y down.
struct Text_Box {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Boxes closer than the margin count as meeting: with a margin of 2, spans 0 to 10 and 11 to
    // 20 meet, while 0 to 10 and 12 to 20 do not.
    bool Meets(const Text_Box& o, double margin) const {
        return x0 < o.x1 + margin && o.x0 < x1 + margin && y0 < o.y1 + margin && o.y0 < y1 + margin;
    }
};

// Sets the units to 0 to 1 while it lives and puts back units, colour, fill, justification and
// line type on every way out. It does not restore other pen fields, such as the text angle, so
// code that changes those must do it itself.
struct Area_Units {
    model::Draw_Op saved;
    Area_Units() : saved(model::S().pen) { IGrUnits(0, 0, 1, 1); }
    ~Area_Units() {
        model::Draw_Op& pen = model::S().pen;
        pen.ux1 = saved.ux1, pen.uy1 = saved.uy1, pen.ux2 = saved.ux2, pen.uy2 = saved.uy2;
        pen.colour = saved.colour, pen.fill = saved.fill, pen.justify = saved.justify, pen.line = saved.line;
    }
};

// Keeps a reference to the view, which must outlive it, and works out the fit once for its many
// points. Points outside the view's limits are not clipped and can fall outside 0 to 1.
struct Projector {
    const View_3D& v;
    Fit fit;
    explicit Projector(const View_3D& view) : v(view), fit(Fit_Of(view)) {}
    std::array<float, 2> operator()(double x, double y, double z) const {
        const Plane p = Turned(v, x, y, z);
        return {static_cast<float>(0.5 + fit.scale * (p.x - fit.cx)), static_cast<float>(0.5 + fit.scale * (p.y - fit.cy))};
    }
};

// The corners must run round the shape, since both triangles share the diagonal from corner 0 to
// corner 2.
void Quad(const std::array<std::array<float, 2>, 4>& q) {
    IGrTriangle(q[0][0], q[0][1], q[1][0], q[1][1], q[2][0], q[2][1]);
    IGrTriangle(q[0][0], q[0][1], q[2][0], q[2][1], q[3][0], q[3][1]);
}

void Outline(const std::array<std::array<float, 2>, 4>& q) {
    IGrMoveTo(q[0][0], q[0][1]);
    for (int c : {1, 2, 3, 0}) IGrLineTo(q[static_cast<std::size_t>(c)][0], q[static_cast<std::size_t>(c)][1]);
}

}  // namespace

// Gives the multiples of a round step that lie between a and b, in rising order even when a > b.
// Equal or non-finite limits give no ticks and leave step as the caller set it.
std::vector<double> Nice_Ticks(double a, double b, bool whole, double& step) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(hi - lo)) return ticks;
    // Aims at about five intervals, then takes 1, 2, 5 or 10 times a power of ten, whichever is
    // nearest by ratio. For 0 to 37, raw is 7.4 and 10 is nearer than 5, which gives 0, 10, 20 and
    // 30.
    const double raw = (hi - lo) / 5, e = std::pow(10.0, std::floor(std::log10(raw)));
    step = e;
    for (double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * e / raw)) < std::fabs(std::log(step / raw))) step = m * e;
    // For 0 to 3 the step would be 0.5, which whole raises to 1.
    if (whole) step = std::max(step, 1.0);
    // Multiplying k by the step keeps rounding errors from adding up, and the small allowance
    // keeps a tick that falls on a limit.
    for (double k = std::ceil(lo / step - 1e-6); k * step <= hi + 1e-6 * step; ++k) ticks.push_back(k * step);
    return ticks;
}

std::string Nice_Tick_Text(double value, double step) {
    char b[48];
    // The step decides the decimals: 0.05 gives two, 20 gives none. The small addition stops a
    // step of 0.1 from rounding down to one decimal too many.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    // A value that is zero but for rounding is printed as plain 0, which also avoids a minus sign
    // before it.
    std::snprintf(b, sizeof b, "%.*f", decimals, std::fabs(value) < 1e-9 * step ? 0.0 : value);
    return b;
}

// Gives the position as fractions of the area and leaves the pen alone, so the caller must have
// units of 0 to 1 to draw with it.
void Project_3D(const View_3D& view, float x, float y, float z, float& fx, float& fy) {
    const auto p = Projector(view)(x, y, z);
    fx = p[0], fy = p[1];
}

// Draws walls first, then ticks with their numbers, then titles. The number pass leaves its axis
// directions, reaches and occupied boxes behind for the title pass, so their order matters.
void IGrBox3D(const View_3D& view, std::span<const int> wall_colours, std::string_view x_title,
              std::string_view y_title, std::string_view z_title) {
    const Area_Units keep;
    const Projector P(view);
    // The base corner farthest from the eye stands where the two back walls meet.
    const double xs[2] = {view.x1, view.x2}, ys[2] = {view.y1, view.y2};
    int bx = 0, by = 0;
    for (int c = 0; c < 4; ++c)
        if (Turned(view, xs[c & 1], ys[c >> 1], view.z1).depth > Turned(view, xs[bx], ys[by], view.z1).depth)
            bx = c & 1, by = c >> 1;
    const double xb = xs[bx], xf = xs[1 - bx], yb = ys[by], yf = ys[1 - by];
    // Order of the walls, and so of their colours: the base, the back wall of constant x, the back
    // wall of constant y. A missing or negative colour leaves a wall unfilled, but its outline is
    // still drawn.
    const std::array<std::array<std::array<float, 2>, 4>, 3> walls = {{
        {P(view.x1, view.y1, view.z1), P(view.x2, view.y1, view.z1), P(view.x2, view.y2, view.z1), P(view.x1, view.y2, view.z1)},
        {P(xb, view.y1, view.z1), P(xb, view.y2, view.z1), P(xb, view.y2, view.z2), P(xb, view.y1, view.z2)},
        {P(view.x1, yb, view.z1), P(view.x2, yb, view.z1), P(view.x2, yb, view.z2), P(view.x1, yb, view.z2)},
    }};
    for (std::size_t w = 0; w < walls.size(); ++w) {
        if (w >= wall_colours.size() || wall_colours[w] < 0) continue;
        IGrFillPattern(Fill_Solid);
        IGrColourN(wall_colours[w]);
        Quad(walls[w]);
    }
    // Outlines wait until the fills are done, so that no wall paints over an edge it shares with
    // another.
    IGrFillPattern(Fill_Hollow);
    IGrColourN(keep.saved.colour);
    for (const auto& w : walls) Outline(w);

    // Ticks and numbers on the front edges of the base (x, y) and on the left vertical edge (z),
    // laid out in the target's pixels (y down) where the font's metrics hold.
    struct Edge {
        int axis;
        double a, b;
        std::string_view title;
    };
    const std::array<Edge, 3> edges = {{{0, view.x1, view.x2, x_title}, {1, view.y1, view.y2, y_title},
                                        {2, view.z1, view.z2, z_title}}};
    // The z axis stands on one of the two base corners beside the farthest one, whichever is
    // further left on the screen.
    const auto left = P(xf, yb, view.z1)[0] < P(xb, yf, view.z1)[0] ? std::array<double, 2>{xf, yb}
                                                                    : std::array<double, 2>{xb, yf};
    const model::Draw_Op& pen = keep.saved;
    const model::Surface& target = model::Current_Surface();
    const double W = std::max(1, target.width), H = std::max(1, target.height);
    const double aw = std::max(1e-6f, pen.ax2 - pen.ax1), ah = std::max(1e-6f, pen.ay2 - pen.ay1);
    // Px and Unit undo each other. With ay1 = 0.1, ah = 0.8 and H = 500, the fraction 0.5 becomes
    // (1 - 0.1 - 0.4) * 500 = 250 pixels from the top.
    auto Px = [&](std::array<float, 2> p) { return Pixel{(pen.ax1 + p[0] * aw) * W, (1 - pen.ay1 - p[1] * ah) * H}; };
    auto Unit = [&](Pixel q) { return std::array<float, 2>{static_cast<float>((q.x / W - pen.ax1) / aw),
                                                           static_cast<float>((1 - q.y / H - pen.ay1) / ah)}; };
    double ascent = 0, descent = 0;
    backend::Font_Extent(pen.font, pen.font_height, pen.font_style, static_cast<int>(W), static_cast<int>(H), ascent, descent);
    // Spacing follows the text height: a line of 12 pixels gives a tick of 3.6, a gap of 3 and a
    // margin of 1.8.
    const double line = ascent + descent, tick = std::max(3.0, 0.3 * line), gap = 0.25 * line, margin = 0.15 * line;
    auto Width_Of = [&](std::string_view text) {
        return backend::Text_Width(pen.font, pen.font_height, pen.font_style, std::string(text), static_cast<int>(W),
                                   static_cast<int>(H));
    };
    const Pixel centre = Px(P((view.x1 + view.x2) / 2, (view.y1 + view.y2) / 2, (view.z1 + view.z2) / 2));
    std::vector<Text_Box> placed;
    auto Free = [&](const Text_Box& b) {
        return std::none_of(placed.begin(), placed.end(), [&](const Text_Box& o) { return b.Meets(o, margin); });
    };
    struct Axis_Layout {
        Pixel normal;      // away from the box, unit length
        double reach = 0;  // how far the drawn labels stand out along it
    };
    std::array<Axis_Layout, 3> layout;
    IGrCharJustify('C');
    for (const Edge& e : edges) {
        auto At = [&](double t) {
            if (e.axis == 0) return P(t, yf, view.z1);
            if (e.axis == 1) return P(xf, t, view.z1);
            return P(left[0], left[1], t);
        };
        // The edge's outward normal on the screen; an edge seen end-on points away from the centre.
        const Pixel A = Px(At(e.a)), B = Px(At(e.b)), mid{(A.x + B.x) / 2, (A.y + B.y) / 2};
        // The z edge is upright on the screen, so its labels simply go to the left.
        Pixel n{-1, 0};
        if (e.axis != 2) {
            const double dx = B.x - A.x, dy = B.y - A.y, len = std::hypot(dx, dy);
            const double ox = mid.x - centre.x, oy = mid.y - centre.y, out = std::hypot(ox, oy);
            if (len > 1e-3) n = {dy / len, -dx / len};
            else if (out > 1e-3) n = {ox / out, oy / out};
            else n = {0, 1};
            // Turns the normal away from the box's centre. For an edge from (100, 300) to (300,
            // 300) with the centre at (200, 200), n starts as (0, -1), side is -100, and n becomes
            // (0, 1), which is down. When neither side is outward, down is chosen.
            const double side = n.x * ox + n.y * oy;
            if (side < -1e-6 * std::max(1.0, out) || (std::fabs(side) <= 1e-6 * std::max(1.0, out) && n.y < 0))
                n = {-n.x, -n.y};
        }
        layout[static_cast<std::size_t>(e.axis)].normal = n;
        struct Label {
            long long k;
            std::string text;
            Pixel at;  // the text's point: its centre, on the base line
            Text_Box box;
        };
        std::vector<Label> labels;
        double step = 1;
        const bool whole = (e.axis == 0 && view.x_whole) || (e.axis == 1 && view.y_whole);
        for (double t : Nice_Ticks(e.a, e.b, whole, step)) {
            const Pixel p = Px(At(t));
            const auto end = Unit({p.x + tick * n.x, p.y + tick * n.y});
            const auto from = At(t);
            // The tick is drawn for every value, even where its number is left out later.
            IGrMoveTo(from[0], from[1]);
            IGrLineTo(end[0], end[1]);
            Label l{std::llround(t / step), Nice_Tick_Text(t, step), {}, {}};
            // Distance from the edge to the text's centre: beyond the tick and gap it adds half
            // the text's extent along the normal, so wide numbers beside a steep edge keep clear
            // of it.
            const double w = Width_Of(l.text), out = tick + gap + std::fabs(n.x) * w / 2 + std::fabs(n.y) * line / 2;
            const Pixel c{p.x + out * n.x, p.y + out * n.y};
            // Pixels count downwards, so the base line is below the centre by a positive amount.
            l.at = {c.x, c.y + (ascent - descent) / 2};
            l.box = {c.x - w / 2, c.y - line / 2, c.x + w / 2, c.y + line / 2};
            labels.push_back(std::move(l));
        }
        // Every second, fifth, tenth ... label where neighbours would touch, kept on round values.
        long long stride = 1;
        // Tries strides 1, 2, 5, 10, 20 and so on until the labels left no longer meet. Testing k
        // itself, not the place in the list, keeps round values: with a step of 10 and a stride of
        // 5, the labels are 0, 50, 100.
        for (int round = 0; round < 40; ++round) {
            bool apart = true;
            for (std::size_t i = 0; i < labels.size() && apart; ++i)
                for (std::size_t j = i + 1; j < labels.size() && apart; ++j)
                    if (labels[i].k % stride == 0 && labels[j].k % stride == 0 && labels[i].box.Meets(labels[j].box, margin))
                        apart = false;
            if (apart) break;
            // The power of ten at or below the stride tells which of the three steps comes next:
            // for 20 the decade is 10, and 20 is twice that, so 50 follows.
            const long long decade = std::llround(std::pow(10.0, std::floor(std::log10(static_cast<double>(stride)))));
            stride = stride == decade ? 2 * decade : stride == 2 * decade ? 5 * decade : 10 * decade;
        }
        for (Label& l : labels) {
            if (l.k % stride != 0) continue;
            // One meeting another axis's label (at a shared corner) stands further out, or is left out.
            int tries = 0;
            // Each try moves text and box together by half a line. A label finds its place after
            // seven moves at most; after the eighth it is dropped without another test.
            for (; tries < 8 && !Free(l.box); ++tries) {
                const double dx = n.x * line / 2, dy = n.y * line / 2;
                l.at.x += dx, l.at.y += dy;
                l.box = {l.box.x0 + dx, l.box.y0 + dy, l.box.x1 + dx, l.box.y1 + dy};
            }
            if (tries == 8) continue;
            placed.push_back(l.box);
            const auto u = Unit(l.at);
            IGrCharOut(u[0], u[1], l.text);
            double& reach = layout[static_cast<std::size_t>(e.axis)].reach;
            // The far side of the label measured from the edge, moves included, so that the title
            // can start beyond the farthest one.
            reach = std::max(reach, tick + gap + tries * line / 2 + std::fabs(n.x) * (l.box.x1 - l.box.x0) + std::fabs(n.y) * line);
        }
    }
    // Each title beyond its axis's labels, moved further out while it would meet a label or title.
    for (const Edge& e : edges) {
        if (e.title.empty()) continue;
        const Axis_Layout& l = layout[static_cast<std::size_t>(e.axis)];
        const Pixel n = l.normal;
        const auto m = e.axis == 0 ? P((e.a + e.b) / 2, yf, view.z1)
                                   : e.axis == 1 ? P(xf, (e.a + e.b) / 2, view.z1) : P(left[0], left[1], (e.a + e.b) / 2);
        const Pixel mid = Px(m);
        const double w = Width_Of(e.title);
        // A turned title's extent across the axis is the line, along it its width.
        const double across = e.axis == 2 ? line : std::fabs(n.x) * w + std::fabs(n.y) * line;
        Text_Box box{};
        Pixel c{};
        // Half of the title's own extent is added, so its near side, not its centre, begins one
        // gap past the labels. An axis without labels starts from the tick's end.
        const double first = std::max(l.reach, tick) + gap + across / 2;
        // Unlike a number, a title is not dropped: after 60 tries it is drawn at the last place
        // tried.
        for (int tries = 0; tries < 60; ++tries) {
            const double out = first + tries * line / 2;
            c = {mid.x + out * n.x, mid.y + out * n.y};
            box = e.axis == 2 ? Text_Box{c.x - line / 2, c.y - w / 2, c.x + line / 2, c.y + w / 2}
                              : Text_Box{c.x - w / 2, c.y - line / 2, c.x + w / 2, c.y + line / 2};
            if (Free(box)) break;
        }
        placed.push_back(box);
        if (e.axis == 2) {
            model::Draw_Op& now = model::S().pen;
            const float turned = now.angle;
            now.angle = 90;
            // Text turned by 90 degrees has its ascent pointing left, so the base line is moved
            // right instead of down.
            const auto u = Unit({c.x + (ascent - descent) / 2, c.y});
            IGrCharOut(u[0], u[1], e.title);
            now.angle = turned;
        } else {
            const auto u = Unit({c.x, c.y + (ascent - descent) / 2});
            IGrCharOut(u[0], u[1], e.title);
        }
    }
}

// Uses the points that the three spans have in common and the pen's own colour and line type.
// Nothing is hidden: the line covers whatever was drawn before it.
void IGrLine3D(const View_3D& view, std::span<const float> x, std::span<const float> y, std::span<const float> z) {
    const Area_Units keep;
    const Projector P(view);
    const std::size_t n = std::min({x.size(), y.size(), z.size()});
    for (std::size_t i = 0; i < n; ++i) {
        const auto p = P(x[i], y[i], z[i]);
        if (i == 0) IGrMoveTo(p[0], p[1]);
        else IGrLineTo(p[0], p[1]);
    }
}

void IGrSurface3D(const View_3D& view, const Value_Grid& grid, int low, int high, bool graded, int lattice) {
    const std::size_t nx = grid.x.size(), ny = grid.y.size();
    if (nx < 2 || ny < 2 || grid.z.size() < nx * ny) return model::Set_Error(Err_Bad_Argument);
    const Area_Units keep;
    const Projector P(view);
    auto Z = [&](std::size_t i, std::size_t j) { return grid.z[j * nx + i]; };
    // The range comes from the grid's own values, not from the view's z limits, so the lowest
    // value anchors the low colour and the highest the high one.
    const auto [zlo, zhi] = std::minmax_element(grid.z.begin(), grid.z.begin() + static_cast<std::ptrdiff_t>(nx * ny));
    std::vector<std::size_t> cells((nx - 1) * (ny - 1));
    std::iota(cells.begin(), cells.end(), 0);
    std::vector<double> depth(cells.size());
    for (std::size_t c : cells) {
        // Cells are numbered along x first: with nx = 4 there are three to a row, so cell 7 is i =
        // 1, j = 2.
        const std::size_t i = c % (nx - 1), j = c / (nx - 1);
        depth[c] = Turned(view, (grid.x[i] + grid.x[i + 1]) / 2, (grid.y[j] + grid.y[j + 1]) / 2, view.z1).depth;
    }
    // Farthest cells come first, so nearer ones cover them. Cells at equal depth keep their grid
    // order, which makes the picture repeatable.
    std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    for (std::size_t c : cells) {
        const std::size_t i = c % (nx - 1), j = c / (nx - 1);
        const std::array<std::array<float, 2>, 4> q = {P(grid.x[i], grid.y[j], Z(i, j)), P(grid.x[i + 1], grid.y[j], Z(i + 1, j)),
                                                       P(grid.x[i + 1], grid.y[j + 1], Z(i + 1, j + 1)),
                                                       P(grid.x[i], grid.y[j + 1], Z(i, j + 1))};
        // Equal values everywhere: no range to grade over, the low colour.
        const double t = graded && *zhi > *zlo ? ((Z(i, j) + Z(i + 1, j) + Z(i + 1, j + 1) + Z(i, j + 1)) / 4 - *zlo) / (*zhi - *zlo) : 0;
        // Blends one 8-bit channel and shifts it back to its place: from 0 to 200 with t = 0.25
        // gives 50. As t stays within 0 to 1, no channel spills into the next.
        auto Mix = [&](int shift) {
            const int a = (low >> shift) & 255, b = (high >> shift) & 255;
            return static_cast<int>(std::lround(a + t * (b - a))) << shift;
        };
        IGrFillPattern(Fill_Solid);
        IGrColourN(Mix(0) | Mix(8) | Mix(16));
        Quad(q);
        // The lattice is drawn cell by cell with the fill, not afterwards, so that nearer cells
        // also hide the lines of those behind. A negative colour leaves it out.
        if (lattice < 0) continue;
        IGrFillPattern(Fill_Hollow);
        IGrColourN(lattice);
        Outline(q);
    }
}

}  // namespace kit
