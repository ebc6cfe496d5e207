// Random deviates: the uniform source, every deviate against scipy's distribution, draw orders,
// kept set-ups and the failure messages.
#include "halvane/base/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fresh_process.h"
#include "common/fixture_lines.h"

namespace r = halvane::random;

namespace {

// Reference numbers for the deviate tests: the sample size, the acceptance bounds read along with
// it, and the quantiles under the name of each distribution.
struct Quantile_Table {
    int draws = 0;
    double ks_bound = 0, chi2_99 = 0, chi2_23 = 0, gamma_below_tiny = 0;
    std::map<std::string, std::vector<double>> quantiles;  // at i/1000, i = 1..999
};

// The fixture is parsed on the first call and kept for the rest of the process, so later callers
// share one table by reference.
const Quantile_Table& Quantiles()
{
    static const Quantile_Table table = [] {
        Quantile_Table t;
        for (const auto& w : bremtok_test::Fixture_Words("random_quantiles.txt", 35)) {
            if (w[0] == "draws") t.draws = std::stoi(w[1]);
            else if (w[0] == "ks_bound") t.ks_bound = std::stod(w[1]);
            else if (w[0] == "chi2_bound_99") t.chi2_99 = std::stod(w[1]);
            else if (w[0] == "chi2_bound_23") t.chi2_23 = std::stod(w[1]);
            else if (w[0] == "gamma_0.05_below_tiny") t.gamma_below_tiny = std::stod(w[1]);
            else {
                // A first word that is none of the keywords names a distribution. Its values start
                // at word 1, so q[0] is the quantile at 0.001 and q[i] the one at (i + 1) / 1000.
                std::vector<double> q;
                for (std::size_t i = 1; i < w.size(); ++i) q.push_back(std::stod(w[i]));
                t.quantiles[w[0]] = q;
            }
        }
        return t;
    }();
    return table;
}

// A range of counts with both ends included, and the probability that a deviate falls into it.
struct Pmf_Bin {
    long long lo, hi;
    double p;
};
// The bins of one discrete distribution and the largest chi-square accepted for them.
struct Pmf_Case {
    double bound = 0;
    std::vector<Pmf_Bin> bins;
};

const std::map<std::string, Pmf_Case>& Pmfs()
{
    static const std::map<std::string, Pmf_Case> table = [] {
        std::map<std::string, Pmf_Case> t;
        const auto lines = bremtok_test::Fixture_Words("random_pmf.txt", 1063);
        for (std::size_t i = 0; i < lines.size();) {
            Pmf_Case c;
            const int nbins = std::stoi(lines[i][1]);
            c.bound = std::stod(lines[i][2]);
            const std::string key = lines[i][0];
            for (int b = 1; b <= nbins; ++b) {
                const auto& w = lines[i + b];
                c.bins.push_back({std::stoll(w[0]), std::stoll(w[1]), std::stod(w[2])});
            }
            t[key] = c;
            i += nbins + 1;
        }
        return t;
    }();
    return table;
}

// Takes one uniform from the generator that the deviate routines share, so each call shifts what
// they deliver next.
float Draw()
{
    float u;
    r::Uniform_Random(u);
    return u;
}

// Restarts the shared generator. The tests replay a sequence by calling it twice with the same
// pair.
void Seed(int a, int b) { r::Uniform_Random_Seed(r::Random_Seed{a, b}); }

// Kolmogorov-Smirnov distance measured at the 999 reference quantiles (a lower bound of the
// full statistic), and the chi-square of 100 equiprobable bins cut at every tenth quantile.
void Check_Continuous(const std::string& key, const std::function<float()>& deviate)
{
    const Quantile_Table& t = Quantiles();
    ASSERT_TRUE(t.quantiles.count(key)) << key;
    const std::vector<double>& q = t.quantiles.at(key);
    // The sample size comes from the same fixture as the bounds, since how far a sample may stray
    // depends on its size.
    std::vector<double> x(static_cast<std::size_t>(t.draws));
    r::Clear_Random_Error();  // the error pair keeps what an earlier caller met
    for (double& v : x) v = deviate();
    ASSERT_FALSE(r::Random_Error) << key << ": " << r::Random_Error_Message.trimmed();
    // Both statistics count values up to a quantile by binary search, which needs sorted data.
    std::sort(x.begin(), x.end());
    const double n = static_cast<double>(x.size());
    double ks = 0.0;
    for (std::size_t i = 0; i < q.size(); ++i) {
        // Counts the values not above q[i]; divided by n, this is the observed share to set
        // against the expected one. At i = 249 that is 0.250.
        const double below = static_cast<double>(std::upper_bound(x.begin(), x.end(), q[i]) - x.begin());
        ks = std::max(ks, std::fabs(below / n - (i + 1) / 1000.0));
    }
    double chi2 = 0.0;
    std::size_t start = 0;
    for (int b = 0; b < 100; ++b) {
        // Bin b ends at q[10 * b + 9], so bin 0 ends at the 0.010 quantile and bin 98 at 0.990.
        // Bin 99 would need q[999], one past the end, and takes the rest of the sample instead.
        const std::size_t end = b == 99 ? x.size()
                                        : static_cast<std::size_t>(std::upper_bound(x.begin(), x.end(), q[10 * b + 9]) - x.begin());
        const double observed = static_cast<double>(end - start);
        chi2 += (observed - n / 100.0) * (observed - n / 100.0) / (n / 100.0);
        // The end of one bin is the start of the next, so each value is counted in exactly one
        // bin.
        start = end;
    }
    EXPECT_LE(ks, t.ks_bound) << key;
    EXPECT_LE(chi2, t.chi2_99) << key;
}

// Draws the fixture's number of deviates, sorts them into the bins of the key and compares the
// chi-square with the bound stored for that distribution.
void Check_Discrete(const std::string& key, const std::function<int()>& deviate)
{
    ASSERT_TRUE(Pmfs().count(key)) << key;
    const Pmf_Case& c = Pmfs().at(key);
    const int draws = Quantiles().draws;
    std::vector<double> counts(c.bins.size(), 0.0);
    r::Clear_Random_Error();
    for (int i = 0; i < draws; ++i) {
        const long long k = deviate();
        // Both limits belong to the bin, and the break credits a count to the first bin that holds
        // it.
        for (std::size_t b = 0; b < c.bins.size(); ++b)
            if (k >= c.bins[b].lo && k <= c.bins[b].hi) {
                counts[b] += 1.0;
                break;
            }
    }
    ASSERT_FALSE(r::Random_Error) << key << ": " << r::Random_Error_Message.trimmed();
    double chi2 = 0.0;
    for (std::size_t b = 0; b < c.bins.size(); ++b) {
        // The expected number of hits also divides the squared difference, so a bin of probability
        // 0 can't be used.
        const double expected = c.bins[b].p * draws;
        chi2 += (counts[b] - expected) * (counts[b] - expected) / expected;
    }
    EXPECT_LE(chi2, c.bound) << key;
}

// A deviate routine with a first flag, true on its first call only.
template <class F>
std::function<float()> With_First(F f)
{
    // The flag lives inside the closure, which must be mutable to clear it. The first call passes
    // true, so the routine builds its constants for these parameters even if an earlier case left
    // others behind; later calls run on the kept ones.
    return [f, first = true]() mutable {
        float x = 0.0f;
        f(first, x);
        first = false;
        return x;
    };
}

template <class F>
std::function<int()> With_First_I(F f)
{
    // The same wrapper for routines that deliver a count.
    return [f, first = true]() mutable {
        int k = 0;
        f(first, k);
        first = false;
        return k;
    };
}

}  // namespace

