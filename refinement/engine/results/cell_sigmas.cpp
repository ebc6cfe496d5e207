// The direct cell and its standard deviations from the reciprocal-metric slots of a phase.
#include "refinement/engine/results/cell_sigmas.h"

#include <cmath>
#include <numbers>

namespace bremtok::engine {

namespace {

using M3 = std::array<std::array<double, 3>, 3>;

// Turns the refined reciprocal metric of a phase into its direct cell and carries the covariance
// of the six coefficients over to lengths and angles. Cell_With_Sigmas builds the matrix with
// Metric, inverts it, reads the cell from the inverse and forms the derivatives column by column
// with Product. The deviations are then the square roots of the diagonal of J cov J^T. Nothing in
// the job is changed, and the result stays at zeros with Valid false if the metric cannot be used.
M3 Product(const M3& x, const M3& y)
{
    M3 z{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) z[i][j] += x[i][k] * y[k][j];
    return z;
}

// The inverse of a symmetric positive-definite matrix, or false.
bool Inverse(const M3& g, M3& inv)
{
    // m1, m2 and det are the leading principal minors; all three being positive is the test for a
    // positive-definite symmetric matrix.
    const double m1 = g[0][0], m2 = g[0][0] * g[1][1] - g[0][1] * g[1][0];
    const double det = g[0][0] * (g[1][1] * g[2][2] - g[1][2] * g[2][1]) -
                       g[0][1] * (g[1][0] * g[2][2] - g[1][2] * g[2][0]) +
                       g[0][2] * (g[1][0] * g[2][1] - g[1][1] * g[2][0]);
    // Written as a negated "greater than" so that a NaN fails too. On false, inv is left
    // untouched.
    if (!(m1 > 0.0 && m2 > 0.0 && det > 0.0) || !std::isfinite(det)) return false;
    inv[0][0] = (g[1][1] * g[2][2] - g[1][2] * g[2][1]) / det;
    inv[0][1] = (g[0][2] * g[2][1] - g[0][1] * g[2][2]) / det;
    inv[0][2] = (g[0][1] * g[1][2] - g[0][2] * g[1][1]) / det;
    inv[1][0] = (g[1][2] * g[2][0] - g[1][0] * g[2][2]) / det;
    inv[1][1] = (g[0][0] * g[2][2] - g[0][2] * g[2][0]) / det;
    inv[1][2] = (g[0][2] * g[1][0] - g[0][0] * g[1][2]) / det;
    inv[2][0] = (g[1][0] * g[2][1] - g[1][1] * g[2][0]) / det;
    inv[2][1] = (g[0][1] * g[2][0] - g[0][0] * g[2][1]) / det;
    inv[2][2] = (g[0][0] * g[1][1] - g[0][1] * g[1][0]) / det;
    return true;
}

// The reciprocal metric for the six coefficients.
M3 Metric(const std::array<double, 6>& q)
{
    // Each cross coefficient is split over two symmetric elements, since F hk = 2 G*12 hk. F =
    // 0.02 puts 0.01 in [0][1] and in [1][0].
    return {{{q[0], q[5] / 2.0, q[4] / 2.0}, {q[5] / 2.0, q[1], q[3] / 2.0}, {q[4] / 2.0, q[3] / 2.0, q[2]}}};
}

}  // namespace

Cell_With_Deviations Cell_With_Sigmas(Integer pattern, Integer phase)
{
    const Job_Model& m = Job();
    const Phase_Pattern_Params& pp = m.Phase_Params;
    const Refined_Parameters& r = m.Refined;
    Cell_With_Deviations out;

    std::array<double, 6> q{};
    // The accessor takes the phase first and the pattern last, the reverse of this function's own
    // arguments.
    for (int i = 0; i < 6; ++i) q[static_cast<std::size_t>(i)] = pp.Phase_Par(phase, 6 + i, pattern);
    M3 g{};
    if (!Inverse(Metric(q), g)) return out;

    const double a = std::sqrt(g[0][0]), b = std::sqrt(g[1][1]), c = std::sqrt(g[2][2]);
    const double ca = g[1][2] / (b * c), cb = g[0][2] / (a * c), cg = g[0][1] / (a * b);
    const double deg = 180.0 / std::numbers::pi;
    // Rounding can push a cosine slightly past 1; the floor at 0 keeps the root real. The sines
    // divide the angle derivatives below, so a zero sine ends the calculation.
    const double sa = std::sqrt(std::max(0.0, 1.0 - ca * ca)), sb = std::sqrt(std::max(0.0, 1.0 - cb * cb)),
                 sg = std::sqrt(std::max(0.0, 1.0 - cg * cg));
    if (sa == 0.0 || sb == 0.0 || sg == 0.0) return out;
    const std::array<double, 6> cell{a, b, c, std::acos(ca) * deg, std::acos(cb) * deg, std::acos(cg) * deg};

    // d(cell)/dq through dG = -G (dG*/dq) G.
    std::array<std::array<double, 6>, 6> jac{};
    // Maps coefficient t to its metric element: t = 3 is D, the kl term, at (1, 2).
    constexpr int Pairs[6][2] = {{0, 0}, {1, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}};
    for (int t = 0; t < 6; ++t) {
        M3 e{};
        const int i = Pairs[t][0], j = Pairs[t][1];
        // The 0.5 matches the halving in Metric; a 1 here would double the derivatives for D, E
        // and F.
        if (i == j) e[i][j] = 1.0;
        else e[i][j] = e[j][i] = 0.5;
        M3 dg = Product(Product(g, e), g);
        for (auto& row : dg)
            for (double& v : row) v = -v;
        // From a = sqrt(G11). For an orthogonal cell with a = 10, A is 0.01, dG11 is -10000 and da
        // is -500, so a deviation of 1e-6 in A gives 0.0005 in a.
        const double da = dg[0][0] / (2.0 * a), db = dg[1][1] / (2.0 * b), dc = dg[2][2] / (2.0 * c);
        const double dca = dg[1][2] / (b * c) - ca * (db / b + dc / c);
        const double dcb = dg[0][2] / (a * c) - cb * (da / a + dc / c);
        const double dcg = dg[0][1] / (a * b) - cg * (da / a + db / b);
        // The angles follow from d(acos x) = -dx / sin, converted to degrees.
        const std::array<double, 6> d{da, db, dc, -dca / sa * deg, -dcb / sb * deg, -dcg / sg * deg};
        for (int x = 0; x < 6; ++x) jac[static_cast<std::size_t>(x)][static_cast<std::size_t>(t)] = d[static_cast<std::size_t>(x)];
    }

    std::array<std::array<double, 6>, 6> cov{};
    for (int i = 0; i < 6; ++i) {
        const Integer ki = pp.Phase_Par_Number(phase, 6 + i, pattern);
        // An unrefined slot, or a number beyond the matrix, leaves its row at 0 and adds nothing
        // to the deviations.
        if (ki < 1 || !r.RJAC.allocated() || ki > r.RJAC.upper(1)) continue;
        for (int j = 0; j < 6; ++j) {
            const Integer kj = pp.Phase_Par_Number(phase, 6 + j, pattern);
            if (kj < 1 || kj > r.RJAC.upper(1)) continue;
            // Slots that share a parameter number read the same RJAC element, so they enter as
            // fully correlated, scaled by their codes.
            cov[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                static_cast<double>(pp.Phase_Par_Code(phase, 6 + i, pattern)) *
                pp.Phase_Par_Code(phase, 6 + j, pattern) * r.RJAC(ki, kj);
        }
    }

    std::array<double, 6> sigma{};
    for (std::size_t x = 0; x < 6; ++x) {
        double v = 0.0;
        for (std::size_t i = 0; i < 6; ++i)
            for (std::size_t j = 0; j < 6; ++j) v += jac[x][i] * cov[i][j] * jac[x][j];
        // A sum that rounding makes negative gives 0, and so does a NaN, because std::max then
        // keeps its first argument.
        sigma[x] = std::sqrt(std::max(0.0, v));
    }
    // Index x serves both arrays: 3, 4, 5 are alpha, beta, gamma in sigma and D, E, F in cov. This
    // zeroes an angle's deviation even where other coefficients contribute to it.
    for (std::size_t x = 3; x < 6; ++x)
        if (cov[x][x] <= 1.0e-30) sigma[x] = 0.0;
    if (std::abs(a - b) < 1.0e-9) sigma[0] = sigma[1];

    for (std::size_t x = 0; x < 6; ++x) {
        out.Cell[x] = static_cast<Real>(cell[x]);
        out.Sigma[x] = static_cast<Real>(sigma[x]);
    }
    out.Valid = true;
    return out;
}

}  // namespace bremtok::engine
