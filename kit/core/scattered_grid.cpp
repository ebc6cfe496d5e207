// The gridding of scattered points for the presentation graphs: a Delaunay triangulation of the
// points (Bowyer-Watson, in double precision), each grid node inside a triangle given the linear
// interpolation of its three corners; a node outside every triangle takes the nearest point when
// that lies within half the search steps, else the missing value.
#include "kit/presentation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "kit/model.h"

namespace kit {

namespace {

struct Node {
    double x = 0, y = 0, v = 0;
};

struct Triangle {
    std::array<int, 3> p{};
    double cx = 0, cy = 0, r2 = 0;  // circumcircle
};

bool Circumcircle(const std::vector<Node>& n, Triangle& t) {
    const Node &a = n[static_cast<std::size_t>(t.p[0])], &b = n[static_cast<std::size_t>(t.p[1])],
               &c = n[static_cast<std::size_t>(t.p[2])];
    const double d = 2 * (a.x * (b.y - c.y) + b.x * (c.y - a.y) + c.x * (a.y - b.y));
    if (d == 0) return false;
    const double a2 = a.x * a.x + a.y * a.y, b2 = b.x * b.x + b.y * b.y, c2 = c.x * c.x + c.y * c.y;
    t.cx = (a2 * (b.y - c.y) + b2 * (c.y - a.y) + c2 * (a.y - b.y)) / d;
    t.cy = (a2 * (c.x - b.x) + b2 * (a.x - c.x) + c2 * (b.x - a.x)) / d;
    t.r2 = (a.x - t.cx) * (a.x - t.cx) + (a.y - t.cy) * (a.y - t.cy);
    return true;
}

// Triangles of the points (indices into nodes); the first three nodes are the enclosing
// triangle's corners, dropped with every triangle that touches them.
std::vector<Triangle> Triangulate(std::vector<Node>& nodes, std::size_t points) {
    std::vector<Triangle> tris;
    Triangle super{{0, 1, 2}};
    if (!Circumcircle(nodes, super)) return {};
    tris.push_back(super);
    for (std::size_t i = 3; i < points + 3; ++i) {
        const Node& q = nodes[i];
        std::vector<std::array<int, 2>> edges;
        std::vector<Triangle> kept;
        kept.reserve(tris.size() + 2);
        for (const Triangle& t : tris) {
            const double dx = q.x - t.cx, dy = q.y - t.cy;
            if (dx * dx + dy * dy < t.r2 * (1 + 1e-12)) {
                for (int e = 0; e < 3; ++e) edges.push_back({t.p[static_cast<std::size_t>(e)], t.p[static_cast<std::size_t>((e + 1) % 3)]});
            } else {
                kept.push_back(t);
            }
        }
        // The cavity's boundary: the edges that only one removed triangle has.
        for (std::size_t a = 0; a < edges.size(); ++a) {
            bool shared = false;
            for (std::size_t b = 0; b < edges.size() && !shared; ++b)
                shared = b != a && edges[a][0] == edges[b][1] && edges[a][1] == edges[b][0];
            if (shared) continue;
            Triangle t{{edges[a][0], edges[a][1], static_cast<int>(i)}};
            if (Circumcircle(nodes, t)) kept.push_back(t);
        }
        tris.swap(kept);
    }
    std::erase_if(tris, [](const Triangle& t) { return t.p[0] < 3 || t.p[1] < 3 || t.p[2] < 3; });
    return tris;
}

// The linear value at (x, y) when a triangle holds it.
bool Inside(const std::vector<Node>& n, const std::vector<Triangle>& tris, double x, double y, double& value) {
    for (const Triangle& t : tris) {
        const Node &a = n[static_cast<std::size_t>(t.p[0])], &b = n[static_cast<std::size_t>(t.p[1])],
                   &c = n[static_cast<std::size_t>(t.p[2])];
        const double det = (b.y - c.y) * (a.x - c.x) + (c.x - b.x) * (a.y - c.y);
        if (det == 0) continue;
        const double l1 = ((b.y - c.y) * (x - c.x) + (c.x - b.x) * (y - c.y)) / det;
        const double l2 = ((c.y - a.y) * (x - c.x) + (a.x - c.x) * (y - c.y)) / det;
        const double l3 = 1 - l1 - l2;
        constexpr double eps = -1e-9;
        if (l1 >= eps && l2 >= eps && l3 >= eps) {
            value = l1 * a.v + l2 * b.v + l3 * c.v;
            return true;
        }
    }
    return false;
}

}  // namespace

void IPgGridScattered(std::span<const float> x, std::span<const float> y, std::span<const float> values,
                      float search_x, float search_y, float missing, std::span<const float> grid_x,
                      std::span<const float> grid_y, std::span<float> grid_z) {
    const std::size_t nx = grid_x.size(), ny = grid_y.size();
    if (y.size() != x.size() || values.size() != x.size() || grid_z.size() < nx * ny || !(search_x >= 0) ||
        !(search_y >= 0)) {
        model::Set_Error(Err_Bad_Argument);
        return;
    }
    std::fill(grid_z.begin(), grid_z.begin() + static_cast<std::ptrdiff_t>(nx * ny), missing);
    // Non-finite points are left out; of points in the same place the first counts.
    std::vector<Node> nodes(3);
    double x1 = std::numeric_limits<double>::max(), x2 = -x1, y1 = x1, y2 = -x1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (!std::isfinite(x[i]) || !std::isfinite(y[i]) || !std::isfinite(values[i])) continue;
        const bool again = std::any_of(nodes.begin() + 3, nodes.end(),
                                       [&](const Node& n) { return n.x == x[i] && n.y == y[i]; });
        if (again) continue;
        nodes.push_back({x[i], y[i], values[i]});
        x1 = std::min(x1, double(x[i])), x2 = std::max(x2, double(x[i]));
        y1 = std::min(y1, double(y[i])), y2 = std::max(y2, double(y[i]));
    }
    const std::size_t points = nodes.size() - 3;
    if (points == 0) return;
    std::vector<Triangle> tris;
    if (points >= 3) {
        const double span = std::max({x2 - x1, y2 - y1, 1e-30}), mx = (x1 + x2) / 2, my = (y1 + y2) / 2;
        nodes[0] = {mx - 40 * span, my - 30 * span, 0};
        nodes[1] = {mx + 40 * span, my - 30 * span, 0};
        nodes[2] = {mx, my + 40 * span, 0};
        tris = Triangulate(nodes, points);
    }
    const double hx = search_x / 2.0, hy = search_y / 2.0;
    for (std::size_t j = 0; j < ny; ++j)
        for (std::size_t i = 0; i < nx; ++i) {
            const double gx = grid_x[i], gy = grid_y[j];
            double value = 0;
            float& z = grid_z[j * nx + i];
            if (Inside(nodes, tris, gx, gy, value)) {
                z = static_cast<float>(value);
                continue;
            }
            double best = std::numeric_limits<double>::max();
            for (std::size_t k = 3; k < nodes.size(); ++k) {
                const double dx = std::abs(nodes[k].x - gx), dy = std::abs(nodes[k].y - gy);
                if (dx > hx || dy > hy) continue;
                const double d = dx * dx + dy * dy;
                if (d < best) best = d, z = static_cast<float>(nodes[k].v);
            }
        }
}

}  // namespace kit