// Holds in a fresh process, where no routine has kept a set-up and nothing has seeded the
// generator: the test runs alone in a process of its own.
TEST(RandomFresh, DefaultSequenceAndFirstFalseBeforeAnySetUp)
{
    if (!bremtok_test::In_A_Fresh_Process()) return;
    const auto lines = bremtok_test::Fixture_Words("random_uniform.txt", 4);
    // The first fixture line belongs to the default seed: two seed integers, then the expected
    // draws from word 2 on. Nothing is seeded before the loop, so the generator must start there
    // by itself.
    ASSERT_EQ(lines[0][0], std::to_string(r::Default_Random_Seed[0]));
    for (int i = 0; i < 12; ++i) EXPECT_EQ(Draw(), std::stof(lines[0][2 + i])) << i;

    // A call with first false and no set-up behind it sets itself up.
    struct Case {
        const char* name;
        std::function<float(bool)> call;
    };
    const Case cases[] = {
        {"beta", [](bool f) { float x; r::Random_Beta(2.5f, 1.5f, f, x); return x; }},
        {"gamma large", [](bool f) { float x; r::Random_Gamma_Large(3.5f, f, x); return x; }},
        {"gamma small", [](bool f) { float x; r::Random_Gamma_Small(0.4f, f, x); return x; }},
        {"inverse gaussian", [](bool f) { float x; r::Random_Inverse_Gaussian(0.7f, 1.3f, f, x); return x; }},
        {"von Mises", [](bool f) { float x; r::random_von_Mises(2.0f, f, x); return x; }},
        {"binomial", [](bool f) { int k; r::Random_Binomial(1000, 0.3f, f, k); return static_cast<float>(k); }},
        {"binomial modal", [](bool f) { int k; r::Random_Binomial_Modal(50, 0.3f, f, k); return static_cast<float>(k); }},
    };
    // Each routine runs twice from one seed, first with the flag false throughout, then with a
    // proper first call. Equal lists mean that the implicit set-up gives the same constants and
    // takes no extra uniforms. The unset run must come first, since the other one leaves a set-up
    // behind.
    for (const Case& c : cases) {
        Seed(5, 6);
        std::vector<float> unset;
        for (int i = 0; i < 20; ++i) unset.push_back(c.call(false));
        Seed(5, 6);
        std::vector<float> set{c.call(true)};
        for (int i = 1; i < 20; ++i) set.push_back(c.call(false));
        EXPECT_EQ(unset, set) << c.name;
    }
    // The multinormal factor lives in the caller's array: without a set-up it is built.
    const std::vector<float> h = {1.0f, 2.0f}, d = {4.0f, 1.0f, 2.0f};
    // d packs the upper triangle by columns, so it stands for (4, 1; 1, 2). Its factor is sqrt(4)
    // = 2, then 1 / 2 = 0.5, then sqrt(2 - 0.5 * 0.5) = sqrt(1.75), packed in the same order.
    std::vector<float> f(3, 0.0f), x(2, 0.0f);
    // Starts at -1 so that the 0 expected below must come from the call.
    int ier = -1;
    r::Random_Multinormal(2, h, d, f, false, x, ier);
    EXPECT_EQ(ier, 0);
    EXPECT_FLOAT_EQ(f[0], 2.0f);
    EXPECT_FLOAT_EQ(f[1], 0.5f);
    EXPECT_FLOAT_EQ(f[2], std::sqrt(1.75f));
}

TEST(RandomUniform, SeedsGiveTheDocumentedSequences)
{
    // Words 0 and 1 are the seed and the next twelve the draws. They are compared exactly, so a
    // change in the generator's arithmetic or in its conversion to single shows up.
    for (const auto& w : bremtok_test::Fixture_Words("random_uniform.txt", 4)) {
        Seed(std::stoi(w[0]), std::stoi(w[1]));
        for (int i = 0; i < 12; ++i) EXPECT_EQ(Draw(), std::stof(w[2 + i])) << w[0] << " " << w[1] << " " << i;
    }
    int length = 0;
    r::Uniform_Random_Seed(r::Random_Seed{3, 4}, &length);
    // The optional pointer receives the number of integers in a seed, whether the seed is given or
    // taken from the clock.
    EXPECT_EQ(length, 2);
    // Kept to show that the seed fixes the sequence completely: after a clock seed in between,
    // putting 3 and 4 back must give the same first draw.
    const float a = Draw();
    r::Uniform_Random_Seed(std::nullopt, &length);  // from the clock
    EXPECT_EQ(length, 2);
    Seed(3, 4);
    EXPECT_EQ(Draw(), a);
}

