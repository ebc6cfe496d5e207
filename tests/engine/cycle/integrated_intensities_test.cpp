// The observation groups of integrated data in the normal equations: members joined to the next
// carrier, groups dropped below the threshold, the weighting schemes with their factors and
// guards, and the grouping rule of single crystals against twins and clusters.
#include "refinement/engine/cycle/integrated_intensities.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/cycle_job.h"
#include "refinement/engine/reflections/integrated_slots.h"

using namespace bremtok::engine;

namespace {

// One observation processed: its observed value, sigma and calculated value with a derivative
// vector of three entries.
struct Observation {
    Real iobs, sigma, ical;
    std::vector<Real> d;
};

// The normal equations a scheme gives for a sequence of observations, in double, from the
// group sums the text of the scheme defines.
struct Expected {
    std::vector<double> vx = std::vector<double>(3, 0.0);
    std::vector<double> rjac = std::vector<double>(9, 0.0);  // upper triangle, (i, k) at 3 i + k
    void Add(double w, double delta, const std::vector<double>& D)
    {
        for (int i = 0; i < 3; ++i) {
            vx[i] += w * D[i] * delta;
            for (int k = i; k < 3; ++k) rjac[3 * i + k] += w * D[i] * D[k];
        }
    }
};

struct Group_Case {
    std::string name;
    Integer ipow, iwg;
    Real rmub, rmuc, chi2;
    std::vector<Observation> obs;
    // Closed groups: weight and (Delta, D) as the scheme defines them.
    std::vector<std::pair<double, std::pair<double, std::vector<double>>>> groups;
};

Job_Model& Group_Job(const Group_Case& c)
{
    Job_Model& m = bremtok_test::Small_Job(10, 10, 3);
    m.Flags.Nph = 1;
    m.Flags.W_PAT(1) = 2.0f;
    m.Phases.RMua(1, 1) = 1.5f;
    m.Phases.RMub(1, 1) = c.rmub;
    m.Phases.RMuc(1, 1) = c.rmuc;
    m.Phases.Chi2_Xtal(1, 1) = c.chi2;
    m.Reflections.Mean_Variance_Xtal(1, 1) = 16.0f;
    m.Patterns.Iwg(1) = c.iwg;
    m.Patterns.WGHT(1) = Weighting_Scheme{};
    m.Patterns.WGHT(1).a = 0.1f;
    m.Patterns.WGHT(1).b = 0.5f;
    m.Patterns.WGHT(1).c = -1.0e-5f;
    m.Patterns.WGHT(1).d = 2.0f;
    m.Patterns.WGHT(1).e = 3.0f;
    m.Patterns.WGHT(1).f = 0.25f;
    m.Xtal.Phase_ipow(1, 1) = c.ipow;
    for (int i = 1; i <= 3; ++i) m.Refined.VX(i) = 0.0f;
    for (int i = 1; i <= 3; ++i)
        for (int k = 1; k <= 3; ++k) m.Refined.RJAC(i, k) = 0.0f;
    return m;
}

const std::vector<Group_Case>& Group_Cases()
{
    // Sums: members -1, -1 then the carrier 100 (sigma 5): S = 10 + 20 + 30, D = the sum.
    static const std::vector<Observation> spot = {
        {-1, 1, 10, {1, 0, 2}}, {-1, 1, 20, {0, 1, 1}}, {100, 5, 30, {1, 1, 0}}};
    static const std::vector<Group_Case> cases = {
        {"twin spot, sigma^2 weight", 1, 0, 3, 0, 0, spot, {{2.0 * 1.5 / 25, {40.0, {2, 2, 3}}}}},
        // A single crystal joins nothing: the two negative values are dropped on their own.
        {"single crystal, no groups", 0, 0, 3, 0, 0, spot, {{2.0 * 1.5 / 25, {70.0, {1, 1, 0}}}}},
        {"below RMub drops its members", 1, 0, 3, 0, 0, {{-1, 1, 10, {1, 0, 2}}, {2, 1, 1, {1, 1, 1}}, {50, 5, 5, {0, 0, 1}}},
         {{2.0 * 1.5 / 25, {45.0, {0, 0, 1}}}}},
        {"mean variance", 1, 1, 3, 0, 0, spot, {{2.0 * 1.5 / 16, {40.0, {2, 2, 3}}}}},
        // P = (2 S + Iobs)/3 = 73.33..; v = 25 + 0.01 P^2.
        {"modified, 0.01 P^2", 1, 2, 3, 0, 0, spot, {{2.0 * 1.5 / (25 + 0.01 * (220.0 / 3) * (220.0 / 3)), {40.0, {2, 2, 3}}}}},
        // c = -1e-5 lies within 1e-4: q = 1. P = 0.25 100 + 0.75 60 = 70, s = 0.2.
        {"coefficients", 1, 3, 3, 0, 0, spot, {{2.0 * 1.5 / (25 + 2 + 3 * 0.2 + 49 + 0.5 * 70), {40.0, {2, 2, 3}}}}},
        {"previous chi2 4 scales the variance", 1, 0, 3, 1, 4, spot, {{2.0 * 1.5 / 100, {40.0, {2, 2, 3}}}}},
        {"previous chi2 0.05 is left out", 1, 0, 3, 1, 0.05f, spot, {{2.0 * 1.5 / 25, {40.0, {2, 2, 3}}}}},
        {"previous chi2 0 is left out", 1, 0, 3, 1, 0, spot, {{2.0 * 1.5 / 25, {40.0, {2, 2, 3}}}}},
        {"zero variance floored", 0, 0, 0, 0, 0, {{10, 0, 4, {1, 0, 0}}}, {{2.0 * 1.5 / 1e-10, {6.0, {1, 0, 0}}}}},
        {"open group at the end adds nothing", 1, 0, 3, 0, 0, {{50, 5, 5, {0, 0, 1}}, {-1, 1, 10, {1, 0, 2}}},
         {{2.0 * 1.5 / 25, {45.0, {0, 0, 1}}}}},
    };
    return cases;
}

}  // namespace

