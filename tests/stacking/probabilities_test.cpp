// Existence probabilities against numpy's stationary distribution, the LU solver against
// numpy.linalg.solve, and the refusals of chains without one distribution.
#include <algorithm>
#include <cmath>
#include <span>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/lu.h"
#include "halvane/base/matrix_ref.h"
#include "stacking/probabilities.h"

namespace {

namespace st = bremtok::stacking;

// Extraction stops at the first token that is not a number, so a blank line gives an empty row.
std::vector<double> Numbers(const std::string& line)
{
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

struct Block {
    int n = 0;
    std::vector<std::vector<double>> rows;  // n matrix rows, then the other lines
};

// Each block is a line "head n" followed by n + extra rows. Callers find the extra rows from
// rows[n] on: the expected distribution for "chain", the right-hand side and then the solution for
// "system".
std::vector<Block> Blocks(const std::string& name, const std::string& head, int extra)
{
    const auto lines = bremtok_test::Fixture_Lines(name);
    std::vector<Block> out;
    for (std::size_t k = 0; k < lines.size();) {
        std::istringstream in(lines[k]);
        std::string word;
        Block b;
        in >> word >> b.n;
        EXPECT_EQ(word, head);
        for (int r = 0; r < b.n + extra; ++r) b.rows.push_back(Numbers(lines[k + 1 + static_cast<std::size_t>(r)]));
        k += 1 + static_cast<std::size_t>(b.n + extra);
        out.push_back(b);
    }
    return out;
}

// A fresh model of n layers, P(i->j) from rows[i-1][j-1].
st::Stacking_Model& Chain(const std::vector<std::vector<double>>& rows)
{
    // The tests share the model behind st::Model(), so what an earlier chain left must be cleared
    // before the new one is filled in.
    st::Stacking_Model& m = st::Model();
    st::Reset_Stacking_Model(m);
    m.n_layers = m.n_unique_layers = static_cast<int>(rows.size());
    for (int i = 1; i <= m.n_layers; ++i) {
        m.fund_layer(i) = i;
        // alpha_ij takes the following layer first and counts from 1: rows[0][1], the probability
        // that 2 follows 1, goes to alpha_ij(2, 1).
        for (int j = 1; j <= m.n_layers; ++j) m.alpha_ij(j, i) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    }
    return m;
}

TEST(StackingExistence, MatchesNumpyStationaryDistribution)
{
    const auto chains = bremtok_test::Expect_Cases(Blocks("stationary.txt", "chain", 1), 12, "stationary.txt");
    for (const Block& c : chains) {
        std::vector<std::vector<double>> p(c.rows.begin(), c.rows.begin() + c.n);
        st::Stacking_Model& m = Chain(p);
        bremtok_test::Console_Capture console;
        ASSERT_TRUE(st::GET_G(m)) << console.text();
        for (int i = 1; i <= c.n; ++i) EXPECT_NEAR(m.exist_prob(i), c.rows.back()[static_cast<std::size_t>(i - 1)], 1e-12) << "n " << c.n;
    }
}

struct Shortcut_Case {
    const char* what;
    std::vector<std::vector<double>> p;
    std::vector<double> g;
};

TEST(StackingExistence, ClosedLayersAndLoneLayer)
{
    // In the first case balance demands 0.3 g1 = 0.6 g2, hence 2/3 and 1/3. Two layers that only
    // follow themselves share the crystal equally, although layer 2 leads to them with 0.2 and
    // 0.3. In the last case, rounding 0.9999999 up to 1 would give 1 and 0, about 2e-7 off and far
    // outside the tolerance.
    const std::vector<Shortcut_Case> cases = {
        {"two-thirds one-third", {{0.7, 0.3}, {0.6, 0.4}}, {2.0 / 3.0, 1.0 / 3.0}},
        {"lone layer, P 0", {{0.0}}, {1.0}},
        {"lone layer, P 0.4", {{0.4}}, {1.0}},
        {"one layer only followed by itself", {{0.5, 0.5, 0.0}, {0.0, 1.0, 0.0}, {0.3, 0.3, 0.4}}, {0.0, 1.0, 0.0}},
        {"two such layers", {{1.0, 0.0, 0.0}, {0.2, 0.5, 0.3}, {0.0, 0.0, 1.0}}, {0.5, 0.0, 0.5}},
        {"0.9999999 is not 1", {{0.9999999, 1e-7}, {0.5, 0.5}}, {0.5 / (0.5 + 1e-7), 1e-7 / (0.5 + 1e-7)}},
    };
    for (const auto& c : cases) {
        st::Stacking_Model& m = Chain(c.p);
        bremtok_test::Console_Capture console;
        ASSERT_TRUE(st::GET_G(m)) << c.what;
        for (std::size_t i = 0; i < c.g.size(); ++i) EXPECT_NEAR(m.exist_prob(static_cast<int>(i + 1)), c.g[i], 1e-12) << c.what;
    }
}

TEST(StackingExistence, RefusesChainsWithoutOneDistribution)
{
    // With the closed sets {1, 2} and {3, 4} any mixture of their two distributions is stationary,
    // so none can be chosen. This differs from the accepted case above, where each closed set is a
    // single layer. A row of zeros is not a distribution at all.
    const std::vector<std::pair<const char*, std::vector<std::vector<double>>>> cases = {
        {"two closed sets", {{0.5, 0.5, 0.0, 0.0}, {0.5, 0.5, 0.0, 0.0}, {0.0, 0.0, 0.3, 0.7}, {0.0, 0.0, 0.6, 0.4}}},
        {"a layer followed by nothing", {{0.5, 0.5, 0.0}, {0.0, 0.0, 0.0}, {0.2, 0.4, 0.4}}},
        {"the last layer followed by nothing", {{0.5, 0.5}, {0.0, 0.0}}},
    };
    for (const auto& [what, p] : cases) {
        st::Stacking_Model& m = Chain(p);
        // No probability can be -3, so finding it again below shows that the refusal left
        // exist_prob(1) untouched.
        m.exist_prob.fill(-3.0);
        bremtok_test::Console_Capture console;
        EXPECT_FALSE(st::GET_G(m)) << what;
        EXPECT_EQ(console.text(), " => ERROR: Stacking probabilities give a singular matrix in GET_G\n") << what;
        EXPECT_EQ(m.exist_prob(1), -3.0) << what;
    }
}

TEST(StackingLu, SolvesAsNumpy)
{
    const auto systems = bremtok_test::Expect_Cases(Blocks("lu_solve.txt", "system", 2), 7, "lu_solve.txt");
    for (const Block& s : systems) {
        // np is the column stride, not the size: element (i, j) sits at i + 20 j, so n must not
        // exceed 20. A stride different from n exposes code that confuses the two.
        const int n = s.n, np = 20;
        std::vector<double> a(static_cast<std::size_t>(np * n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) a[static_cast<std::size_t>(i + j * np)] = s.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
        std::vector<double> b = s.rows[static_cast<std::size_t>(n)];
        std::vector<int> indx(static_cast<std::size_t>(n));
        double d = 0.0;
        // LUDCMP replaces a by its factors and records the row exchanges in indx. LU_BACKSUB needs
        // both, and leaves the solution in b.
        ASSERT_TRUE(st::LUDCMP(a.data(), indx.data(), n, np, d));
        st::LU_BACKSUB(a.data(), b.data(), indx.data(), n, np);
        const auto& x = s.rows[static_cast<std::size_t>(n + 1)];
        // The tolerance is absolute for small components and relative for large ones: x = 1000
        // allows about 1e-8.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(b[static_cast<std::size_t>(i)], x[static_cast<std::size_t>(i)], 1e-11 * (1.0 + std::fabs(x[static_cast<std::size_t>(i)]))) << "n " << n;
    }
}

// The single-precision factorisation of the library cannot serve: on the same systems its
// solution is off by far more than the tolerance the existence probabilities are held to.
TEST(StackingLu, LibraryFloatFactorisationFallsShort)
{
    const auto systems = Blocks("lu_solve.txt", "system", 2);
    double worst = 0.0;
    for (const Block& s : systems) {
        const int n = s.n;
        std::vector<float> a(static_cast<std::size_t>(n * n));
        halvane::mathgen::Matrix_Ref<float> A(std::span<float>(a), static_cast<std::size_t>(n), static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) A(static_cast<std::size_t>(i), static_cast<std::size_t>(j)) = static_cast<float>(s.rows[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
        std::vector<float> b(s.rows[static_cast<std::size_t>(n)].begin(), s.rows[static_cast<std::size_t>(n)].end());
        std::vector<int> perm(static_cast<std::size_t>(n));
        float d = 0.0f;
        bool singular = false;
        halvane::mathgen::LU_Decomposition(A, d, singular, std::span<int>(perm));
        halvane::mathgen::LU_Back_Substitution(A, perm, b);
        for (int i = 0; i < n; ++i)
            worst = std::max(worst, std::fabs(b[static_cast<std::size_t>(i)] - s.rows[static_cast<std::size_t>(n + 1)][static_cast<std::size_t>(i)]));
    }
    // This is a lower bound: the test fails if the float solution becomes accurate. The bound is a
    // thousand times the 1e-12 allowed for the existence probabilities.
    EXPECT_GT(worst, 1e-9);
}

TEST(StackingLu, PivotRules)
{
    // An all-zero row: no error, its pivot becomes 1e-20.
    {
        // Eliminating column 1 leaves 0 in a[3], the second pivot, which is then replaced by
        // 1e-20. The smallest pivot is reported as it was before the replacement, hence 0;
        // starting it at -1 shows that it was written.
        std::vector<double> a = {1.0, 0.0, 2.0, 0.0};  // column-major 2 x 2: row 2 all zero
        std::vector<int> indx(2);
        double d = 0.0, smallest = -1.0;
        ASSERT_TRUE(st::LUDCMP(a.data(), indx.data(), 2, 2, d, &smallest));
        EXPECT_EQ(a[3], 1e-20);
        EXPECT_EQ(smallest, 0.0);
    }
    // Two equally good candidates: the lower row wins.
    {
        // Each candidate is divided by the largest magnitude in its row: 1/2 and 2/4. Taking row 2
        // is one exchange, so d turns to -1, and indx holds the row number counted from 1.
        std::vector<double> a = {1.0, -2.0, 2.0, 4.0};  // rows (1, 2) and (-2, 4): scaled 0.5 both
        std::vector<int> indx(2);
        double d = 0.0;
        ASSERT_TRUE(st::LUDCMP(a.data(), indx.data(), 2, 2, d));
        EXPECT_EQ(indx[0], 2);
        EXPECT_EQ(d, -1.0);
    }
    // Beyond 100 rows: the message and false.
    {
        // The size must be refused before any element is touched, since a and indx hold one
        // element each here.
        bremtok_test::Console_Capture console;
        std::vector<int> indx(1);
        double d = 0.0, a = 0.0;
        EXPECT_FALSE(st::LUDCMP(&a, indx.data(), 101, 101, d));
        EXPECT_EQ(console.text(), " Matrix too large for LUDCMP\n");
    }
}

TEST(StackingPairFactors, OnlyTheUsedPairs)
{
    st::Stacking_Model& m = Chain({{0.2, 0.3, 0.5}, {1.0, 0.0, 0.0}, {0.5, 0.5, 0.0}});
    // Lies outside the three layers in use, so it must survive the call. Inside them, pairs with
    // probability 0 get the factor too.
    m.pair_factor(4, 1) = 7.0;
    st::SET_PAIR_FACTORS(m);
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(m.pair_factor(j, i), 0.999);
    EXPECT_EQ(m.pair_factor(4, 1), 7.0);
}

TEST(StackingPairFactors, RandomAlphaRowsAreDistributions)
{
    st::Stacking_Model& m = Chain({{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}});
    // The order matters: 0.25 is the tenth draw, so expecting it for layer 4 also fixes that the
    // first three layers use nine draws.
    const std::vector<double> draws = {0.3, 0.5, 0.4, 0.2, 0.7, 0.1, 0.999, 0.9, 0.05, 0.25, 0.75, 0.5};
    std::size_t next = 0;
    m.uniform_draw = [&] { return draws[next++ % draws.size()]; };
    EXPECT_TRUE(st::SET_RANDOM_ALPHA(m));
    // Layer 1: 0.3, 0.5, then the sum passes 1 and the rest (0.2) is taken, the last gets 0.
    EXPECT_DOUBLE_EQ(m.alpha_ij(1, 1), 0.3);
    EXPECT_DOUBLE_EQ(m.alpha_ij(2, 1), 0.5);
    EXPECT_NEAR(m.alpha_ij(3, 1), 0.2, 1e-15);
    EXPECT_NEAR(m.alpha_ij(4, 1), 0.0, 1e-15);
    // Layer 4 draws 0.25 then 0.75: the sum reaches 1 within 1e-6, so that entry is 0.
    EXPECT_DOUBLE_EQ(m.alpha_ij(1, 4), 0.25);
    EXPECT_DOUBLE_EQ(m.alpha_ij(2, 4), 0.0);
    for (int i = 1; i <= 4; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 4; ++j) {
            // The remainder comes from rounded sums, so an entry meant to be 0 may fall just below
            // it.
            EXPECT_GE(m.alpha_ij(j, i), -1e-15);
            s += m.alpha_ij(j, i);
        }
        EXPECT_NEAR(s, 1.0, 1e-15);
    }
}

}  // namespace