TEST(RandomUniform, StrictlyInsideTheUnitInterval)
{
    Seed(99, 100);
    double sum = 0.0;
    // The extremes start at the opposite ends, so the first draw replaces both.
    float lo = 1.0f, hi = 0.0f;
    for (int i = 0; i < 1000000; ++i) {
        const float u = Draw();
        lo = std::min(lo, u);
        hi = std::max(hi, u);
        sum += u;
    }
    EXPECT_GT(lo, 0.0f);
    EXPECT_LT(hi, 1.0f);
    // A uniform has variance 1 / 12, so the mean of a million has a standard deviation of about
    // 0.00029. Five of those allow about 0.0014.
    EXPECT_NEAR(sum / 1e6, 0.5, 5.0 * std::sqrt(1.0 / 12.0 / 1e6));
}

TEST(RandomUniform, ReadRandomSeedPromptsListsAndPuts)
{
    {
        bremtok_test::Console_Capture cap("123 456\n");
        r::Read_Random_Seed();
        // The seeds are echoed right-justified in ten columns each, after one blank.
        EXPECT_EQ(cap.text(), " Enter  2 integers for random no. seeds: \n Random no. seeds:        123       456\n");
    }
    // The echo alone doesn't prove that the seeds took effect; the next draw has to match a
    // generator seeded directly with them.
    const float a = Draw();
    Seed(123, 456);
    EXPECT_EQ(Draw(), a);
    {
        // End of input counts as an answer: the default seed, and no wait.
        bremtok_test::Console_Capture cap;
        r::Read_Random_Seed();
        EXPECT_EQ(cap.text(), " Enter  2 integers for random no. seeds: \n Random no. seeds:   20260305      1999\n");
    }
    // The default seed must have been put as well as printed, so its first draw is compared too.
    const float b = Draw();
    r::Uniform_Random_Seed(r::Default_Random_Seed);
    EXPECT_EQ(Draw(), b);
}

TEST(RandomContinuous, DistributionsMatchScipy)
{
    struct Case {
        const char* key;
        std::function<float()> deviate;
    };
    // The keys are looked up in the quantile fixture, so a new case needs a line there. Plain
    // lambdas serve the routines without a first flag; the others go through With_First, so that
    // each case starts with its own set-up.
    const std::vector<Case> cases = {
        {"normal", [] { float z; r::Random_Normal(z); return z; }},
        {"normal_method2", [] { float z = 0; r::Random_Normal_Method(2, z); return z; }},
        {"normal_method3", [] { float z = 0; r::Random_Normal_Method(3, z); return z; }},
        {"exponential", [] { float x; r::Random_Exponential(x); return x; }},
        {"weibull_2", [] { float x; r::Random_Weibull(2.0f, x); return x; }},
        {"weibull_0.7", [] { float x; r::Random_Weibull(0.7f, x); return x; }},
        {"gamma_3.5", With_First([](bool f, float& x) { r::Random_Gamma(3.5f, f, x); })},
        {"gamma_0.4", With_First([](bool f, float& x) { r::Random_Gamma(0.4f, f, x); })},
        {"gamma_1", With_First([](bool f, float& x) { r::Random_Gamma(1.0f, f, x); })},
        {"gamma_large_1.2", With_First([](bool f, float& x) { r::Random_Gamma_Large(1.2f, f, x); })},
        {"gamma_small_0.2", With_First([](bool f, float& x) { r::Random_Gamma_Small(0.2f, f, x); })},
        {"chi_square_1", With_First([](bool f, float& x) { r::Random_Chi_Square(1, f, x); })},
        {"chi_square_2", With_First([](bool f, float& x) { r::Random_Chi_Square(2, f, x); })},
        {"chi_square_7", With_First([](bool f, float& x) { r::Random_Chi_Square(7, f, x); })},
        {"beta_2.5_1.5", With_First([](bool f, float& x) { r::Random_Beta(2.5f, 1.5f, f, x); })},
        {"beta_1.5_2.5", With_First([](bool f, float& x) { r::Random_Beta(1.5f, 2.5f, f, x); })},
        {"beta_0.5_0.7", With_First([](bool f, float& x) { r::Random_Beta(0.5f, 0.7f, f, x); })},
        {"beta_3_0.8", With_First([](bool f, float& x) { r::Random_Beta(3.0f, 0.8f, f, x); })},
        {"student_1", [] { float x; r::Random_Student_T(1, x); return x; }},
        {"student_2", [] { float x; r::Random_Student_T(2, x); return x; }},
        {"student_3", [] { float x; r::Random_Student_T(3, x); return x; }},
        {"student_10", [] { float x; r::Random_Student_T(10, x); return x; }},
        {"cauchy", [] { float x; r::Random_Cauchy(x); return x; }},
        {"gig_0.7_1.3", With_First([](bool f, float& x) { r::Random_Inverse_Gaussian(0.7f, 1.3f, f, x); })},
        {"gig_0_0.4", With_First([](bool f, float& x) { r::Random_Inverse_Gaussian(0.0f, 0.4f, f, x); })},
        {"gig_3_5", With_First([](bool f, float& x) { r::Random_Inverse_Gaussian(3.0f, 5.0f, f, x); })},
        {"von_mises_0.3", With_First([](bool f, float& x) { r::random_von_Mises(0.3f, f, x); })},
        {"von_mises_0.5", With_First([](bool f, float& x) { r::random_von_Mises(0.5f, f, x); })},
        {"von_mises_2", With_First([](bool f, float& x) { r::random_von_Mises(2.0f, f, x); })},
        {"von_mises_9.5", With_First([](bool f, float& x) { r::random_von_Mises(9.5f, f, x); })},
    };
    int i = 0;
    for (const Case& c : cases) {
        // The second seed is the position in the table, counted from 1, so each case has a
        // repeatable stream of its own. Inserting a case in the middle changes the samples of
        // those after it.
        Seed(2026, ++i);
        Check_Continuous(c.key, c.deviate);
    }
}

