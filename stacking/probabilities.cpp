// Existence probabilities from the stacking probabilities, by the real Crout LU of the set-up.
#include "stacking/probabilities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "halvane/base/units.h"

namespace bremtok::stacking {

namespace io = halvane::io;

namespace {

// A scaled pivot at or below this is taken as zero: a singular system gives pivots of a few
// rounding errors, a genuine one of order 1 down to the smallest probability ratio.
constexpr double Singular_Pivot = 1e-12;

void Singular_Message()
{
    io::Write_Record(io::Console_Out, " => ERROR: Stacking probabilities give a singular matrix in GET_G");
}

}  // namespace

// Works column by column: the part above the diagonal comes from the columns before it, then the
// rows from j down compete for the pivot. With rows (1, 2) and (3, 4) the scales are 1/2 and 1/4,
// so column 1 weighs 0.5 against 0.75 and takes row 2. Then d is -1, the multiplier 1/3 and the
// second pivot 2 - 4/3 = 2/3, which its scale of 1/2 turns into a smallest_pivot of 1/3.
bool LUDCMP(double* a, int* indx, int n, int np, double& d, double* smallest_pivot)
{
    d = 1.0;
    // scale is indexed from 1 and has 101 entries, so 100 is the largest order it can hold.
    if (n > 100) {
        io::Write_Record(io::Console_Out, " Matrix too large for LUDCMP");
        return false;
    }
    if (smallest_pivot) *smallest_pivot = n > 0 ? HUGE_VAL : 0.0;
    if (n <= 0) return true;
    auto A = [&](int i, int j) -> double& { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * np]; };
    std::array<double, 101> scale{};
    for (int i = 1; i <= n; ++i) {
        double big = 0.0;
        for (int k = 1; k <= n; ++k) big = std::max(big, std::fabs(A(i, k)));
        // An all-zero row stays zero: its scale never weighs a candidate.
        scale[static_cast<std::size_t>(i)] = big != 0.0 ? 1.0 / big : 0.0;
    }
    for (int j = 1; j <= n; ++j) {
        for (int i = 1; i < j; ++i) {
            double sum = A(i, j);
            for (int k = 1; k < i; ++k) sum -= A(i, k) * A(k, j);
            A(i, j) = sum;
        }
        double big = 0.0;
        int imax = j;
        for (int i = j; i <= n; ++i) {
            double sum = A(i, j);
            for (int k = 1; k < j; ++k) sum -= A(i, k) * A(k, j);
            A(i, j) = sum;
            const double candidate = scale[static_cast<std::size_t>(i)] * std::fabs(sum);
            // The later of two equal candidates wins; in a column with nothing left this picks row
            // n while big stays 0.
            if (candidate >= big) {
                big = candidate;
                imax = i;
            }
        }
        if (imax != j) {
            // Whole rows move, including the multipliers already stored left of column j, so the
            // factors remain those of one permuted matrix.
            for (int k = 1; k <= n; ++k) std::swap(A(imax, k), A(j, k));
            d = -d;
            // Row j is finished, so only the row that moved down needs its scale kept.
            scale[static_cast<std::size_t>(imax)] = scale[static_cast<std::size_t>(j)];
        }
        indx[j - 1] = imax;
        // Taken before a zero pivot is replaced below, so that a singular matrix still shows up as
        // 0.
        if (smallest_pivot) *smallest_pivot = std::min(*smallest_pivot, big);
        if (A(j, j) == 0.0) A(j, j) = 1e-20;
        if (j < n) {
            const double dum = 1.0 / A(j, j);
            for (int i = j + 1; i <= n; ++i) A(i, j) *= dum;
        }
    }
    return true;
}

void LU_BACKSUB(const double* a, double* b, const int* indx, int n, int np)
{
    auto A = [&](int i, int j) { return a[(i - 1) + static_cast<std::ptrdiff_t>(j - 1) * np]; };
    int ii = 0;
    for (int i = 1; i <= n; ++i) {
        // Replays the interchanges in the order LUDCMP made them, one per row, while solving the
        // unit lower factor downwards.
        const int ll = indx[i - 1];
        double sum = b[ll - 1];
        b[ll - 1] = b[i - 1];
        // ii marks the first nonzero entry met; the products before it are all 0 and are skipped,
        // which suits the single 1 that GET_G passes.
        if (ii != 0) {
            for (int j = ii; j < i; ++j) sum -= A(i, j) * b[j - 1];
        } else if (sum != 0.0) {
            ii = i;
        }
        b[i - 1] = sum;
    }
    for (int i = n; i >= 1; --i) {
        double sum = b[i - 1];
        for (int j = i + 1; j <= n; ++j) sum -= A(i, j) * b[j - 1];
        b[i - 1] = sum / A(i, i);
    }
}

