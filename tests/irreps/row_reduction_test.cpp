// Complex row reduction against numpy's ranks and null spaces
// (tests/irreps/fixtures/row_reduction.txt, scripts/make_row_reduction_fixtures.py).
#include <gtest/gtest.h>

#include <array>
#include <complex>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "irreps/row_reduction.h"

namespace {

using namespace bremtok::irreps;
using Cd = std::complex<double>;

// The matrix a has m rows of n values; null has n - rank vectors of n values each.
struct Case {
    int m = 0, n = 0, rank = 0;
    std::vector<std::vector<Cd>> a, null;
};

// Each case is a line with m, n and the rank, then m matrix rows and n - rank null vectors,
// written as pairs of real and imaginary parts. Comments and empty lines are skipped only between
// cases, since a row takes whatever line comes next. A missing file gives an empty list, which the
// caller's count of cases catches.
std::vector<Case> Read_Cases()
{
    std::ifstream in(std::string(BREMTOK_FIXTURES) + "/row_reduction.txt");
    std::string line;
    std::vector<Case> cases;
    auto row = [&](int n) {
        std::getline(in, line);
        std::istringstream ss(line);
        std::vector<Cd> r(static_cast<std::size_t>(n));
        for (auto& z : r) {
            double re = 0, im = 0;
            ss >> re >> im;
            z = {re, im};
        }
        return r;
    };
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        Case c;
        std::istringstream(line) >> c.m >> c.n >> c.rank;
        for (int i = 0; i < c.m; ++i) c.a.push_back(row(c.n));
        for (int i = 0; i < c.n - c.rank; ++i) c.null.push_back(row(c.n));
        cases.push_back(c);
    }
    return cases;
}

// The part of v outside the span of the vectors of basis (Gram-Schmidt in double precision).
double Outside(std::vector<Cd> v, std::vector<std::vector<Cd>> basis)
{
    std::vector<std::vector<Cd>> q;
    for (auto b : basis) {
        for (const auto& e : q) {
            Cd d{};
            // The conjugate belongs on the unit vector; without it the projection would be wrong
            // for complex vectors.
            for (std::size_t i = 0; i < b.size(); ++i) d += std::conj(e[i]) * b[i];
            for (std::size_t i = 0; i < b.size(); ++i) b[i] -= d * e[i];
        }
        double n = 0;
        for (const auto& z : b) n += std::norm(z);
        n = std::sqrt(n);
        // A vector that depends on the earlier ones leaves almost nothing after the subtractions.
        // It is dropped, as dividing by its length would turn rounding noise into a direction.
        if (n < 1e-9) continue;
        for (auto& z : b) z /= n;
        q.push_back(b);
    }
    for (const auto& e : q) {
        Cd d{};
        for (std::size_t i = 0; i < v.size(); ++i) d += std::conj(e[i]) * v[i];
        for (std::size_t i = 0; i < v.size(); ++i) v[i] -= d * e[i];
    }
    double n = 0;
    for (const auto& z : v) n += std::norm(z);
    return std::sqrt(n);
}

TEST(RowReduction, RankAndNullSpaceAreNumpys)
{
    const auto cases = Read_Cases();
    ASSERT_EQ(cases.size(), 8u);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.m) + "x" + std::to_string(c.n));
        // Storage is by columns with a fixed step of Reduction_Rows, however few rows the case
        // has: row r of column q is at r + q * Reduction_Rows.
        std::vector<Complex_SP> a(static_cast<std::size_t>(Reduction_Rows * c.n));
        for (int r = 0; r < c.m; ++r)
            for (int q = 0; q < c.n; ++q)
                a[static_cast<std::size_t>(r + q * Reduction_Rows)] = Complex_SP(c.a[r][q]);
        int count = 0;
        std::vector<int> pivots;
        Reduce_Complex_Matrix(a, c.m, c.n, count, pivots);
        EXPECT_EQ(count, c.rank);
        // Reduced row-echelon form: each pivot 1, the rest of its column 0.
        for (int k = 0; k < count; ++k)
            for (int r = 0; r < c.m; ++r) {
                // Pivot columns are numbered from 1, hence the subtraction.
                const Complex_SP z = a[static_cast<std::size_t>(r + (pivots[k] - 1) * Reduction_Rows)];
                EXPECT_LT(std::abs(z - Complex_SP(r == k ? 1.0f : 0.0f)), 1e-5f);
            }
        const auto null = Complex_Null_Space(a, c.n, count, pivots);
        ASSERT_EQ(static_cast<int>(null.size()), c.n - c.rank);
        std::vector<std::vector<Cd>> ours;
        for (const auto& x : null) {
            std::vector<Cd> v(x.begin(), x.begin() + c.n);
            for (int r = 0; r < c.m; ++r) {
                Cd s{};
                // The product uses the matrix from the file, since the reduction has overwritten
                // a.
                for (int q = 0; q < c.n; ++q) s += c.a[r][q] * v[q];
                EXPECT_LT(std::abs(s), 1e-4);
            }
            ours.push_back(v);
        }
        // A null space has many bases, so spans are compared and not vectors. Both sides have n -
        // rank vectors, so if numpy's independent ones lie in our span, the two spaces are the
        // same.
        for (const auto& v : c.null) EXPECT_LT(Outside(v, ours), 1e-4);
    }
}

TEST(RowReduction, PivotThresholdZeroMatrixAndCharacterPositions)
{
    std::vector<Complex_SP> a(Reduction_Rows * 2);
    // The count and the pivot list start with leftover values to show that the reduction resets
    // them. A zero matrix has no pivot and leaves both unknowns free.
    int count = -1;
    std::vector<int> pivots{7};
    Reduce_Complex_Matrix(a, 2, 2, count, pivots);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(pivots.empty());
    EXPECT_EQ(Complex_Null_Space(a, 2, count, pivots).size(), 2u);
    // The matrix has rows (1, 0) and (1, small). Clearing the first column leaves small alone in
    // the second row: 0.9e-6 counts as zero and gives rank 1, 1.1e-6 is a pivot and gives rank 2.
    for (const float small : {0.9e-6f, 1.1e-6f}) {
        SCOPED_TRACE(small);
        std::fill(a.begin(), a.end(), Complex_SP{});
        a[0] = 1.0f;
        a[1] = 1.0f;
        a[1 + Reduction_Rows] = small;
        Reduce_Complex_Matrix(a, 2, 2, count, pivots);
        EXPECT_EQ(count, small < 1e-6f ? 1 : 2);
    }
    // Positions count from 1, so the commas of "a,b,c" are at 2 and 4. The nines show that unused
    // places are set to 0, also when nothing is found.
    std::array<int, 4> pos{9, 9, 9, 9};
    EXPECT_EQ(Char_Positions("a,b,c", ',', pos, 5), 2);
    EXPECT_EQ(pos, (std::array<int, 4>{2, 4, 0, 0}));
    EXPECT_EQ(Char_Positions("abc", ',', pos, 3), 0);
    EXPECT_EQ(pos, (std::array<int, 4>{0, 0, 0, 0}));
    EXPECT_EQ(Char_Positions("a,b", ',', pos, 0), 0);
}

}  // namespace