// Values below the smallest normal single come out as 0: as often as the gamma distribution
// puts its mass there.
TEST(RandomContinuous, SmallShapeGammaDeliversZeroBelowTheNormalRange)
{
    Seed(17, 18);
    const int n = Quantiles().draws;
    int zeros = 0;
    for (int i = 0; i < n; ++i) {
        float x;
        // Only the first pass sets up; the remaining draws use the kept constants.
        r::Random_Gamma(0.05f, i == 0, x);
        ASSERT_GE(x, 0.0f);
        // Nothing may fall between 0 and the smallest normal single, 1.1754944e-38: a subnormal
        // result fails here.
        ASSERT_TRUE(x == 0.0f || x >= 1.1754944e-38f);
        zeros += x == 0.0f;
    }
    const double p = Quantiles().gamma_below_tiny;
    // The share of zeros is a binomial proportion, and five of its standard deviations are
    // allowed. With p = 0.2 and 10000 draws, for example, that would be 5 * 0.004 = 0.02.
    EXPECT_NEAR(static_cast<double>(zeros) / n, p, 5.0 * std::sqrt(p * (1 - p) / n));
}

TEST(RandomContinuous, MultinormalMomentsAndMarginals)
{
    // Variance (upper triangle by columns): [[4, 1.2, -0.6], [1.2, 2, 0.3], [-0.6, 0.3, 1]].
    const std::vector<float> h = {1.0f, -2.0f, 0.5f};
    const std::vector<float> d = {4.0f, 1.2f, 2.0f, -0.6f, 0.3f, 1.0f};
    // The same matrix as d written out in full, for the comparison. A change to one has to be made
    // in the other.
    const double cov[3][3] = {{4, 1.2, -0.6}, {1.2, 2, 0.3}, {-0.6, 0.3, 1}};
    std::vector<float> f(6), x(3);
    const int n = Quantiles().draws;
    // Samples are stored by component, so that the moments and the marginal checks below read the
    // same draws.
    std::vector<std::vector<double>> xs(3, std::vector<double>(static_cast<std::size_t>(n)));
    Seed(77, 78);
    for (int s = 0; s < n; ++s) {
        int ier = -1;
        // The factor is built into f on the first pass and read back on the others, so f has to
        // outlive the loop.
        r::Random_Multinormal(3, h, d, f, s == 0, x, ier);
        ASSERT_EQ(ier, 0);
        for (int i = 0; i < 3; ++i) xs[i][static_cast<std::size_t>(s)] = x[static_cast<std::size_t>(i)];
    }
    for (int i = 0; i < 3; ++i) {
        const double mi = std::accumulate(xs[i].begin(), xs[i].end(), 0.0) / n;
        // The mean of n values with variance cov[i][i] has the standard deviation sqrt(cov[i][i] /
        // n); for the first component that is 2 / sqrt(n).
        EXPECT_NEAR(mi, h[i], 5.0 * std::sqrt(cov[i][i] / n)) << i;
        for (int j = 0; j < 3; ++j) {
            const double mj = std::accumulate(xs[j].begin(), xs[j].end(), 0.0) / n;
            double c = 0.0;
            for (int s = 0; s < n; ++s) c += (xs[i][s] - mi) * (xs[j][s] - mj);
            c /= n - 1;
            // For normal data the covariance estimate has a variance of about (cii * cjj + cij *
            // cij) / n. On the diagonal this becomes 2 * cii * cii / n, the usual one for a sample
            // variance.
            EXPECT_NEAR(c, cov[i][j], 5.0 * std::sqrt((cov[i][i] * cov[j][j] + cov[i][j] * cov[i][j]) / n)) << i << j;
        }
    }
    // Each marginal is normal: standardised, it passes the normal test.
    for (int i = 0; i < 3; ++i) {
        // Walks through the stored column, one value for each call. Check_Continuous asks for
        // exactly the fixture's number of draws, which is also the length of the column, so the
        // index stays in range.
        std::size_t s = 0;
        Check_Continuous("normal", [&] {
            // Standardised with the given mean and variance, not those of the sample, since the
            // reference quantiles belong to the standard normal.
            return static_cast<float>((xs[i][s++] - h[i]) / std::sqrt(cov[i][i]));
        });
    }
}

TEST(RandomContinuous, MultinormalSizesAndFailures)
{
    std::vector<float> f(1), x = {9.0f};
    int ier = -1;
    // With one component the factor is sqrt(2.25) = 1.5, so the result must be 3 + 1.5 * z, where
    // z is the normal deviate drawn from the same seed.
    const std::vector<float> h = {3.0f}, d = {2.25f};
    Seed(1, 1);
    r::Random_Multinormal(1, h, d, f, true, x, ier);
    const float got = x[0];
    Seed(1, 1);
    float z;
    r::Random_Normal(z);
    EXPECT_EQ(ier, 0);
    EXPECT_FLOAT_EQ(got, 3.0f + 1.5f * z);

    x = {9.0f};
    const std::vector<float> negative = {-1.0f};
    // A variance that can't be factorised is reported through ier alone: the shared error flag
    // stays clear and x keeps its 9.
    r::Random_Multinormal(1, h, negative, f, true, x, ier);
    EXPECT_EQ(ier, 1);
    EXPECT_FALSE(r::Random_Error);
    EXPECT_EQ(x[0], 9.0f);
    // a negative pivot later in the factorisation: [[1, 2], [2, 1]]
    std::vector<float> f2(3), x2 = {5.0f, 5.0f};
    // The first pivot is 1 and the factor beside it 2, which leaves 1 - 2 * 2 = -3 for the second
    // pivot. The fault turns up only after part of the factor is built, and x2 must still be
    // untouched.
    r::Random_Multinormal(2, std::vector<float>{0, 0}, std::vector<float>{1, 2, 1}, f2, true, x2, ier);
    EXPECT_EQ(ier, 1);
    EXPECT_EQ(x2[0], 5.0f);

    // A bad size goes the other way, through the shared error pair, and ier keeps the 7 it had on
    // entry.
    ier = 7;
    r::Random_Multinormal(0, h, d, f, true, x, ier);
    EXPECT_TRUE(r::Random_Error);
    EXPECT_EQ(r::Random_Error_Message.trimmed(), "Size Of Vector Is Non Positive");
    EXPECT_EQ(ier, 7);
    // n larger than the arrays: refused, nothing written
    r::Random_Multinormal(3, h, d, f, true, x, ier);
    EXPECT_TRUE(r::Random_Error);
    EXPECT_EQ(x[0], 9.0f);
}

