// The analysis of a refinement: expected Rp of flat patterns against the mean absolute deviation
// of a Poisson count, the neighbour sums of the effective reflection numbers, the classes and
// occurrences of refined parameters, the global lines of the summary block, and the verdict as a
// table of (X, weighted R-Bragg, warnings).
#include "refinement/engine/output/refinement_analysis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/job/irefs.h"

using namespace bremtok::engine;
using bremtok_test::Small_Job;

namespace {

constexpr int MR = 20;  // MaxREFLX

Job_Model& Flat_Pattern(float counts)
{
    Job_Model& m = Small_Job(4000, MR, 0);
    for (int i = 1; i <= 4000; ++i) {
        m.Points.Y(i, 1) = counts;
        m.Points.VAR(i, 1) = counts;
        m.Points.YC(i, 1) = counts;
    }
    m.Statistics.SumYobs_All(1) = 4000.0f * counts;
    m.Statistics.SumYnet_All(1) = 4000.0f * counts;
    Analysis_Seed() = {17, 29, 0, 0, 0, 0, 0, 0};
    return m;
}

struct Reflection {
    int phase, wavelength;
    float pos, H;
};

// Reflections of a 2theta pattern (10 to 40 degrees in steps of 0.1) in list order; kr gives the
// reflection range of the points that lie under them.
Job_Model& Reflections(const std::vector<Reflection>& list, const std::vector<std::pair<int, int>>& kr)
{
    Job_Model& m = Small_Job(301, MR, 0);
    m.Flags.Nph = 2;
    m.Phases.Contributes(2, 1) = 1;
    m.Patterns.Lambda1(1) = 1.5406f;
    int r = 0;
    for (const Reflection& f : list) {
        ++r;
        Integer code = 0;
        EXPECT_TRUE(Pack_Irefs({1, 1, 1, f.wavelength, f.phase}, code));
        m.Reflections.IREFS(r, 1) = code;
        m.Reflections.REFS(r, 1, 1) = f.H;
        m.Reflections.REFS(r, 2, 1) = f.pos;
        m.Reflections.REFS(r, 4, 1) = 2.0f;
        ++m.Reflections.Nref_Phase(f.phase, 1);
    }
    for (const auto& [first, last] : kr) {
        const float P = m.Reflections.REFS(first, 2, 1);
        const int i = static_cast<int>((P - 10.0f) / 0.1f + 1.5f);
        m.Points.KR(i, 1) = first + MR * last;
    }
    Analysis_Seed() = {5, 7, 0, 0, 0, 0, 0, 0};
    return m;
}

}  // namespace

// The mean absolute deviation of a Poisson count of mean 1000 (2.523 % of it) and of mean 100
// (exactly 2 e^-100 100^101 / 100! = 7.972): the expected Rp of a flat pattern.
TEST(RefinementAnalysis, ExpectedRpOfFlatPatterns)
{
    for (const auto& [counts, expected] : {std::pair{1000.0f, 2.523}, std::pair{100.0f, 7.972}}) {
        Flat_Pattern(counts);
        const Analysis_Statistics s = Refinement_Statistics(1);
        EXPECT_NEAR(s.ExpRp, expected, 0.03 * expected) << counts;
        EXPECT_FLOAT_EQ(s.ExpRp, s.ExpcRp);
        for (float S : s.S) EXPECT_FLOAT_EQ(S, 0.0f);
    }
}

TEST(RefinementAnalysis, ZeroVariancesAndEmptySumsGiveNumbersNotNaN)
{
    Job_Model& m = Flat_Pattern(50.0f);
    for (int i = 1; i <= 4000; ++i) m.Points.VAR(i, 1) = 0.0f;
    m.Statistics.SumYobs_All(1) = 0.0f;
    const Analysis_Statistics s = Refinement_Statistics(1);
    EXPECT_EQ(s.ExpRp, 0.0f);
    EXPECT_GT(s.dev, 0.0f);  // taken as counts (q = 1)
    EXPECT_EQ(s.H_avg, 0.0f);  // no reflection at all
    EXPECT_EQ(s.N_ind, 0);
}

// A single phase: an isolated reflection counts 1 at every level, two within H/4 of each other
// count 1/2 each.
TEST(RefinementAnalysis, SinglePhaseNeighbourSums)
{
    Job_Model& m = Reflections({{1, 1, 20.0f, 0.1f}, {1, 1, 30.0f, 0.1f}, {1, 1, 30.02f, 0.1f}}, {{1, 1}, {2, 3}});
    m.Flags.Nph = 1;
    m.Bragg_Statistics.Sum_Iobs(1, 1) = 123.0f;
    const Analysis_Statistics s = Refinement_Statistics(1);
    EXPECT_FLOAT_EQ(m.Bragg_Statistics.Sum_Iobs(1, 1), 1.0f);
    for (int c = 0; c < 3; ++c) {
        EXPECT_FLOAT_EQ(s.E[c], 2.0f) << c;
        EXPECT_FLOAT_EQ(s.E_p[0][c], 2.0f) << c;
    }
    EXPECT_EQ(s.N_ind, 3);
}