TEST(IntegratedGroups, NormalEquationsOfEachScheme)
{
    for (const Group_Case& c : Group_Cases()) {
        Job_Model& m = Group_Job(c);
        Observation_Group g(3);
        Integer h = 10;
        for (const Observation& o : c.obs) {
            m.Reflections.FOBS(h, 1) = o.iobs;
            m.Reflections.SIGM(h, 1) = o.sigma;
            m.Reflections.REFS(h, 4, 1) = 0.2f;
            Accumulate_Observation_Group(1, 1, h, o.ical, o.d, g);
            --h;
        }
        Expected e;
        for (const auto& [w, dd] : c.groups) e.Add(w, dd.first, dd.second);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(m.Refined.VX(i + 1), e.vx[i], 1e-5 * std::fabs(e.vx[i]) + 1e-7) << c.name << " VX " << i + 1;
            for (int k = i; k < 3; ++k)
                EXPECT_NEAR(m.Refined.RJAC(i + 1, k + 1), e.rjac[3 * i + k], 1e-5 * std::fabs(e.rjac[3 * i + k]) + 1e-7)
                    << c.name << " RJAC " << i + 1 << "," << k + 1;
        }
        EXPECT_EQ(m.Refined.RJAC(2, 1), 0.0f) << c.name << ": the lower triangle is the solver's";
    }
}