TEST(RandomContinuous, FailureMessages)
{
    struct Case {
        std::function<void()> call;
        const char* message;
    };
    float x = 0.0f;
    // Limits are tested on the boundary itself: Random_Gamma_Large and Random_Gamma_Small both
    // refuse a shape of exactly 1, which Random_Gamma accepts. A chi-square of 0 degrees reports
    // the gamma routine's message.
    const Case cases[] = {
        {[&] { r::Random_Beta(0.0f, 1.0f, true, x); }, "Impermissible Shape Parameter Value(s)"},
        {[&] { r::Random_Beta(1.0f, -2.0f, true, x); }, "Impermissible Shape Parameter Value(s)"},
        {[&] { r::Random_Gamma(0.0f, true, x); }, "Shape Parameter Value Must Be Positive"},
        {[&] { r::Random_Chi_Square(0, true, x); }, "Shape Parameter Value Must Be Positive"},
        {[&] { r::Random_Gamma_Large(1.0f, true, x); }, "Impermissible Shape Parameter Value"},
        {[&] { r::Random_Gamma_Small(1.0f, true, x); }, "Shape Parameter Value Outside Permitted Range"},
        {[&] { r::Random_Gamma_Small(0.0f, true, x); }, "Shape Parameter Value Outside Permitted Range"},
        {[&] { r::Random_Gamma_Small(1.0e-39f, true, x); }, "Shape Parameter Value Too Small"},
        {[&] { r::Random_Gamma(1.0e-39f, true, x); }, "Shape Parameter Value Too Small"},
        {[&] { r::Random_Inverse_Gaussian(-1.0f, 1.0f, true, x); }, "Impermissible Distribution Parameter Values"},
        {[&] { r::Random_Inverse_Gaussian(1.0f, 0.0f, true, x); }, "Impermissible Distribution Parameter Values"},
        {[&] { r::Random_Inverse_Gaussian(1.0e20f, 1.0f, true, x); }, "The Ratio H:B Is Too Small"},
        {[&] { r::Random_Inverse_Gaussian(0.0f, 1.0e-38f, true, x); }, "The Value Of B Is Too Small"},
        {[&] { r::Random_Inverse_Gaussian(1.0e9f, 1.0e7f, true, x); }, "The Values Of H And B Are Too Large"},
        {[&] { r::Random_Inverse_Gaussian(1.0f, 1.0e20f, true, x); }, "The Values Of H And B Are Too Large"},
        {[&] { r::Random_Inverse_Gaussian(1.0e9f, 1.0e9f, true, x); },
         "No deviate accepted: the parameters are beyond single precision"},
        {[&] { r::Random_Student_T(0, x); }, "Impermissible Degrees Of Freedom"},
        {[&] { r::random_von_Mises(-0.1f, true, x); }, "Error in argument k for random_von_Mises"},
        {[&] { r::random_von_Mises(10.0f, true, x); }, "Error in argument k for random_von_Mises"},
    };
    for (const Case& c : cases) {
        // Cleared before each call so that the flag and the message can only stem from this case;
        // several neighbours share the same text.
        r::Clear_Random_Error();
        c.call();
        EXPECT_TRUE(r::Random_Error) << c.message;
        EXPECT_EQ(r::Random_Error_Message.trimmed(), c.message);
    }
    // Routines that clear on entry leave no trace of an earlier failure.
    r::Random_Gamma(2.0f, true, x);
    EXPECT_FALSE(r::Random_Error);
    // The others leave it visible.
    r::Random_Student_T(0, x);
    // The exponential succeeds and doesn't touch the pair, so the flag still tells of the Student
    // call. A caller who wants to judge one such routine has to clear first, as the next line
    // does.
    r::Random_Exponential(x);
    EXPECT_TRUE(r::Random_Error);
    r::Clear_Random_Error();
    EXPECT_FALSE(r::Random_Error);
    // A cleared message is 150 blanks and not an empty string, which is why the texts above are
    // compared through trimmed().
    EXPECT_EQ(r::Random_Error_Message.str(), std::string(150, ' '));
}

TEST(RandomContinuous, FailedSetUpIsNotReused)
{
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::function<float(bool)> call;
    };
    // Each case pairs a refused set-up with a valid call of the same routine.
    const Case cases[] = {
        {"von Mises", [] { float x; r::random_von_Mises(10.0f, true, x); },
         [](bool f) { float x; r::random_von_Mises(2.0f, f, x); return x; }},
        {"gamma small", [] { float x; r::Random_Gamma_Small(1.0e-39f, true, x); },
         [](bool f) { float x; r::Random_Gamma_Small(0.4f, f, x); return x; }},
        {"inverse gaussian", [] { float x; r::Random_Inverse_Gaussian(1.0e20f, 1.0f, true, x); },
         [](bool f) { float x; r::Random_Inverse_Gaussian(0.7f, 1.3f, f, x); return x; }},
    };
    for (const Case& c : cases) {
        c.fail();
        ASSERT_TRUE(r::Random_Error) << c.name;
        Seed(8, 9);
        std::vector<float> after_failure;
        // With the flag false the routine would normally trust its kept constants. After a failure
        // it has to build them from the current parameters, so the list must equal one that starts
        // with a true flag from the same seed.
        for (int i = 0; i < 10; ++i) after_failure.push_back(c.call(false));
        // The valid calls must also have cleared the error that the refused one left behind.
        EXPECT_FALSE(r::Random_Error) << c.name;
        Seed(8, 9);
        std::vector<float> fresh{c.call(true)};
        for (int i = 1; i < 10; ++i) fresh.push_back(c.call(false));
        EXPECT_EQ(after_failure, fresh) << c.name;
    }
}