bool GET_G(Stacking_Model& m)
{
    // Comes first because the arrays below have room for MAX_L layers and are indexed with n
    // unchecked.
    if (!Check_Stacking_Capacities(m)) return false;
    const int n = m.n_layers;
    if (n == 0) return true;
    auto P = [&](int i, int j) { return m.alpha_ij(j, i); };

    std::array<double, MAX_L * MAX_L> a{};
    auto M = [&](int i, int k) -> double& { return a[static_cast<std::size_t>((i - 1) + (k - 1) * MAX_L)]; };
    std::array<double, MAX_L> b{};
    // A layer never followed by any layer has no row of its own (a lone layer still is the
    // whole crystal).
    bool dead_end = false;
    for (int i = 1; i <= n; ++i) {
        double s = 0.0;
        for (int k = 1; k <= n; ++k) s += P(i, k);
        if (s == 0.0 && n > 1) dead_end = true;
        if (i == n || s == 0.0) continue;
        // Row i balances layer i: the sum of g(k) P(k->i) less g(i) is 0. With P(1->1) = 0.7,
        // P(1->2) = 0.3, P(2->1) = 0.6 and P(2->2) = 0.4, row 1 reads -0.3 g1 + 0.6 g2 = 0.
        for (int k = 1; k <= n; ++k) M(i, k) = P(k, i) / s;
        M(i, i) -= 1.0;
    }
    // The balance rows depend on one another, so the last gives way to the condition that the
    // probabilities sum to 1. In the example above this yields g1 = 2/3 and g2 = 1/3.
    for (int k = 1; k <= n; ++k) M(n, k) = 1.0;
    b[static_cast<std::size_t>(n - 1)] = 1.0;

    int closed = 0;
    for (int i = 1; i <= n; ++i)
        if (P(i, i) == 1.0) ++closed;
    // Tested before dead_end and the solver, so one self-repeating layer settles the result by
    // itself. With layers 1 and 3 of three closed, the values are 0.5, 0 and 0.5.
    if (closed != 0) {
        for (int i = 1; i <= n; ++i) m.exist_prob(i) = P(i, i) == 1.0 ? 1.0 / closed : 0.0;
        return true;
    }

    std::array<int, MAX_L> indx{};
    double d = 0.0, smallest = 0.0;
    if (dead_end || !LUDCMP(a.data(), indx.data(), n, MAX_L, d, &smallest) || smallest <= Singular_Pivot) {
        Singular_Message();
        return false;
    }
    LU_BACKSUB(a.data(), b.data(), indx.data(), n, MAX_L);
    double sum = 0.0;
    bool distribution = true;
    for (int i = 1; i <= n; ++i) {
        const double g = b[static_cast<std::size_t>(i - 1)];
        // Written as a negated range test so that a NaN also fails it; exist_prob is written only
        // once the whole solution has passed.
        if (!(g >= -1e-9 && g <= 1.0 + 1e-9)) distribution = false;
        sum += g;
    }
    if (!distribution || std::fabs(sum - 1.0) > 1e-9) {
        Singular_Message();
        return false;
    }
    for (int i = 1; i <= n; ++i) m.exist_prob(i) = b[static_cast<std::size_t>(i - 1)];
    return true;
}

void SET_PAIR_FACTORS(Stacking_Model& m)
{
    const int n = std::min(std::max(m.n_layers, 0), MAX_L);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) m.pair_factor(j, i) = 0.999;
}

bool SET_RANDOM_ALPHA(Stacking_Model& m)
{
    const int n = std::min(std::max(m.n_layers, 0), MAX_L);
    for (int i = 1; i <= n; ++i) {
        double s = 0.0, t = 0.0;
        for (int j = 1; j < n; ++j) {
            double p = 0.0;
            // One draw is made for every j below n, even after the total is used up, so the number
            // of draws depends on n alone.
            const double r = m.uniform_draw();
            s += r;
            // s adds the raw draws and t the probabilities given out. The draw that takes s past 1
            // gets what is left, and later ones get 0: draws 0.5, 0.7, 0.2 for four layers give
            // 0.5, 0.5, 0, 0.
            if (s > 1.0) {
                p = 1.0 - t;
            } else {
                p = std::fabs(s - 1.0) < 1e-6 ? 0.0 : r;
            }
            m.alpha_ij(j, i) = p;
            t += p;
        }
        m.alpha_ij(n, i) = 1.0 - t;
    }
    return true;
}

}  // namespace bremtok::stacking