// Fractions 0.7 and 0.3: an isolated reflection of phase 2 counts 0.3; a cluster of two
// reflections of phase 1 and one of phase 2 within H/4 gives each s_1/4 = 1.7 and the phase-1
// ones t_1/4 = 1.4. A second-wavelength reflection inside the cluster and a reflection in an
// excluded region are left out.
TEST(RefinementAnalysis, TwoPhaseNeighbourSums)
{
    Job_Model& m = Reflections({{1, 1, 15.0f, 0.1f},
                                {2, 1, 20.0f, 0.1f},
                                {1, 1, 30.0f, 0.1f},
                                {1, 2, 30.005f, 0.1f},
                                {1, 1, 30.01f, 0.08f},
                                {2, 1, 30.02f, 0.1f}},
                               {{2, 2}, {3, 6}});
    m.Bragg_Statistics.Sum_Iobs(1, 1) = 70.0f;
    m.Bragg_Statistics.Sum_Iobs(1, 2) = 30.0f;
    m.Bragg_Statistics.R_Bragg(1, 1) = 4.0f;
    m.Bragg_Statistics.R_Bragg(1, 2) = 14.0f;
    m.Patterns.Nex(1) = 1;
    m.Patterns.Excl_Low(1, 1) = 14.9f;
    m.Patterns.Excl_High(1, 1) = 15.1f;
    const Analysis_Statistics s = Refinement_Statistics(1);
    EXPECT_FLOAT_EQ(s.x[0], 0.7f);
    EXPECT_FLOAT_EQ(s.x[1], 0.3f);
    EXPECT_NEAR(s.B_w, 0.7 * 4 + 0.3 * 14, 1e-5);
    EXPECT_NEAR(s.E[2], 0.3 + 0.7 / 1.7 * 2 + 0.3 / 1.7, 1e-5);
    EXPECT_NEAR(s.E_p[0][2], 0.5 + 0.5, 1e-5);
    EXPECT_NEAR(s.E_p[1][2], 0.3 + 0.3, 1e-5);
    EXPECT_EQ(s.N_ind, 4);
    EXPECT_EQ(s.N_ref[0], 2);
    EXPECT_EQ(s.N_ref[1], 2);
    EXPECT_EQ(s.first, 2);
    EXPECT_EQ(s.last, 6);
    EXPECT_FLOAT_EQ(s.H_min[0], 0.08f);
    EXPECT_FLOAT_EQ(s.P_min[0], 30.01f);
    EXPECT_NEAR(s.H_avg, 0.095, 1e-6);
    EXPECT_NEAR(s.H_step, 0.95, 1e-5);

    // The first reflection at 20 degrees with lambda 1.5406: s, D, sin(theta)/lambda and Q.
    bremtok_test::Unit_Capture sum(8), rpa(2);
    m.Flags.Rpa = 1;
    Write_Refinement_Analysis(1, s);
    const std::string t = sum.text();
    const std::string scor = "    0.00    0.00    0.00\n";
    EXPECT_EQ(rpa.text(), "EXRP    0.000   0.000\nREFL     4    1.30    1.30    1.30\nREFP     0    0    0\n"
                          "SOLV     1.30    1.30    1.30\nSCOR     0.0000\nSCOR1  " + scor + "SCOR2  " + scor);
    for (const char* line : {"\n       -    ANALYSIS OF THE REFINEMENT FOR PATTERN #  1   -\n",
                             "\n    2theta(degrees)/T.O.F(microsecs)/Energy(KeV) =>         20.000        30.020\n",
                             "\n    s (angstroms-1) =>     0.2254", "\n    D (angstroms  ) =>     4.4360",
                             "\n    sin(theta/lamb) =>     0.1127", "\n    Q (angstroms-1) =>     1.4164",
                             "\n => Total number of \"independent\" reflections:      4\n",
                             "\n                      at level p=0.25  :   1.3\n",
                             "\n  -> The number of correlated parameters is :   0\n"})
        EXPECT_NE(t.find(line), std::string::npos) << line << "\n" << t;
}

