// Peaks of density maps (integer copy, 101 passes, sub-grid quadratic fit, one peak per set of
// equivalents) and map statistics.
#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
#include <vector>

#include "halvane/fitting/maps/density_map_grid.h"
#include "halvane/fitting/maps/density_maps.h"
#include "halvane/structure/geometry_measures.h"
#include "halvane/symmetry/symmetry_utilities.h"

namespace halvane::maps {

namespace {

using grid::Nint;
using grid::Wrap;

float Reduce(float x) { return (x + 10.0f) - std::floor(x + 10.0f); }

math3d::Vec3_SP Reduced_Image(const symmetry::Symmetry_Operator_Type& op, const math3d::Vec3_SP& x)
{
    math3d::Vec3_SP r = symmetry::Apply_Symmetry_Operator(op, x);
    for (float& c : r) c = Reduce(c);
    return r;
}

// Moves the peak into the asymmetric unit and appends it unless an image of a stored one lies
// within 0.25 angstrom.
void Store_Peak(atoms::Density_Peak peak, const symmetry::Space_Group_Type& spg, const cells::Cell_Type& cell,
                int& npk, std::span<atoms::Density_Peak> peaks)
{
    const math3d::Vec3_SP pos{peak[0], peak[1], peak[2]};
    // Bounded by both numbers so that the operator loops below stay inside Ops.
    const int nop = std::min<int>(spg.Multiplicity, static_cast<int>(spg.Ops.size()));
    math3d::Vec3_SP chosen = pos;
    bool found = false;
    // Stops at the first operator whose image fits the asymmetric unit. If none does, chosen keeps
    // the image of the last operator tried, and the peak is still stored there.
    for (int op = 0; op < nop && !found; ++op) {
        chosen = Reduced_Image(spg.Ops[static_cast<std::size_t>(op)], pos);
        found = true;
        for (int a = 0; a < 3; ++a)
            if (!(chosen[a] >= spg.Asym_Unit[a][0] && chosen[a] <= spg.Asym_Unit[a][1] + 1e-5f)) found = false;
    }
    if (npk > 0) {
        // Compares the new position with every image of every stored peak. On a match the stored
        // one stays, even if the new value is higher, so callers should offer higher peaks first.
        for (int p = 0; p < npk; ++p) {
            const auto& q = peaks[static_cast<std::size_t>(p)];
            for (int op = 0; op < nop; ++op) {
                const auto image = Reduced_Image(spg.Ops[static_cast<std::size_t>(op)], {q[0], q[1], q[2]});
                if (geometry::Distance_In_Cell(image, chosen, cell) <= 0.25f) return;
            }
        }
    }
    // A full list drops the peak and leaves npk as it was.
    if (npk >= static_cast<int>(peaks.size())) return;
    peaks[static_cast<std::size_t>(npk)] = {chosen[0], chosen[1], chosen[2], peak[3]};
    ++npk;
}

}  // namespace

// Fits a quadratic to the logarithm of the map at 19 points (the centre, 6 face and 12 edge
// neighbours) and takes its stationary point as the peak. The logarithm makes a Gaussian peak
// exactly quadratic. The result is fractional, in [0, 1).
void Interpolate_Peak_Position(std::array<float, 3>& position, const Int_Map& imap, int i, int j, int k)
{
    const int n[3] = {static_cast<int>(imap.extent(1)), static_cast<int>(imap.extent(2)),
                      static_cast<int>(imap.extent(3))};
    const auto f = [&](int dx, int dy, int dz) {
        const int v = imap(Wrap(i + dx, n[0]), Wrap(j + dy, n[1]), Wrap(k + dz, n[2]));
        // Values below 1 count as 1, so the logarithm is finite and at least 0.
        return std::log(static_cast<float>(std::max(1, v)));
    };
    // F at offset d along axis a (others by b, c).
    const auto fa = [&](int a, int da, int db, int dc) {
        // The two other axes follow cyclically: for a = 1, db moves along axis 2 and dc along axis
        // 0.
        int d[3];
        d[a] = da;
        d[(a + 1) % 3] = db;
        d[(a + 2) % 3] = dc;
        return f(d[0], d[1], d[2]);
    };
    const float f0 = f(0, 0, 0);
    float g[3];
    float h[3][3];
    for (int a = 0; a < 3; ++a) {
        float plus = fa(a, 1, 0, 0);
        float minus = fa(a, -1, 0, 0);
        float edges_a = 0;
        for (int s = -1; s <= 1; s += 2) {
            plus += fa(a, 1, s, 0) + fa(a, 1, 0, s);
            minus += fa(a, -1, s, 0) + fa(a, -1, 0, s);
            for (int t = -1; t <= 1; t += 2) edges_a += fa(a, s, t, 0) + fa(a, s, 0, t);
        }
        // Least-squares slope: five points lie at +1 and five at -1, so the sum of squared offsets
        // is 10. For F = x this is (5 + 5) / 10 = 1.
        g[a] = (plus - minus) / 10.0f;
        const float faces_other = fa(a, 0, 1, 0) + fa(a, 0, -1, 0) + fa(a, 0, 0, 1) + fa(a, 0, 0, -1);
        const float edges_other = fa(a, 0, 1, 1) + fa(a, 0, 1, -1) + fa(a, 0, -1, 1) + fa(a, 0, -1, -1);
        // Least-squares second derivative along a. The weights cancel a constant and curvature
        // along the other axes: F = x*x gives (2 + 5 * 8) / 21 = 2, F = y*y gives 0 for the x
        // axis.
        h[a][a] = ((fa(a, 1, 0, 0) + fa(a, -1, 0, 0)) - 6.0f * faces_other + 5.0f * edges_a - 2.0f * edges_other -
                   10.0f * f0) /
                  21.0f;
        // With b the next axis cyclically, the three passes fill each off-diagonal pair once.
        const int b = (a + 1) % 3;
        const float hab = (fa(a, 1, 1, 0) - fa(a, 1, -1, 0) - fa(a, -1, 1, 0) + fa(a, -1, -1, 0)) / 4.0f;
        h[a][b] = h[b][a] = hab;
    }
    const auto det3 = [](const float m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const float det = det3(h);
    float off[3];
    bool bad = false;
    for (int c = 0; c < 3; ++c) {
        float m[3][3];
        // Cramer's rule for H * off = -g: column c of H is replaced by -g.
        for (int r = 0; r < 3; ++r)
            for (int q = 0; q < 3; ++q) m[r][q] = q == c ? -g[r] : h[r][q];
        off[c] = det3(m) / det;
        if (!(std::fabs(off[c]) <= 1.0f)) bad = true;  // NaN and a singular H included
    }
    // One offset beyond a grid step discards all three, and the peak stays on its grid point.
    if (bad) off[0] = off[1] = off[2] = 0;
    const int idx[3] = {i, j, k};
    for (int a = 0; a < 3; ++a) {
        // Index 1 is coordinate 0, hence idx - 1. With n = 40, index 1 and offset -0.5 the sum is
        // -0.0125, which becomes 0.9875.
        float x = Reduce(static_cast<float>(idx[a] - 1) / static_cast<float>(n[a]) + off[a] / static_cast<float>(n[a]));
        // Coordinates within 0.001 of either cell face become 0, so 0.9995 and 0.0005 give the
        // same position.
        if (std::fabs(x) <= 0.001f) x = 0;
        if (std::fabs(1.0f - x) <= 0.001f) x = 0;
        position[static_cast<std::size_t>(a)] = x;
    }
}

void Add_Density_Peak(const atoms::Density_Peak& peak, const symmetry::Space_Group_Type& spg,
                      const cells::Cell_Type& cell, int& n_peaks, std::span<atoms::Density_Peak> peaks)
{
    // Store_Peak reads the first n_peaks entries, so a count outside the list is refused here. On
    // success the count grows by one; for a duplicate or a full list it stays.
    if (n_peaks < 0 || n_peaks > static_cast<int>(peaks.size())) return;
    Store_Peak(peak, spg, cell, n_peaks, peaks);
}

void Search_Density_Peaks(const Map& rho, const symmetry::Space_Group_Type& spg, const cells::Cell_Type& cell,
                          int& n_peaks, std::span<atoms::Density_Peak> peaks, bool abs_search)
{
    Clear_Map_Error();
    const int wanted = n_peaks;
    // Set before the checks, so that each early return reports no peaks.
    n_peaks = 0;
    if (wanted < 1 || peaks.size() < static_cast<std::size_t>(wanted) || !rho.allocated() || rho.empty()) return;
    std::fill(peaks.begin(), peaks.end(), atoms::Density_Peak{});

    // A value that is not a number counts as 0 (nint of it would be undefined).
    const auto value = [](float v) { return std::isfinite(v) ? v : 0.0f; };
    float rmax = -std::numeric_limits<float>::infinity();
    float rmin = std::numeric_limits<float>::infinity();
    for (const float v : rho) {
        rmax = std::max(rmax, value(v));
        rmin = std::min(rmin, value(v));
    }
    const float top = std::max(rmax, std::fabs(rmin));
    if (!(top > 0)) return;  // all zero: no peak, and no division by zero
    // The largest magnitude maps to 1000. A map from -2 to 4 has scale 250, so its ends become
    // -500 and 1000, or 500 and 1000 with abs_search.
    const float scale = 1000.0f / top;
    const int n[3] = {static_cast<int>(rho.extent(1)), static_cast<int>(rho.extent(2)),
                      static_cast<int>(rho.extent(3))};
    Int_Map imap(n[0], n[1], n[2]);
    auto out = imap.begin();
    for (const float v : rho) {
        const int c = Nint(value(v) * scale);
        *out++ = abs_search ? std::abs(c) : c;
    }

    int first[3];
    int last[3];
    for (int a = 0; a < 3; ++a) {
        const float lo = spg.Asym_Unit[a][0];
        const float hi = spg.Asym_Unit[a][1];
        // With 40 points, a lower bound 0.25 starts at index 11, whose coordinate is 10/40. A
        // negative bound omits the + 1 and so starts one point earlier. The upper end is capped at
        // n because index n + 1 is index 1 again.
        first[a] = lo >= 0 ? Nint(lo * static_cast<float>(n[a])) + 1 : Nint(lo * static_cast<float>(n[a]));
        last[a] = std::min(n[a], Nint(hi * static_cast<float>(n[a])) + 1);
    }
    // Shifts by one period at most, so it needs indices from 1 - n to 2n.
    const auto wrap_box = [](int m, int nn) { return m < 1 ? m + nn : (m > nn ? m - nn : m); };
    const auto at = [&](int i, int j, int k) { return imap(Wrap(i, n[0]), Wrap(j, n[1]), Wrap(k, n[2])); };

    int npk = 0;
    // Falling thresholds deliver peaks in bands of 10, highest band first: a value of 500 is first
    // taken at level 490. Within a band the order is that of the grid. A point taken earlier
    // qualifies again on later passes, and the duplicate check in Store_Peak keeps it from being
    // listed twice.
    for (int level = 1000; level >= 0; level -= 10) {
        for (int kk = first[2]; kk <= last[2]; ++kk) {
            const int k = wrap_box(kk, n[2]);
            for (int jj = first[1]; jj <= last[1]; ++jj) {
                const int j = wrap_box(jj, n[1]);
                for (int ii = first[0]; ii <= last[0]; ++ii) {
                    const int i = wrap_box(ii, n[0]);
                    const int c = imap(i, j, k);
                    if (c <= level) continue;
                    // Compares with 18 neighbours, leaving out the 8 cube corners. The test is
                    // strict towards neighbours on one side and allows equality on the opposite
                    // side, so of two equal adjacent points just the first in scan order can pass.
                    if (!(c > at(i - 1, j, k) && c >= at(i + 1, j, k) && c > at(i + 1, j - 1, k) &&
                          c > at(i, j - 1, k) && c > at(i - 1, j - 1, k) && c >= at(i - 1, j + 1, k) &&
                          c >= at(i, j + 1, k) && c >= at(i + 1, j + 1, k) && c > at(i, j, k - 1) &&
                          c > at(i - 1, j, k - 1) && c > at(i + 1, j, k - 1) && c > at(i, j - 1, k - 1) &&
                          c > at(i, j + 1, k - 1) && c >= at(i, j, k + 1) && c >= at(i - 1, j, k + 1) &&
                          c >= at(i + 1, j, k + 1) && c >= at(i, j - 1, k + 1) && c >= at(i, j + 1, k + 1)))
                        continue;
                    std::array<float, 3> pos;
                    Interpolate_Peak_Position(pos, imap, i, j, k);
                    // The stored height is the map value at the grid point, not a fitted one, and
                    // it keeps its sign under abs_search.
                    Store_Peak({pos[0], pos[1], pos[2], rho(i, j, k)}, spg, cell, npk, peaks);
                    if (npk == wanted) {
                        n_peaks = npk;
                        return;
                    }
                }
            }
        }
    }
    n_peaks = npk;
}

void Get_Map_Statistics(const Map& rho, float& max_v, float& min_v, float& ave, float& sigma)
{
    Clear_Map_Error();
    if (!rho.allocated() || rho.extent(1) * rho.extent(2) * rho.extent(3) == 0) {
        // The four outputs are left untouched in this case.
        Set_Error(Err_Map, Err_Map_Mess, "Some dimension on Rho is zero");
        return;
    }
    const long long n1 = rho.extent(1), n2 = rho.extent(2), n3 = rho.extent(3);
    // The sums run over i, then j, then k fastest (their rounding is the statistics'). A block of
    // i is first gathered into rows in that order, so the sums read memory in sequence rather
    // than a plane apart. Rows lie a line more than a plane apart, so that a block's stores do
    // not all fall into one cache set.
    constexpr long long Block = 16;
    const long long plane = n2 * n3;
    const long long row_step = plane + 16;
    std::vector<float> rows(static_cast<std::size_t>(std::min(Block, n1) * row_step));
    const float* map = &rho(1, 1, 1);
    float s1 = 0;
    float s2 = 0;
    float high = map[0];
    float low = map[0];
    for (long long i0 = 0; i0 < n1; i0 += Block) {
        const long long nb = std::min(Block, n1 - i0);
        for (long long k0 = 0; k0 < n3; k0 += Block)
            for (long long j = 0; j < n2; ++j)
                for (long long k = k0; k < std::min(k0 + Block, n3); ++k) {
                    // The first index runs fastest in memory, so the nb values of i are adjacent
                    // here and are spread over nb rows.
                    const float* from = map + i0 + n1 * (j + n2 * k);
                    float* to = rows.data() + j * n3 + k;
                    for (long long b = 0; b < nb; ++b) to[b * row_step] = from[b];
                }
        for (long long b = 0; b < nb; ++b)
            for (const float v : std::span(rows.data() + b * row_step, static_cast<std::size_t>(plane))) {
                s1 += v;
                s2 += v * v;
                if (high < v) high = v;
                if (v < low) low = v;
            }
    }
    // Both orders start at the first point and differ only in which of equal extremes comes
    // first, which shows only for a zero (+0 or -0): that one is taken in memory order.
    max_v = high == 0.0f ? *std::max_element(rho.begin(), rho.end()) : high;
    min_v = low == 0.0f ? *std::min_element(rho.begin(), rho.end()) : low;
    const float n = static_cast<float>(n1 * n2 * n3);
    ave = s1 / n;
    // Mean square minus squared mean: values 1 and 3 give 5 - 4 = 1.
    const float var = s2 / n - ave * ave;
    // Rounding can make the difference slightly negative, which must not reach the square root.
    // Variances up to 1e-4 count as 0, so a sigma up to about 0.01 is reported as 0.
    sigma = var > 1e-4f ? std::sqrt(var) : 0.0f;
}

}  // namespace halvane::maps
