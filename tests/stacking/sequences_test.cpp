// Layer sequences: the draw rule, given runs that move down, failures, and the statistics of
// drawn sequences against the stacking probabilities.
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "halvane/base/format.h"
#include "halvane/base/random.h"
#include "stacking/sequences.h"

namespace {

namespace st = bremtok::stacking;

// n layers with P(i->j) = p[i-1][j-1], a sequence of the given entries, draws from the list.
struct Sequence_Setup {
    st::Stacking_Model& m;
    std::vector<double> draws;
    std::size_t used = 0;

    Sequence_Setup(const std::vector<std::vector<double>>& p, const std::vector<int>& seq, std::vector<double> d)
        : m(st::Model()), draws(std::move(d))
    {
        st::Reset_Stacking_Model(m);
        m.n_layers = m.n_unique_layers = static_cast<int>(p.size());
        for (int i = 1; i <= m.n_layers; ++i) {
            m.fund_layer(i) = i;
            // alpha_ij is indexed by destination first, so row i of p, the probabilities of
            // leaving layer i, goes into column i.
            for (int j = 1; j <= m.n_layers; ++j) m.alpha_ij(j, i) = p[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        }
        m.explicit_sequence = m.generate_sequence = true;
        m.l_cnt = static_cast<float>(seq.size());
        for (std::size_t k = 0; k < seq.size(); ++k) m.l_seq(static_cast<int>(k + 1)) = seq[k];
        // The hook holds a pointer to this object, which must stay in place while GETLAY runs.
        // at() throws once the list is exhausted, so a case with too few draws cannot pass
        // unnoticed.
        m.uniform_draw = [this] { return draws.at(used++); };
    }
    std::vector<int> sequence() const
    {
        std::vector<int> s;
        for (int k = 1; k <= static_cast<int>(std::lround(m.l_cnt)); ++k) s.push_back(m.l_seq(k));
        return s;
    }
};

struct Sequence_Case {
    const char* what;
    std::vector<std::vector<double>> p;
    std::vector<double> g;
    std::vector<int> seq;
    std::vector<double> draws;
    bool ok;
    std::vector<int> result;
    std::size_t draws_used;
    std::string message;  // after the first line
};

TEST(StackingSequences, DrawRuleAndGivenRuns)
{
    const std::vector<std::vector<double>> alternate = {{0.0, 1.0}, {1.0, 0.0}};
    // A draw picks the first layer at which the running sum of probabilities reaches it: 0.3
    // against {0.5, 0.5} gives 1 and 0.7 gives 2. In the draw of exactly 1, layer 1 comes out only
    // if the draw is first lowered below 0.99999995. Zeros in seq are places to fill. Where the
    // sums reach just 0.5, a draw of 0.6 finds no layer and GETLAY fails, with the places already
    // filled kept.
    const std::vector<Sequence_Case> cases = {
        {"random, alternating from 1", alternate, {0.5, 0.5}, {0, 0, 0}, {0.3, 0.9, 0.9}, true, {1, 2, 1}, 3, ""},
        {"random, alternating from 2", alternate, {0.5, 0.5}, {0, 0, 0}, {0.7, 0.1, 0.1}, true, {2, 1, 2}, 3, ""},
        {"semirandom, the given 1 moves down", {{0.0, 1.0}, {0.5, 0.5}}, {0.3, 0.7}, {2, 0, 0, 1}, {0.7, 0.2, 0.4}, true,
         {2, 2, 1, 2}, 3, ""},
        {"given through the end: nothing drawn or checked", alternate, {0.5, 0.5}, {1, 1, 1}, {}, true, {1, 1, 1}, 0, ""},
        {"a draw of exactly 1", {{0.5, 0.5}, {0.5, 0.5}}, {0.99999995, 0.00000005}, {0}, {1.0}, true, {1}, 1, ""},
        {"lone first layer", alternate, {0.5, 0.5}, {0}, {0.9}, true, {2}, 1, ""},
        {"successors summing to 0.5", {{0.25, 0.25}, {0.5, 0.5}}, {1.0, 0.0}, {0, 0, 0}, {0.1, 0.6}, false, {1, 0, 0}, 2,
         " ERROR: GETLAY could not generate layer    2.$\n"},
        {"existence summing to 0.5", alternate, {0.25, 0.25}, {0, 0}, {0.6}, false, {0, 0}, 1,
         " ERROR: GETLAY could not generate the first layer.\n"},
    };
    for (const auto& c : cases) {
        Sequence_Setup s(c.p, c.seq, c.draws);
        // Set after the setup is built, because its constructor resets the model.
        for (std::size_t i = 0; i < c.g.size(); ++i) s.m.exist_prob(static_cast<int>(i + 1)) = c.g[i];
        bremtok_test::Console_Capture console;
        EXPECT_EQ(st::GETLAY(s.m), c.ok) << c.what;
        EXPECT_EQ(s.sequence(), c.result) << c.what;
        EXPECT_EQ(s.used, c.draws_used) << c.what;
        const std::string head = halvane::io::List_Record({" => Generating a random sequence of ", s.m.l_cnt, " layers."}) + "\n";
        EXPECT_EQ(console.text(), head + c.message) << c.what;
    }
}

// With the process-wide generator seeded, 10^5 drawn transitions out of each layer fall within
// three standard deviations of its stacking probabilities.
TEST(StackingSequences, TransitionCountsFollowAlpha)
{
    const std::vector<std::vector<double>> p = {{0.6, 0.3, 0.1}, {0.2, 0.0, 0.8}, {0.45, 0.45, 0.1}};
    // A fixed seed makes the counts the same on each run; with a free one a three-sigma test fails
    // now and then by chance.
    halvane::random::Uniform_Random_Seed(halvane::random::Random_Seed{89, 2026});
    double counts[3][3] = {};
    for (int run = 0; run < 20; ++run) {
        Sequence_Setup s(p, std::vector<int>(st::MAX_SEQ, 0), {});
        // Drops the hook of the empty draw list, on which at() would throw, and with it the fields
        // the constructor filled; they are set again below.
        st::Reset_Stacking_Model(s.m);  // the process-wide generator
        s.m.n_layers = s.m.n_unique_layers = 3;
        for (int i = 1; i <= 3; ++i) {
            s.m.fund_layer(i) = i;
            s.m.exist_prob(i) = 1.0 / 3.0;
            for (int j = 1; j <= 3; ++j) s.m.alpha_ij(j, i) = p[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
        }
        s.m.explicit_sequence = s.m.generate_sequence = true;
        s.m.l_cnt = static_cast<float>(st::MAX_SEQ);
        bremtok_test::Console_Capture console;
        ASSERT_TRUE(st::GETLAY(s.m));
        // Each layer but the last starts a pair, so 20 runs of 5000 layers give 20 * 4999 = 99980
        // transitions, shared among the three layers.
        for (int k = 1; k < st::MAX_SEQ; ++k) counts[s.m.l_seq(k) - 1][s.m.l_seq(k + 1) - 1] += 1.0;
    }
    for (int i = 0; i < 3; ++i) {
        const double n = counts[i][0] + counts[i][1] + counts[i][2];
        for (int j = 0; j < 3; ++j) {
            const double q = p[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
            // For n = 30000 and q = 0.3 the limit is 3 * sqrt(6300), about 238. For q = 0, as from
            // 2 to 2, it shrinks to 1e-9, so a single forbidden transition fails.
            EXPECT_LE(std::fabs(counts[i][j] - n * q), 3.0 * std::sqrt(n * q * (1.0 - q)) + 1e-9) << i + 1 << " -> " << j + 1;
        }
    }
}

TEST(StackingSequences, RefusesASequenceBeyondItsTable)
{
    Sequence_Setup s({{1.0}}, {0}, {});
    // One past the table. The draw list is empty, so GETLAY must refuse before it draws, or at()
    // throws.
    s.m.l_cnt = st::MAX_SEQ + 1.0f;
    bremtok_test::Console_Capture console;
    EXPECT_FALSE(st::GETLAY(s.m));
    EXPECT_NE(console.text().find("number of layers in the sequence = 5001, at most 5000"), std::string::npos);
}

}  // namespace