TEST(RandomContinuous, SharedGammaSetUp)
{
    // Collects ten deviates in a row; the caller seeds beforehand.
    auto sequence = [](std::function<float()> f) {
        std::vector<float> v;
        for (int i = 0; i < 10; ++i) v.push_back(f());
        return v;
    };
    float x;
    // The set-up is made before seeding, so the reference holds only draws made with the flag
    // false, just like the later runs compared with it.
    r::Random_Gamma(3.5f, true, x);
    Seed(4, 4);
    const auto reference = sequence([] { float y; r::Random_Gamma(3.5f, false, y); return y; });

    // Shape 1 is an exponential deviate and leaves the kept set-up of shape 3.5 alone.
    Seed(10, 10);
    // The flag is true here, yet the constants kept for shape 3.5 must survive. Both this and the
    // exponential start from the same seed and must agree exactly.
    r::Random_Gamma(1.0f, true, x);
    Seed(10, 10);
    float e;
    r::Random_Exponential(e);
    EXPECT_EQ(x, e);
    // Two degrees of freedom mean a gamma of shape 1, so this call has to leave the kept set-up
    // alone too.
    r::Random_Chi_Square(2, true, x);
    Seed(4, 4);
    EXPECT_EQ(sequence([] { float y; r::Random_Gamma(3.5f, false, y); return y; }), reference);

    // A chi-square of 7 degrees reuses the gamma set-up of shape 3.5.
    Seed(4, 4);
    const auto chi = sequence([] { float y; r::Random_Chi_Square(7, false, y); return y; });
    // A chi-square with 7 degrees is twice a gamma of shape 3.5. Doubling a float is exact, so no
    // tolerance is needed.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(chi[i], 2.0f * reference[i]);
}

TEST(RandomContinuous, StudentRebuildsWhenDegreesChange)
{
    float a, b, x;
    // The routine has no first flag and must notice a change of degrees itself. Starting at 5
    // makes the first call with 3 a change, and the call with 1 comes between the two that are
    // compared; equal results from equal seeds mean no constants of other degrees leaked in.
    r::Random_Student_T(5, x);
    Seed(3, 3);
    r::Random_Student_T(3, a);
    r::Random_Student_T(1, x);
    Seed(3, 3);
    r::Random_Student_T(3, b);
    EXPECT_EQ(a, b);
}

TEST(RandomContinuous, VonMisesBandIntegralAgainstQuadrature)
{
    for (const auto& w : bremtok_test::Fixture_Words("random_von_mises_band.txt", 4)) {
        // The words are the two limits, the parameter in double, and the reference value, which
        // also scales the tolerance.
        float v;
        r::Von_Mises_Band_Integral(std::stof(w[0]), std::stof(w[1]), v, std::stod(w[2]));
        // a and b enter in single precision
        EXPECT_NEAR(v, std::stod(w[3]), 2e-6 * std::stod(w[3])) << w[0] << " " << w[1] << " " << w[2];
    }
}

TEST(RandomDiscrete, DistributionsMatchScipy)
{
    struct Case {
        const char* key;
        std::function<int()> deviate;
    };
    // The Poisson means cover each method: below 30 the product of uniforms, then 45, 150 and 1000
    // for the three normal approximations. The binomials lie on both sides of n * p = 30, with 60
    // * 0.5 exactly on it, and some have p above 0.5.
    const std::vector<Case> cases = {
        {"poisson_4.2", [] { int k; r::Random_Poisson(4.2f, k); return k; }},
        {"poisson_29.999", [] { int k; r::Random_Poisson(29.999f, k); return k; }},
        {"poisson_0.05", [] { int k; r::Random_Poisson(0.05f, k); return k; }},
        {"poisson_45", [] { int k; r::Random_Poisson(45.0f, k); return k; }},
        {"poisson_150", [] { int k; r::Random_Poisson(150.0f, k); return k; }},
        {"poisson_1000", [] { int k; r::Random_Poisson(1000.0f, k); return k; }},
        {"poisson_product_12.5", [] { int k; r::Random_Poisson_Product(12.5f, k); return k; }},
        {"poisson_approx_200_m2_s0", [] { int k; r::Random_Poisson_Normal_Approx(200.0f, 2, 0, k); return k; }},
        {"poisson_approx_200_m3_s1", [] { int k; r::Random_Poisson_Normal_Approx(200.0f, 3, 1, k); return k; }},
        {"binomial_1000_0.3", With_First_I([](bool f, int& k) { r::Random_Binomial(1000, 0.3f, f, k); })},
        {"binomial_500_0.92", With_First_I([](bool f, int& k) { r::Random_Binomial(500, 0.92f, f, k); })},
        {"binomial_20_0.4", With_First_I([](bool f, int& k) { r::Random_Binomial(20, 0.4f, f, k); })},
        {"binomial_60_0.5", With_First_I([](bool f, int& k) { r::Random_Binomial(60, 0.5f, f, k); })},
        {"binomial_40_0.7", With_First_I([](bool f, int& k) { r::Random_Binomial(40, 0.7f, f, k); })},
        {"binomial_7_0.5", With_First_I([](bool f, int& k) { r::Random_Binomial(7, 0.5f, f, k); })},
        {"binomial_modal_50_0.3", With_First_I([](bool f, int& k) { r::Random_Binomial_Modal(50, 0.3f, f, k); })},
        {"binomial_modal_12_0.85", With_First_I([](bool f, int& k) { r::Random_Binomial_Modal(12, 0.85f, f, k); })},
        {"binomial_modal_300_0.02", With_First_I([](bool f, int& k) { r::Random_Binomial_Modal(300, 0.02f, f, k); })},
        {"negative_binomial_2.5_0.4", [] { int k; r::Random_Negative_Binomial(2.5f, 0.4f, k); return k; }},
        {"negative_binomial_3_0.8", [] { int k; r::Random_Negative_Binomial(3.0f, 0.8f, k); return k; }},
        {"negative_binomial_4.7_0.75", [] { int k; r::Random_Negative_Binomial(4.7f, 0.75f, k); return k; }},
        {"negative_binomial_1_0.1", [] { int k; r::Random_Negative_Binomial(1.0f, 0.1f, k); return k; }},
    };
    int i = 0;
    for (const Case& c : cases) {
        // As with the continuous cases, the position in the table is part of the seed.
        Seed(31, ++i);
        r::Clear_Random_Error();
        Check_Discrete(c.key, c.deviate);
    }
}