// Classes by the first slot met; occurrences over every slot; distinct kinds.
TEST(RefinementAnalysis, ParameterClassesAndOccurrences)
{
    Job_Model& m = Small_Job(10, MR, 5);
    m.Globals.Pattern_Par_Number(1, 1) = 1;
    m.Globals.Pattern_Par_Number(2, 1) = 1;  // twice global: occ 2, dist 0
    m.Globals.Pattern_Par_Number(3, 1) = 2;
    m.Phases.Nat(1) = 1;
    m.Atoms.Atom_Par_Number(1, 2) = 2;  // global and atom: class 1, dist 1
    m.Phase_Params.Phase_Par_Number(1, 12, 1) = 3;  // preferred orientation: intensity
    m.Phase_Params.Phase_Par_Number(1, 5, 1) = 4;   // profile
    m.Phases.Nvk(1) = 1;
    m.Phases.Kvec_Number(1, 1, 1) = 5;  // propagation vector: profile
    const Analysis_Statistics s = Refinement_Statistics(1);
    EXPECT_EQ(s.cls, (std::vector<Integer>{1, 1, 4, 2, 3}));
    EXPECT_EQ(s.occ, (std::vector<Integer>{2, 2, 1, 1, 1}));
    EXPECT_EQ(s.dist, (std::vector<Integer>{0, 1, 0, 0, 0}));
    EXPECT_EQ(s.N_glob, 2);
    EXPECT_EQ(s.N_prof, 2);
    EXPECT_EQ(s.N_int, 1);
    EXPECT_EQ(s.N_int_p[0], 1);
    EXPECT_EQ(s.N_prof_p[0], 2);
    EXPECT_TRUE(s.PO);
}

namespace {

struct Verdict_Case {
    float X, B_w, eclectic;
    bool po;
    int W;
    std::string expected;
};

const std::string Too_Low = " => WARNING!:\n  Reduced Chi-square  TOO LOW, probably the standard deviations\n"
                            "  of the data are not correct and/or you are using an excessive\n  number of parameters\n";
const std::string Too_High = " => WARNING!:\n  Reduced Chi-square  TOO HIGH, the model is probably good but\n"
                             "  the residuals are dominated by systematic errors in profile.\n";
const std::string Not_High = " => Your Chi-square is NOT HIGH but the model could be improved\n"
                             "    if the statistic is good enough!\n";

}  // namespace

TEST(RefinementAnalysis, VerdictTable)
{
    const std::vector<Verdict_Case> cases = {
        {2, 4, 10, false, 0, " => Your refinement seems to be very good!\n"},
        {0.8f, 4, 10, false, 0, Too_Low},
        {4, 4, 10, false, 0, " => Your refinement seems to be rather good!\n"},
        {3, 4, 10, false, 0, " => Your refinement could still be improved!\n"},
        {2, 6, 10, false, 0, " => Your refinement could still be improved!\n"},
        {5, 10, 10, false, 0, Not_High},
        {2, 9, 10, false, 0,
         " => Chi-square is LOW but the HIGH R-Bragg factor can be due to\n"
         "    a bad structural model and/or a rather poor statistic\n"},
        {2, 20, 10, false, 0, Not_High},
        {12, 6, 10, false, 0, Too_High + "  Try to improve the peak shape model!\n"},
        {12, 4, 10, false, 0, Too_High},
        {12, 9, 10, false, 0,
         " => WARNING!:\n  Reduced Chi-square and average R-Bragg are TOO HIGH\n  the model should be improved  \n"},
        {2, 4, 10, false, 4, " => Please, check carefully what are you doing!\n"},
        // The third text of the eclectic warning restarts its two-text layout, whose "/" then ends
        // one more (empty) line.
        {2, 4, 3, false, 0,
         " => WARNING!:\n  Eclectic-view-ratio is TOO LOW (<4), if there is no constraint\n"
         "  your intensity-affecting parameters could be rather inaccurate !\n\n"},
        {4, 4, 10, true, 0,
         " => WARNING!:\n  Are you really dealing with a preferred orientation problem?\n"
         " => Your refinement seems to be rather good!\n"},
        {0.8f, 4, 3, true, 0,
         Too_Low + " => WARNING!:\n  Are you really dealing with a preferred orientation problem?\n"
                   " => WARNING!:\n  Eclectic-view-ratio is TOO LOW (<4), if there is no constraint\n"
                   "  your intensity-affecting parameters could be rather inaccurate !\n\n"},
    };
    for (const Verdict_Case& c : cases) {
        bremtok_test::Unit_Capture sum(8);
        Write_Analysis_Verdict(c.X, c.B_w, c.eclectic, c.po, c.W);
        EXPECT_EQ(sum.text(), c.expected) << c.X << " " << c.B_w << " " << c.eclectic << " " << c.W;
    }
}
