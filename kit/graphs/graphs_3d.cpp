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

constexpr double Pi = 3.14159265358979323846;

struct Plane {
    double x = 0, y = 0, depth = 0;  // before the fit into the area; depth grows away from the eye
};

double Fraction(double v, double lo, double hi) { return hi != lo ? (v - lo) / (hi - lo) : 0.0; }

Plane Turned(const View_3D& v, double x, double y, double z) {
    double r = v.rotation;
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
    for (int c = 0; c < 8; ++c) {
        const Plane p = Turned(v, c & 1 ? v.x2 : v.x1, c & 2 ? v.y2 : v.y1, c & 4 ? v.z2 : v.z1);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const double span = std::max({x1 - x0, y1 - y0, 1e-12});
    return {1 / span, (x0 + x1) / 2, (y0 + y1) / 2};
}

struct Area_Units {
    model::Draw_Op saved;
    Area_Units() : saved(model::S().pen) { IGrUnits(0, 0, 1, 1); }
    ~Area_Units() {
        model::Draw_Op& pen = model::S().pen;
        pen.ux1 = saved.ux1, pen.uy1 = saved.uy1, pen.ux2 = saved.ux2, pen.uy2 = saved.uy2;
        pen.colour = saved.colour, pen.fill = saved.fill, pen.justify = saved.justify, pen.line = saved.line;
    }
};

struct Projector {
    const View_3D& v;
    Fit fit;
    explicit Projector(const View_3D& view) : v(view), fit(Fit_Of(view)) {}
    std::array<float, 2> operator()(double x, double y, double z) const {
        const Plane p = Turned(v, x, y, z);
        return {static_cast<float>(0.5 + fit.scale * (p.x - fit.cx)), static_cast<float>(0.5 + fit.scale * (p.y - fit.cy))};
    }
};

void Quad(const std::array<std::array<float, 2>, 4>& q) {
    IGrTriangle(q[0][0], q[0][1], q[1][0], q[1][1], q[2][0], q[2][1]);
    IGrTriangle(q[0][0], q[0][1], q[2][0], q[2][1], q[3][0], q[3][1]);
}

void Outline(const std::array<std::array<float, 2>, 4>& q) {
    IGrMoveTo(q[0][0], q[0][1]);
    for (int c : {1, 2, 3, 0}) IGrLineTo(q[static_cast<std::size_t>(c)][0], q[static_cast<std::size_t>(c)][1]);
}

// Ticks every 1, 2 or 5 times a power of ten, about five over the range.
std::vector<double> Ticks(double a, double b, double& step) {
    const double lo = std::min(a, b), hi = std::max(a, b);
    std::vector<double> ticks;
    if (!(hi > lo) || !std::isfinite(hi - lo)) return ticks;
    const double raw = (hi - lo) / 5, e = std::pow(10.0, std::floor(std::log10(raw)));
    step = e;
    for (double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * e / raw)) < std::fabs(std::log(step / raw))) step = m * e;
    for (double k = std::ceil(lo / step - 1e-6); k * step <= hi + 1e-6 * step; ++k) ticks.push_back(k * step);
    return ticks;
}

std::string Tick_Text(double value, double step) {
    char b[48];
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    std::snprintf(b, sizeof b, "%.*f", decimals, std::fabs(value) < 1e-9 * step ? 0.0 : value);
    return b;
}

}  // namespace