// The number of uniforms a call consumes: the draw after it is compared with the draws after the seed.
int Draws_Used(const std::function<void()>& call)
{
    // If the call takes two uniforms, next is the third draw after the seed, and the replay meets
    // it after two misses, at used = 2. This relies on the value not turning up earlier in the
    // sequence.
    Seed(41, 42);
    call();
    const float next = Draw();
    Seed(41, 42);
    for (int used = 0; used < 1000; ++used)
        if (Draw() == next) return used;
    // Reached when the call took 1000 uniforms or more.
    return -1;
}

TEST(RandomDiscrete, PoissonRegimesAndDrawCounts)
{
    int k = 99;
    // A negative mean takes no uniform and comes back as the mean cut towards zero, -2.7 giving
    // -2.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson(-2.7f, k); }), 0);
    EXPECT_EQ(k, -2);
    // For a mean of 0 the product has to fall below exp(0) = 1, which the first uniform does, so
    // one draw is used and the count is 0.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson(0.0f, k); }), 1);
    EXPECT_EQ(k, 0);
    // below 30: the product of k + 1 uniforms
    const int used = Draws_Used([&] { r::Random_Poisson(29.999f, k); });
    EXPECT_EQ(used, k + 1);

    // 30 and 87 use the square-root approximation with Box-Muller and the ratio of uniforms.
    struct Case {
        float mean;
        int method;
    };
    // The means lie at the edges of the regimes: 30 and 86.9 belong to method 2, 87 and 499 to
    // method 3.
    for (const Case c : {Case{30.0f, 2}, Case{86.9f, 2}, Case{87.0f, 3}, Case{499.0f, 3}}) {
        for (int s = 0; s < 20; ++s) {
            // Both calls start from the same seed and so turn the same normal deviate into a
            // count. Only the last rounding may differ.
            Seed(s, 7);
            r::Random_Poisson(c.mean, k);
            Seed(s, 7);
            int expected;
            r::Random_Poisson_Normal_Approx(c.mean, c.method, 1, expected);
            // sqrt(mean) + z/2 is formed in double there and in single here: a rounding apart
            EXPECT_NEAR(k, expected, 1) << c.mean << " " << s;
        }
    }
    // 500 and above: the plain normal approximation with Box-Muller (single-precision logarithm
    // and cosine, the rest in double, so at most a rounding apart from the single-precision form).
    for (int s = 0; s < 20; ++s) {
        Seed(s, 8);
        r::Random_Poisson(500.0f, k);
        Seed(s, 8);
        int expected;
        r::Random_Poisson_Normal_Approx(500.0f, 2, 0, expected);
        EXPECT_NEAR(k, expected, 1) << s;
    }
    // Box-Muller makes its normal deviate from two uniforms, and nothing else is drawn.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson(500.0f, k); }), 2);
}

TEST(RandomDiscrete, NormalApproximationSelectors)
{
    int k = 5;
    // A last selector other than 0 or 1 names no formula: nothing is drawn and the count is 0.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson_Normal_Approx(40.0f, 2, 2, k); }), 0);
    EXPECT_EQ(k, 0);
    // An unknown method supplies no normal deviate and uses no uniforms, so the result is the bare
    // centre of the formula: the mean less 0.33 for selector 1, and the mean itself for selector
    // 0, where 12.6 rounds to 13.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson_Normal_Approx(40.0f, 5, 1, k); }), 0);
    EXPECT_EQ(k, 40);  // nint(40 - 0.33)
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson_Normal_Approx(12.6f, 7, 0, k); }), 0);
    EXPECT_EQ(k, 13);
    // counts never go negative
    for (int s = 0; s < 2000; ++s) {
        Seed(s, 1);
        r::Random_Poisson_Normal_Approx(0.5f, 2, 0, k);
        ASSERT_GE(k, 0);
    }
}

TEST(RandomDiscrete, PoissonProductRefusesAMeanItCannotReach)
{
    int k = 3;
    r::Clear_Random_Error();
    // exp(-120) is about 8e-53, which is 0 in single precision. A product of uniforms has no
    // positive limit to fall below, so the mean is refused before anything is drawn.
    EXPECT_EQ(Draws_Used([&] { r::Random_Poisson_Product(120.0f, k); }), 0);
    EXPECT_TRUE(r::Random_Error);
    EXPECT_EQ(k, 0);
    r::Clear_Random_Error();
    r::Random_Poisson_Product(95.0f, k);  // exp(-95) is still above 0 in single precision
    EXPECT_FALSE(r::Random_Error);
}

TEST(RandomDiscrete, BinomialMethodsAndParameters)
{
    int k;
    // n pp = 30 exactly: inversion, one uniform per deviate
    EXPECT_EQ(Draws_Used([&] { r::Random_Binomial(60, 0.5f, true, k); }), 1);
    // p = 0.7 works with 0.3 and delivers n minus the count
    Seed(12, 12);
    r::Random_Binomial(40, 0.7f, true, k);
    Seed(12, 12);
    int k3;
    r::Random_Binomial(40, 0.3f, true, k3);
    // Equal seeds give both calls the same inner count, so the relation holds exactly and not just
    // in distribution.
    EXPECT_EQ(k, 40 - k3);
    // the ends of the probability range
    r::Random_Binomial(25, 0.0f, true, k);
    EXPECT_EQ(k, 0);
    // By the same rule p = 1 works with 0 and delivers 25 - 0.
    r::Random_Binomial(25, 1.0f, true, k);
    EXPECT_EQ(k, 25);
    r::Random_Binomial_Modal(25, 1.0f, true, k);
    EXPECT_EQ(k, 25);
    r::Random_Binomial_Modal(25, 0.0f, true, k);
    EXPECT_EQ(k, 0);
    // refused parameters
    r::Clear_Random_Error();
    // Folding p = 2 the way 0.7 is folded gives -1, and -100 times -1 is an ordinary-looking 100.
    // So n and p have to be checked themselves, not just their product.
    r::Random_Binomial(-100, 2.0f, true, k);
    EXPECT_TRUE(r::Random_Error);
    EXPECT_EQ(k, 0);
}

