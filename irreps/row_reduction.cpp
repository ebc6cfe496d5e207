// Complex row reduction and the homogeneous solutions it gives.
#include "irreps/row_reduction.h"

#include <algorithm>
#include <cmath>

namespace bremtok::irreps {

namespace {

// Brings a complex matrix to reduced row-echelon form in place and reads the homogeneous solutions
// straight from the result. The reduction hands over the pivot count and the pivot columns,
// counted from 1; the null-space step needs both together with the same reduced array, so it has
// to run second. Dimensions out of range give empty results, not an error. The character search at
// the end shares no data with the matrix code.
constexpr float Tiny = 1.0e-6f;

std::size_t At(int r, int c) { return static_cast<std::size_t>(r + c * Reduction_Rows); }

void Clean(Complex_SP& z)
{
    z = {std::fabs(z.real()) < Tiny ? 0.0f : z.real(), std::fabs(z.imag()) < Tiny ? 0.0f : z.imag()};
}

}  // namespace

void Reduce_Complex_Matrix(std::span<Complex_SP> a, int m, int n, int& pivot_count, std::vector<int>& pivot_cols)
{
    pivot_count = 0;
    pivot_cols.clear();
    if (m < 1 || m > Reduction_Rows || n < 1 || a.size() < At(m - 1, n - 1) + 1) return;
    // The scale factors are taken once from the original rows and travel with them at each swap,
    // so a row does not win the pivot merely by having large entries. A zero row keeps 1.0, which
    // avoids a division by zero.
    std::vector<double> scale(static_cast<std::size_t>(m), 1.0);
    for (int r = 0; r < m; ++r) {
        double big = 0.0;
        for (int c = 0; c < n; ++c) big = std::max(big, static_cast<double>(std::abs(a[At(r, c)])));
        if (big != 0.0) scale[static_cast<std::size_t>(r)] = 1.0 / big;
    }
    for (int c = 0; c < n; ++c) {
        int best = -1;
        double value = 0.0;
        for (int r = pivot_count; r < m; ++r) {
            const double v = scale[static_cast<std::size_t>(r)] * std::abs(a[At(r, c)]);
            if (best < 0 || v > value) {
                best = r;
                value = v;
            }
        }
        // best stays -1 once every row holds a pivot. A column too small for a pivot stays free,
        // and the same row is tried on the next column.
        if (best < 0 || value < 1.0e-6) continue;
        const int p = pivot_count++;
        pivot_cols.push_back(c + 1);
        if (best != p) {
            for (int q = 0; q < n; ++q) std::swap(a[At(best, q)], a[At(p, q)]);
            std::swap(scale[static_cast<std::size_t>(best)], scale[static_cast<std::size_t>(p)]);
        }
        const Complex_SP inv = 1.0f / a[At(p, c)];
        for (int q = 0; q < n; ++q) a[At(p, q)] *= inv;
        for (int r = p + 1; r < m; ++r) {
            const Complex_SP f = a[At(r, c)];
            if (f == Complex_SP{}) continue;
            for (int q = 0; q < n; ++q) {
                a[At(r, q)] -= f * a[At(p, q)];
                Clean(a[At(r, q)]);
            }
        }
    }
    // Going from the last pivot upwards, row p already has zeros in the later pivot columns, so
    // subtracting it does not fill them again.
    for (int p = pivot_count - 1; p >= 0; --p) {
        const int c = pivot_cols[static_cast<std::size_t>(p)] - 1;
        for (int r = 0; r < p; ++r) {
            const Complex_SP f = a[At(r, c)];
            if (f == Complex_SP{}) continue;
            for (int q = 0; q < n; ++q) {
                a[At(r, q)] -= f * a[At(p, q)];
                Clean(a[At(r, q)]);
            }
        }
    }
}

std::vector<std::array<Complex_SP, Max_Null_Columns>> Complex_Null_Space(std::span<const Complex_SP> a, int n, int pivot_count,
                                                                         const std::vector<int>& pivot_cols)
{
    std::vector<std::array<Complex_SP, Max_Null_Columns>> out;
    if (n < 1 || n > Max_Null_Columns || pivot_count < 0 || pivot_count > static_cast<int>(pivot_cols.size()) ||
        a.size() < At(std::max(pivot_count, 1) - 1, n - 1) + 1)
        return out;
    std::array<bool, Max_Null_Columns + 1> pivot{};
    for (int k = 0; k < pivot_count; ++k) {
        const int c = pivot_cols[static_cast<std::size_t>(k)];
        if (c < 1 || c > n) return out;
        pivot[static_cast<std::size_t>(c)] = true;
    }
    for (int f = 1; f <= n; ++f) {
        if (pivot[static_cast<std::size_t>(f)]) continue;
        std::array<Complex_SP, Max_Null_Columns> x{};
        x[static_cast<std::size_t>(f - 1)] = -1.0f;
        // With the single reduced row (1, 2), column 2 is free and x = (2, -1), since 1*2 + 2*(-1)
        // = 0. The -1 lets the entries be copied without a change of sign.
        for (int k = 0; k < pivot_count; ++k) x[static_cast<std::size_t>(pivot_cols[static_cast<std::size_t>(k)] - 1)] = a[At(k, f - 1)];
        out.push_back(x);
    }
    if (out.empty()) return out;
    float norm = 0.0f;
    for (const auto& z : out[0]) norm += std::norm(z);
    norm = std::sqrt(norm);
    if (norm < 1.0e-6f) norm = 1.0f;
    // The common divisor gives unit length to the first solution only; the others keep their
    // length relative to it.
    for (auto& x : out)
        for (auto& z : x) z /= norm;
    return out;
}

int Char_Positions(std::string_view text, char c, std::span<int> positions, int length)
{
    std::fill(positions.begin(), positions.end(), 0);
    int count = 0;
    const int end = std::min(length, static_cast<int>(text.size()));
    for (int i = 0; i < end; ++i) {
        if (text[static_cast<std::size_t>(i)] != c) continue;
        if (count >= static_cast<int>(positions.size())) break;
        positions[static_cast<std::size_t>(count++)] = i + 1;
    }
    return count;
}

}  // namespace bremtok::irreps
