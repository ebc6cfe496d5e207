// The further parameters of a phase in the cycle results: bounds of mode amplitudes, the TLS
// and mode listings, and the summary's mark of amplitudes small against their deviation.
#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

struct Outputs {
    std::string out, sum;
};

// Shared by the tests and indexed like the second index of Phase_Par, so entry 98 belongs to the
// first further parameter. Mode_Job clears both, so a test sets its entries after that call.
std::array<Real, MPAR + 1> Shift{}, Sigma{};

// Builds a job whose phase 1 has the nuclear amplitudes first and the magnetic ones after them.
// Names start with A and labels with T, so a listed line shows which of the two tables it was
// taken from.
Job_Model& Mode_Job(Integer jbt, Integer nuclear, Integer magnetic)
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 2);
    j.Phases.Jbt(1) = jbt;
    j.Phases.Furth(1) = nuclear + magnetic;
    j.Atoms.N_Amp(1) = nuclear;
    j.Atoms.N_Mag_Amp(1) = magnetic;
    for (Integer i = 1; i <= nuclear + magnetic; ++i) {
        j.Atoms.Amp_Name(i, 1) = "A" + std::to_string(i);
        j.Phase_Params.Furth_Label(i, 1) = "T" + std::to_string(i);
    }
    Shift.fill(0.0f);
    Sigma.fill(0.0f);
    return j;
}

// Lists the further parameters of phase 1 for the given pattern, with a new results state on each
// call. A bound may change Phase_Par in the job during this call.
Outputs List(Integer pattern = 1, bool last = true)
{
    bremtok_test::Unit_Capture out(7), sum(8);
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, last);
    List_Further_Parameters(pattern, 1, Shift, Sigma, s);
    return {out.text(), sum.text()};
}

}  // namespace

// Value and deviation of one amplitude, and whether the summary marks it.
struct Mark_Case {
    Real value, sigma;
    bool marked;
};

TEST(TlsModeResults, CandidatesToBeNullified)
{
    // 0.05 / 0.03 = 1.67 is marked and 0.05 / 0.02 = 2.5 is not; the sign of the value does not
    // matter. A small ratio alone is not enough: 0.08 / 0.5 = 0.16 and 0.00005 / 0.5 = 0.0001 stay
    // unmarked, so the size of the value counts as well.
    const Mark_Case cases[] = {{0.05f, 0.03f, true}, {0.05f, 0.02f, false}, {-0.05f, 0.03f, true},
                               {0.08f, 0.5f, false}, {0.00005f, 0.5f, false}, {0.05f, 0.00005f, false}};
    for (const Mark_Case& c : cases) {
        Job_Model& j = Mode_Job(6, 1, 0);
        j.Phase_Params.Phase_Par(1, 98, 1) = c.value;
        Sigma[98] = c.sigma;
        const Outputs o = List();
        EXPECT_EQ(o.sum.find("candidate") != std::string::npos, c.marked) << c.value << " " << c.sigma << o.sum;
        // The mark belongs to the summary and must not appear in the listing.
        EXPECT_EQ(o.out.find("candidate"), std::string::npos);
    }
}

TEST(TlsModeResults, LinesAndBounds)
{
    Job_Model& j = Mode_Job(6, 1, 1);
    j.Atoms.Max_Amplitude_Given(1) = true;
    j.Atoms.Max_Amplitude(1) = 1.5f;
    j.Phase_Params.Phase_Par(1, 98, 1) = 1.7f;
    j.Phase_Params.Phase_Par(1, 99, 1) = -2.5f;  // magnetic: no bound given
    Shift[98] = 0.2f;
    Sigma[98] = 0.05f;
    const Outputs o = List();
    // The bound is written back to the job, not just applied to the printed number: 1.7 becomes
    // 1.5, and both files show 1.5 beside the unchanged deviation.
    EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, 98, 1), 1.5f);
    EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, 99, 1), -2.5f);
    EXPECT_EQ(o.out, "\n\n => Amplitudes of symmetry modes ==>\n        Name             Value         Shift         Sigma\n"
                     "    A1                  1.500000      0.200000      0.050000\n"
                     "\n => Amplitudes of magnetic symmetry modes ==>\n\n"
                     "    A2                 -2.500000      0.000000      0.000000\n");
    // The summary has no shift column and ends with a blank line and a line holding one space.
    EXPECT_EQ(o.sum, "\n => Amplitudes of symmetry modes  ==>\n          Name            Value         Sigma\n"
                     "     A1                  1.500000      0.050000\n"
                     "\n => Amplitudes of magnetic symmetry modes ==>\n\n"
                     "     A2                 -2.500000      0.000000\n\n \n");
}

TEST(TlsModeResults, TlsOtherKindsAndOtherPatterns)
{
    // Kind 4 has a TLS heading and takes its names from Furth_Label, hence T2 and not A2.
    Mode_Job(4, 2, 0);
    Outputs o = List();
    EXPECT_NE(o.out.find(" => TLS parameters ==>\n"), std::string::npos);
    EXPECT_NE(o.out.find("    T2            "), std::string::npos) << o.out;
    EXPECT_EQ(o.out.find("magnetic"), std::string::npos);

    // Kind 5 gets the bare lines without a heading.
    Mode_Job(5, 3, 0);
    o = List();
    EXPECT_EQ(o.out, "    T1                  0.000000      0.000000      0.000000\n"
                     "    T2                  0.000000      0.000000      0.000000\n"
                     "    T3                  0.000000      0.000000      0.000000\n");

    Job_Model& j = Mode_Job(6, 1, 0);
    j.Atoms.Max_Amplitude_Given(1) = true;
    j.Atoms.Max_Amplitude(1) = 1.0f;
    // Well above the bound of 1.0, so the value would change if pattern 2 were bounded; for that
    // pattern nothing is listed and 3.0 must stay.
    j.Phase_Params.Phase_Par(1, 98, 2) = 3.0f;
    o = List(2);
    EXPECT_EQ(o.out + o.sum, "");
    EXPECT_FLOAT_EQ(j.Phase_Params.Phase_Par(1, 98, 2), 3.0f);
}
