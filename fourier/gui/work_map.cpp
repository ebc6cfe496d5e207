// Working-map construction: per axis the interval and fraction of each point, then the blend.
#include "fourier/gui/work_map.h"

#include <cmath>
#include <limits>
#include <vector>

#include "fourier/gui/map_model.h"
#include "fourier/gui/view_state.h"

namespace bremtok::quenmap {

namespace {

// Fills the working map from the periodic density, then takes its extremes and marks the oblique
// viewing directions. Limits covering exactly one cell are copied point for point; other limits go
// through one table per axis giving each point's two grid neighbours and the fraction between
// them, which the triple loop blends. The results go into the shared map model and view state, so
// the limits, the steps and both arrays' sizes must be set before the call.
constexpr float Tolerance = 1.0e-4f;

struct Axis_Point {
    int lower = 1, upper = 1;  // grid indices of the interval, the upper one wrapped
    float t = 0.0f;
};

// Coordinates beyond one cell away are brought in by floor, so every point finds its interval.
float Into_Cell(float c)
{
    if (std::abs(c) <= Tolerance) return 0.0f;
    // 1 stays 1 and isn't folded to 0, so the far face falls in the last interval. Elsewhere floor
    // folds: 1.25 gives 0.25, and -0.25 gives 0.75.
    if (std::abs(c - 1.0f) <= Tolerance) return 1.0f;
    return c - std::floor(c);
}

std::vector<Axis_Point> Axis_Points(int n, float start, float step)
{
    std::vector<Axis_Point> points(static_cast<std::size_t>(n) + 1);
    const float fn = static_cast<float>(n);
    for (int i = 1; i <= n + 1; ++i) {
        const float x = Into_Cell(start + static_cast<float>(i - 1) * step);
        int p = n;
        for (int q = 1; q <= n; ++q) {
            const float lo = static_cast<float>(q - 1) / fn, hi = static_cast<float>(q) / fn;
            // With n = 4, x = 0.6 gives p = 3 and t = 0.4, while x = 0.25 ends interval 1 with t =
            // 1, which is grid point 2 exactly. The tolerance on lo takes an x that rounding left
            // just above the previous interval's end.
            if (std::abs(lo - x) <= Tolerance || (lo < x && x <= hi)) {
                p = q;
                break;
            }
        }
        Axis_Point& a = points[static_cast<std::size_t>(i - 1)];
        a.lower = p;
        // The last interval closes on grid point 1: with n = 4, x = 1 gives lower 4, upper 1 and t
        // = 1.
        a.upper = p + 1 == n + 1 ? 1 : p + 1;
        a.t = (x - static_cast<float>(p - 1) / fn) * fn;
        if (std::abs(a.t) <= Tolerance) a.t = 0.0f;
    }
    return points;
}

}  // namespace

void Build_Work_Map()
{
    Map_Model& m = Model();
    const int nx = m.Grid[0], ny = m.Grid[1], nz = m.Grid[2];
    auto& rho = m.Rho;
    auto& work = m.Work_Map;
    const bool whole_cell = std::abs(m.X_Lim[0]) <= Tolerance && std::abs(m.X_Lim[1] - 1.0f) <= Tolerance &&
                            std::abs(m.Y_Lim[0]) <= Tolerance && std::abs(m.Y_Lim[1] - 1.0f) <= Tolerance &&
                            std::abs(m.Z_Lim[0]) <= Tolerance && std::abs(m.Z_Lim[1] - 1.0f) <= Tolerance;
    // Arrays not sized to the grid hold no points to fill.
    const bool sized = nx >= 1 && ny >= 1 && nz >= 1 && rho.allocated() && work.allocated() && rho.extent(1) == nx &&
                       rho.extent(2) == ny && rho.extent(3) == nz && work.extent(1) == nx + 1 && work.extent(2) == ny + 1 &&
                       work.extent(3) == nz + 1;
    if (sized && whole_cell) {
        for (int k = 1; k <= nz + 1; ++k)
            for (int j = 1; j <= ny + 1; ++j)
                for (int i = 1; i <= nx + 1; ++i)
                    work(i, j, k) = rho(i <= nx ? i : 1, j <= ny ? j : 1, k <= nz ? k : 1);
    } else if (sized) {
        // The upper limits aren't read here, so Step must already match them.
        const std::vector<Axis_Point> ax = Axis_Points(nx, m.X_Lim[0], m.Step[0]);
        const std::vector<Axis_Point> ay = Axis_Points(ny, m.Y_Lim[0], m.Step[1]);
        const std::vector<Axis_Point> az = Axis_Points(nz, m.Z_Lim[0], m.Step[2]);
        for (int k = 1; k <= nz + 1; ++k) {
            const Axis_Point& c = az[static_cast<std::size_t>(k - 1)];
            for (int j = 1; j <= ny + 1; ++j) {
                const Axis_Point& b = ay[static_cast<std::size_t>(j - 1)];
                for (int i = 1; i <= nx + 1; ++i) {
                    const Axis_Point& a = ax[static_cast<std::size_t>(i - 1)];
                    // Each pair of weights adds up to 1, so seven blends of the eight corner
                    // values keep the result between the lowest and highest corner, apart from
                    // rounding.
                    auto along_z = [&](int p, int q) { return (1.0f - c.t) * rho(p, q, c.lower) + c.t * rho(p, q, c.upper); };
                    auto along_y = [&](int p) { return (1.0f - b.t) * along_z(p, b.lower) + b.t * along_z(p, b.upper); };
                    work(i, j, k) = (1.0f - a.t) * along_y(a.lower) + a.t * along_y(a.upper);
                }
            }
        }
    }
    m.Rho_Min = std::numeric_limits<float>::max();
    // The start is minus the largest float because numeric_limits::min() is the smallest positive
    // normal number, which would be wrong for a map that is negative throughout.
    m.Rho_Max = -std::numeric_limits<float>::max();
    const float* w = work.data();
    for (long long p = 0; p < static_cast<long long>(work.size()); ++p) {
        m.Rho_Min = std::min(m.Rho_Min, w[p]);
        m.Rho_Max = std::max(m.Rho_Max, w[p]);
    }
    View_State& v = View();
    const auto& angles = m.Cell.Cell_Angles;
    // The flags are only raised here; Reset_View_State clears them, so a reset must come before
    // the build and not after it.
    if (std::abs(angles[2] - 90.0f) > Tolerance) v.Oblique_Axes[0] = 1;
    if (std::abs(angles[0] - 90.0f) > Tolerance) v.Oblique_Axes[1] = 1;
    if (std::abs(angles[1] - 90.0f) > Tolerance) v.Oblique_Axes[2] = 1;
}

}  // namespace bremtok::quenmap
