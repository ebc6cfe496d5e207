// Shapes that every device draws from the same numbers: markers, hatch lines, arrow heads and
// the Symbol font's letters, in the pixels of the picture being drawn.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include "kit/core/symbol_encoding.h"
#include "kit/model.h"

namespace kit::model {

namespace {

constexpr double Default_Marker_Half = 3;  // the size markers had before they had one
constexpr double Arrow_Length = 10, Arrow_Half_Width = 3.5;

}  // namespace

void Marker_Half_Size(const Draw_Op& op, int width, int height, double& hx, double& hy) {
    float w = op.marker_width, h = op.marker_height;
    if (w <= 0 && h <= 0) {
        hx = hy = Default_Marker_Half;
        return;
    }
    // One side given: the marker stays as wide as it is high.
    hx = w > 0 ? 0.5 * w * width : 0.5 * h * height;
    hy = h > 0 ? 0.5 * h * height : hx;
    if (w <= 0) hx = hy;
    hx = std::max(0.5, hx), hy = std::max(0.5, hy);
}

Marker_Shape Marker_Outline(int marker, double cx, double cy, double hx, double hy, bool y_up) {
    Marker_Shape s;
    const double up = y_up ? 1 : -1;  // the sign of a step upwards on the target
    auto P = [&](double fx, double fy) { return Pixel_Point{cx + fx * hx, cy + up * fy * hy}; };
    constexpr double d = 0.70710678118654752;  // the diagonals of the star as long as its arms
    switch (marker) {
    case Marker_Plus: s.points = {P(-1, 0), P(1, 0), P(0, -1), P(0, 1)}; break;
    case Marker_Square: s.closed = true, s.points = {P(-1, -1), P(1, -1), P(1, 1), P(-1, 1)}; break;
    case Marker_Triangle: s.closed = true, s.points = {P(0, 1), P(1, -1), P(-1, -1)}; break;
    case Marker_Diamond: s.closed = true, s.points = {P(0, -1), P(1, 0), P(0, 1), P(-1, 0)}; break;
    case Marker_Cross: s.points = {P(-1, -1), P(1, 1), P(-1, 1), P(1, -1)}; break;
    case Marker_Star:
        s.points = {P(-1, 0), P(1, 0), P(0, -1), P(0, 1), P(-d, -d), P(d, d), P(-d, d), P(d, -d)};
        break;
    case Marker_Triangle_Down: s.closed = true, s.points = {P(0, -1), P(1, 1), P(-1, 1)}; break;
    default: s.circle = true; break;
    }
    return s;
}

std::vector<Pixel_Segment> Hatch_Lines(const std::vector<Pixel_Point>& polygon, int fill, int density, int angle, bool y_up) {
    std::vector<Pixel_Segment> lines;
    if ((fill != Fill_Hatched && fill != Fill_Cross_Hatched) || polygon.size() < 3) return lines;
    static constexpr double spacing[] = {16, 10, 6, 4};
    const double step = spacing[std::clamp(density, 1, 4) - 1];
    // The lines' direction as the target shows it: "/" rises to the right.
    const double up = y_up ? 1 : -1;
    std::vector<Pixel_Point> directions;
    switch (angle) {
    case Hatch_Diagonal_Down: directions = {{1, -up}}; break;
    case Hatch_Horizontal: directions = {{1, 0}}; break;
    case Hatch_Vertical: directions = {{0, 1}}; break;
    default: directions = {{1, up}}; break;
    }
    if (fill == Fill_Cross_Hatched) directions.push_back({-directions[0].y, directions[0].x});
    for (Pixel_Point u : directions) {
        const double length = std::hypot(u.x, u.y);
        u = {u.x / length, u.y / length};
        const Pixel_Point n{-u.y, u.x};
        double lo = INFINITY, hi = -INFINITY;
        for (const Pixel_Point& p : polygon) lo = std::min(lo, p.x * n.x + p.y * n.y), hi = std::max(hi, p.x * n.x + p.y * n.y);
        // The lines stand at whole steps from the picture's corner, so a shape drawn twice (to
        // take it away in exclusive-or) has the same lines.
        for (double k = std::ceil(lo / step); k * step <= hi; ++k) {
            const double t = k * step;
            std::vector<double> along;
            for (std::size_t i = 0; i < polygon.size(); ++i) {
                const Pixel_Point& p = polygon[i];
                const Pixel_Point& q = polygon[(i + 1) % polygon.size()];
                const double tp = p.x * n.x + p.y * n.y, tq = q.x * n.x + q.y * n.y;
                if ((tp < t) == (tq < t)) continue;
                const double f = (t - tp) / (tq - tp);
                along.push_back((p.x + f * (q.x - p.x)) * u.x + (p.y + f * (q.y - p.y)) * u.y);
            }
            std::sort(along.begin(), along.end());
            for (std::size_t i = 0; i + 1 < along.size(); i += 2) {
                const Pixel_Point a{t * n.x + along[i] * u.x, t * n.y + along[i] * u.y};
                const Pixel_Point b{t * n.x + along[i + 1] * u.x, t * n.y + along[i + 1] * u.y};
                lines.push_back({a, b});
            }
        }
    }
    return lines;
}

std::vector<Pixel_Point> Arrow_Head(Pixel_Point a, Pixel_Point b) {
    const double dx = b.x - a.x, dy = b.y - a.y, d = std::hypot(dx, dy);
    if (!(d > 0)) return {};
    const double ux = dx / d, uy = dy / d;
    const Pixel_Point base{b.x - Arrow_Length * ux, b.y - Arrow_Length * uy};
    return {b, {base.x - Arrow_Half_Width * uy, base.y + Arrow_Half_Width * ux},
            {base.x + Arrow_Half_Width * uy, base.y - Arrow_Half_Width * ux}};
}

std::vector<std::vector<Pixel_Point>> Clipped_Polyline(const std::vector<Pixel_Point>& line, double x1, double y1,
                                                       double x2, double y2) {
    const double left = std::min(x1, x2), right = std::max(x1, x2), low = std::min(y1, y2), high = std::max(y1, y2);
    std::vector<std::vector<Pixel_Point>> runs;
    bool going = false;  // the last run ends at the segment's start
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Pixel_Point a = line[i - 1], b = line[i];
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double p[4] = {-dx, dx, -dy, dy}, q[4] = {a.x - left, right - a.x, a.y - low, high - a.y};
        double t0 = 0, t1 = 1;
        bool inside = true;
        for (int k = 0; k < 4 && inside; ++k) {
            if (p[k] == 0) inside = q[k] >= 0;
            else if (p[k] < 0) t0 = std::max(t0, q[k] / p[k]);
            else t1 = std::min(t1, q[k] / p[k]);
            if (t0 > t1) inside = false;
        }
        // A segment that only touches the box at an end adds no point.
        if (t0 == t1 && (dx != 0 || dy != 0)) inside = false;
        if (!inside) {
            going = false;
            continue;
        }
        if (!going || t0 > 0) runs.push_back({{a.x + t0 * dx, a.y + t0 * dy}});
        runs.back().push_back({a.x + t1 * dx, a.y + t1 * dy});
        going = t1 >= 1;
    }
    return runs;
}

bool Is_Symbol_Font(const std::string& family) {
    std::string low;
    for (char c : family) low += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return low.rfind("symbol", 0) == 0;
}

std::string Symbol_Text(const std::string& text) {
    std::string out;
    for (char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 32 && u <= 126) out += Symbol_Encoding[u - 32];
        else out += c;
    }
    return out;
}

}  // namespace kit::model