void Project_3D(const View_3D& view, float x, float y, float z, float& fx, float& fy) {
    const auto p = Projector(view)(x, y, z);
    fx = p[0], fy = p[1];
}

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
    IGrFillPattern(Fill_Hollow);
    IGrColourN(keep.saved.colour);
    for (const auto& w : walls) Outline(w);

    // Ticks and numbers on the front edges of the base (x, y) and on the left vertical edge (z).
    struct Edge {
        int axis;
        double a, b;
        std::string_view title;
    };
    const std::array<Edge, 3> edges = {{{0, view.x1, view.x2, x_title}, {1, view.y1, view.y2, y_title},
                                        {2, view.z1, view.z2, z_title}}};
    const auto left = P(xf, yb, view.z1)[0] < P(xb, yf, view.z1)[0] ? std::array<double, 2>{xf, yb}
                                                                    : std::array<double, 2>{xb, yf};
    IGrCharJustify('C');
    double ascent = 0, descent = 0;
    const model::Surface& target = model::Current_Surface();
    backend::Font_Extent(keep.saved.font, keep.saved.font_height, std::max(1, target.width), std::max(1, target.height),
                         ascent, descent);
    const float line = static_cast<float>((ascent + descent) / std::max(1, target.height) /
                                          std::max(1e-6f, keep.saved.ay2 - keep.saved.ay1));
    for (const Edge& e : edges) {
        auto At = [&](double t) {
            if (e.axis == 0) return P(t, yf, view.z1);
            if (e.axis == 1) return P(xf, t, view.z1);
            return P(left[0], left[1], t);
        };
        double step = 1;
        const float dx = e.axis == 2 ? -0.02f : 0, dy = e.axis == 2 ? 0 : -0.02f;
        IGrCharJustify(e.axis == 2 ? 'R' : 'C');
        for (double t : Ticks(e.a, e.b, step)) {
            const auto p = At(t);
            IGrMoveTo(p[0], p[1]);
            IGrLineTo(p[0] + dx / 2, p[1] + dy / 2);
            IGrCharOut(p[0] + dx, p[1] + dy - (e.axis == 2 ? line / 3 : line), Tick_Text(t, step));
        }
        if (e.title.empty()) continue;
        const auto m = At((e.a + e.b) / 2);
        if (e.axis == 2) {
            model::Draw_Op& pen = model::S().pen;
            IGrCharJustify('C');
            const float turned = pen.angle;
            pen.angle = 90;
            IGrCharOut(m[0] - 0.02f - 6 * line, m[1], e.title);
            pen.angle = turned;
        } else {
            IGrCharOut(m[0], m[1] - 2.5f * line, e.title);
        }
    }
}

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
    const auto [zlo, zhi] = std::minmax_element(grid.z.begin(), grid.z.begin() + static_cast<std::ptrdiff_t>(nx * ny));
    std::vector<std::size_t> cells((nx - 1) * (ny - 1));
    std::iota(cells.begin(), cells.end(), 0);
    std::vector<double> depth(cells.size());
    for (std::size_t c : cells) {
        const std::size_t i = c % (nx - 1), j = c / (nx - 1);
        depth[c] = Turned(view, (grid.x[i] + grid.x[i + 1]) / 2, (grid.y[j] + grid.y[j + 1]) / 2, view.z1).depth;
    }
    std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) { return depth[a] > depth[b]; });
    for (std::size_t c : cells) {
        const std::size_t i = c % (nx - 1), j = c / (nx - 1);
        const std::array<std::array<float, 2>, 4> q = {P(grid.x[i], grid.y[j], Z(i, j)), P(grid.x[i + 1], grid.y[j], Z(i + 1, j)),
                                                       P(grid.x[i + 1], grid.y[j + 1], Z(i + 1, j + 1)),
                                                       P(grid.x[i], grid.y[j + 1], Z(i, j + 1))};
        // Equal values everywhere: no range to grade over, the low colour.
        const double t = graded && *zhi > *zlo ? ((Z(i, j) + Z(i + 1, j) + Z(i + 1, j + 1) + Z(i, j + 1)) / 4 - *zlo) / (*zhi - *zlo) : 0;
        auto Mix = [&](int shift) {
            const int a = (low >> shift) & 255, b = (high >> shift) & 255;
            return static_cast<int>(std::lround(a + t * (b - a))) << shift;
        };
        IGrFillPattern(Fill_Solid);
        IGrColourN(Mix(0) | Mix(8) | Mix(16));
        Quad(q);
        if (lattice < 0) continue;
        IGrFillPattern(Fill_Hollow);
        IGrColourN(lattice);
        Outline(q);
    }
}

}  // namespace kit