TEST(RandomDiscrete, NegativeBinomialReproductiveTerms)
{
    int k;
    // p = 0.8, sk = 3: three geometric terms, then st = 0, which still takes one uniform
    r::Clear_Random_Error();
    // Three geometric terms at one uniform each and one for the remainder make four.
    EXPECT_EQ(Draws_Used([&] { r::Random_Negative_Binomial(3.0f, 0.8f, k); }), 4);
    EXPECT_FALSE(r::Random_Error);

    struct Case {
        float sk, p;
        const char* message;
    };
    for (const Case c : {Case{0.0f, 0.5f, "impermissible distribution parameter values"},
                         Case{1.0f, 0.0f, "impermissible distribution parameter values"},
                         Case{1.0f, 1.0f, "impermissible distribution parameter values"},
                         Case{3.0e9f, 0.5f, "impermissible distribution parameter values"},
                         Case{200.0f, 0.6f, " P Is Too Large For This Value Of Sk"}}) {
        // The pair isn't cleared between cases, so it is the text that tells the last one apart:
        // it must replace the message of the four before it. For that case 0.4 to the power 200 is
        // about 2.6e-80, beyond single precision.
        r::Random_Negative_Binomial(c.sk, c.p, k);
        EXPECT_TRUE(r::Random_Error) << c.sk << " " << c.p;
        // The last message begins with a blank that belongs to the text; trimmed() takes off
        // trailing blanks only.
        EXPECT_EQ(std::string(r::Random_Error_Message.trimmed()), c.message);
    }
}

TEST(RandomDiscrete, PermutationsAreUniform)
{
    std::vector<int> order(1, 0);
    // A single element leaves nothing to choose, so no uniform is used, and the entry becomes 1
    // because permutations count from 1.
    EXPECT_EQ(Draws_Used([&] { r::Random_Permutation(order, 1); }), 0);
    EXPECT_EQ(order[0], 1);

    std::vector<int> big(50);
    Seed(13, 14);
    for (int t = 0; t < 100; ++t) {
        r::Random_Permutation(big, 50);
        // Sorted, the result must be exactly 1 to 50. A repeated or lost number shows at the first
        // place that is off.
        std::vector<int> sorted = big;
        std::sort(sorted.begin(), sorted.end());
        for (int i = 0; i < 50; ++i) ASSERT_EQ(sorted[i], i + 1);
    }

    std::map<std::vector<int>, int> counts;
    std::vector<int> p(4);
    const int n = Quantiles().draws;
    for (int t = 0; t < n; ++t) {
        r::Random_Permutation(p, 4);
        ++counts[p];
    }
    // Four elements have 4! = 24 orders. The sum below runs only over orders that occurred, so a
    // missing one would add nothing to it and has to be caught here.
    EXPECT_EQ(counts.size(), 24u);
    double chi2 = 0.0;
    for (const auto& [perm, c] : counts) chi2 += (c - n / 24.0) * (c - n / 24.0) / (n / 24.0);
    // The 24 counts add up to n, which leaves 23 degrees of freedom for the bound.
    EXPECT_LE(chi2, Quantiles().chi2_23);

    r::Clear_Random_Error();
    // Filled with -1 to show that a size beyond the array is refused before the first write.
    std::vector<int> small(3, -1);
    r::Random_Permutation(small, 5);
    EXPECT_TRUE(r::Random_Error);
    EXPECT_EQ(small, std::vector<int>(3, -1));
}

TEST(RandomDiscrete, LogGammaAndBinomialProbability)
{
    double v;
    r::Log_Gamma(0.5, v);
    // The gamma function at 0.5 is the square root of pi, whose logarithm is 0.57236.
    EXPECT_NEAR(v, 0.5723649429247001, 1e-14);
    // The gamma function has poles at 0 and the negative integers, and the routine answers 0
    // there.
    for (double x : {0.0, -3.0}) {
        r::Log_Gamma(x, v);
        EXPECT_EQ(v, 0.0) << x;
    }
    // Between -1 and 0 the gamma function is negative, so its logarithm is no real number.
    r::Log_Gamma(-0.5, v);
    EXPECT_TRUE(std::isnan(v));
    for (const auto& w : bremtok_test::Fixture_Words("random_log_gamma.txt", 11)) {
        const double x = std::stod(w[0]), ref = std::stod(w[1]);
        r::Log_Gamma(x, v);
        // The tolerance is relative for large values and absolute below 1, because log gamma
        // passes through 0 at 1 and 2, where a relative one would allow nothing.
        EXPECT_NEAR(v, ref, 1e-13 * std::max(1.0, std::fabs(ref))) << x;
    }
    for (const auto& w : bremtok_test::Fixture_Words("random_binomial_probability.txt", 6)) {
        float p;
        // The words are the number of trials, the probability, the count and the reference.
        r::Binomial_Probability(std::stoi(w[0]), std::stof(w[1]), std::stoi(w[2]), p);
        const double ref = std::stod(w[3]);
        EXPECT_NEAR(p, ref, 2e-5 * ref) << w[0] << " " << w[1] << " " << w[2];
    }
    float p;
    // At p = 0 the whole probability sits on count 0, and at p = 1 on count 20. A formula working
    // through logarithms would meet log(0) here, so these ends are checked for an exact 1.
    r::Binomial_Probability(20, 0.0f, 0, p);
    EXPECT_EQ(p, 1.0f);
    r::Binomial_Probability(20, 1.0f, 20, p);
    EXPECT_EQ(p, 1.0f);
}