// The agreement factors weight Iwg 2 with 0.04 P^2, the normal equations with 0.01 P^2.
TEST(IntegratedGroups, ModifiedWeightsDifferBetweenEquationsAndFactors)
{
    Job_Model& m = bremtok_test::Small_Job(10, 10, 3);
    m.Patterns.Iwg(1) = 2;
    const Integrated_Weight eq = Integrated_Variance(1, 1, 100, 5, 40, 0.2f, 0.01f);
    const Integrated_Weight rf = Integrated_Variance(1, 1, 100, 5, 40, 0.2f, 0.04f);
    EXPECT_FLOAT_EQ(eq.v, 25 + 0.01f * 60 * 60);
    EXPECT_FLOAT_EQ(rf.v, 25 + 0.04f * 60 * 60);
    EXPECT_EQ(eq.q, 1.0f);
    m.Patterns.Iwg(1) = 3;
    m.Patterns.WGHT(1) = Weighting_Scheme{};
    m.Patterns.WGHT(1).c = 2.0f;
    EXPECT_FLOAT_EQ(Integrated_Variance(1, 1, 100, 5, 40, 0.5f, 0.01f).q, std::exp(2.0f * 0.25f));
    m.Patterns.WGHT(1).c = -2.0f;
    EXPECT_FLOAT_EQ(Integrated_Variance(1, 1, 100, 5, 40, 0.5f, 0.01f).q, 1.0f - std::exp(-2.0f * 0.25f));
}

// Where the slots of a pattern stand: phase blocks from the top, lambda/2 partners below all of
// them, each phase in a range of its own; scale sets and the last domain's fraction.
TEST(IntegratedSlots, BlocksPartnersScalesAndDomains)
{
    Job_Model& m = bremtok_test::Small_Job(40, 30, 3);
    m.Flags.Nph = 2;
    m.Reflections.Nref_Xtal(1, 1) = 5;
    m.Reflections.Nref_Xtal(2, 1) = 4;
    EXPECT_EQ(Integrated_Phase_Block(1, 1).last, 30);
    EXPECT_EQ(Integrated_Phase_Block(1, 1).first, 26);
    EXPECT_EQ(Integrated_Phase_Block(1, 2).last, 25);
    EXPECT_EQ(Integrated_Phase_Block(1, 2).first, 22);
    // The n-th partner at MaxREFLX - (all observations) - n, those of phase 2 below phase 1's.
    EXPECT_EQ(Half_Lambda_Slot(1, 1, 1), 20);
    EXPECT_EQ(Half_Lambda_Slot(1, 1, 5), 16);
    EXPECT_EQ(Half_Lambda_Slot(1, 2, 1), 15) << "below the partners of phase 1";
    EXPECT_EQ(Half_Lambda_Slot(1, 2, 15), 1);
    EXPECT_EQ(Half_Lambda_Slot(1, 2, 16), 0) << "no room";
    const std::vector<std::pair<Integer, Integer>> slots = {{0, 1}, {1, 1}, {2, 2}, {5, 5}, {6, 12}, {7, 20},
                                                            {21, 34}, {22, 36}, {24, 38}, {-3, 3}};
    for (const auto& [c, s] : slots) EXPECT_EQ(Scale_Slot(c), s) << c;
    m.Phases.N_Domains(1) = 3;
    m.Phase_Params.Phase_Par(1, 2, 1) = 0.2f;
    m.Phase_Params.Phase_Par(1, 3, 1) = 0.5f;
    EXPECT_FLOAT_EQ(Domain_Fraction(1, 1, 1), 0.2f);
    EXPECT_FLOAT_EQ(Domain_Fraction(1, 1, 2), 0.5f);
    EXPECT_FLOAT_EQ(Domain_Fraction(1, 1, 3), 0.3f);
    EXPECT_EQ(Domain_Fraction(1, 1, 4), 0.0f);
    EXPECT_EQ(Classify_Group_Step(-1, 1, 3, true), Group_Step::Member);
    EXPECT_EQ(Classify_Group_Step(-1, 1, 3, false), Group_Step::Dropped);
    EXPECT_EQ(Classify_Group_Step(3, 1, 3, false), Group_Step::Observed);
    EXPECT_EQ(Classify_Group_Step(2.9f, 1, 3, true), Group_Step::Dropped);
}
