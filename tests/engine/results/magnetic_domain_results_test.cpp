// The magnetic domain populations in the cycle results: shifts by the one rule, the last
// population completing the sum to 1 with and without chirality, and the listing lines.
#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

// Checks how the listing of magnetic domains updates the populations it prints. Each test fills
// the domain record of phase 1 through Domain_Job, runs the listing once through List, then looks
// at the stored populations and the captured text. Both helpers work on the same shared job, so
// Domain_Job has to come before List, and the reference it returns shows what the listing changed.
struct Outputs {
    std::string out, sum;
};

// R_pr 0.5; parameter 1 with VX 0.2 (a shift of 0.1 times the multiplier) and sigma 0.02.
Magnetic_Domain_Type& Domain_Job(Integer count, bool chiral)
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 1);
    j.Flags.R_pr = 0.5f;
    j.Refined.VX(1) = 0.2f;
    // RJAC holds a variance here, so the listed sigma is its square root: sqrt(0.0004) = 0.02.
    j.Refined.RJAC(1, 1) = 0.0004f;
    j.Phases.Mag_Domain_Index(1) = 1;
    Magnetic_Domain_Type& d = j.Phases.Mag_Domains(1);
    d.nd = count;
    d.Chir = chiral;
    return d;
}

Outputs List(bool last)
{
    bremtok_test::Unit_Capture out(7), sum(8);
    Cycle_Results_State s;
    Start_Cycle_Results(s, true, last);
    List_Magnetic_Domains(1, s);
    return {out.text(), sum.text()};
}

}  // namespace

TEST(MagneticDomainResults, OneDomainIsWhole)
{
    Magnetic_Domain_Type& d = Domain_Job(1, false);
    // The shift alone would give 0.7 + 0.1 = 0.8, but a single domain is also the last one and
    // takes the whole sum.
    d.Pop[0][0] = 0.7f;
    d.Domain_Number[0][0] = 1.0f;
    d.Mpop[0][0] = 1.0f;
    List(false);
    EXPECT_FLOAT_EQ(d.Pop[0][0], 1.0f);
}

TEST(MagneticDomainResults, TwoDomainsTheLastTakesTheRest)
{
    Magnetic_Domain_Type& d = Domain_Job(2, false);
    d.Pop[0][0] = 0.6f;
    d.Domain_Number[0][0] = 1.0f;
    d.Mpop[0][0] = 1.0f;
    // This start value does not survive: domain 2 becomes 1 - 0.7 = 0.3 and is listed with zero
    // shift and sigma.
    d.Pop[1][0] = 0.4f;
    const Outputs o = List(true);
    EXPECT_FLOAT_EQ(d.Pop[0][0], 0.7f);
    EXPECT_NEAR(d.Pop[1][0], 0.3f, 1e-6f);
    EXPECT_FLOAT_EQ(Job().Refined.VALX(1), 0.7f);
    EXPECT_EQ(o.out, "\n\n ==>  MAGNETIC DOMAIN POPULATIONS (value, shift, sigma): \n\n"
                     "      Domain # 1 Pop:     0.70000     0.10000     0.02000\n"
                     "      Domain # 2 Pop:     0.30000     0.00000     0.00000\n \n");
    EXPECT_EQ(o.sum, "\n\n ==>  MAGNETIC DOMAIN POPULATIONS (value, sigma): \n\n"
                     "      Domain # 1 Pop:     0.70000     0.02000\n"
                     "      Domain # 2 Pop:     0.30000     0.00000\n \n");
}

// Populations (1,1) 0.3, (1,2) 0.2 and (2,1) 0.1: the opposite chirality of domain 2 gets 0.4.
TEST(MagneticDomainResults, ChiralDomainsCompleteWithTheLastOppositeOne)
{
    Magnetic_Domain_Type& d = Domain_Job(2, true);
    d.Pop[0][0] = 0.3f;
    d.Pop[1][0] = 0.2f;
    d.Pop[0][1] = 0.1f;
    // The first index is the domain and the second the chirality. This slot is overwritten by 1 -
    // 0.3 - 0.2 - 0.1 = 0.4, whatever it held.
    d.Pop[1][1] = 0.9f;
    const Outputs o = List(false);
    EXPECT_NEAR(d.Pop[1][1], 0.4f, 1e-6f);
    EXPECT_NEAR(d.Pop[0][0] + d.Pop[1][0] + d.Pop[0][1] + d.Pop[1][1], 1.0f, 1e-6f);
    EXPECT_NE(o.out.find("      Domain # 2 Pop:     0.20000     0.00000     0.00000\n"
                         " Chir-Domain # 2 Pop:     0.40000     0.00000     0.00000\n \n"),
              std::string::npos)
        << o.out;
}

TEST(MagneticDomainResults, NegativeMultiplierMovesBackAndIsNotRecorded)
{
    Magnetic_Domain_Type& d = Domain_Job(3, false);
    d.Pop[0][0] = 0.5f;
    d.Domain_Number[0][0] = 1.0f;
    // The shift becomes 0.5 x 0.2 x -1 = -0.1, so domain 1 goes to 0.4 and domain 3 to 1 - 0.4 -
    // 0.25 = 0.35.
    d.Mpop[0][0] = -1.0f;
    d.Pop[1][0] = 0.25f;
    const Outputs o = List(false);
    EXPECT_FLOAT_EQ(d.Pop[0][0], 0.4f);
    EXPECT_NEAR(d.Pop[2][0], 0.35f, 1e-6f);
    EXPECT_EQ(Job().Refined.VALX(1), 0.0f);
    EXPECT_NE(o.out.find("      Domain # 1 Pop:     0.40000    -0.10000     0.02000\n"), std::string::npos) << o.out;
}

TEST(MagneticDomainResults, PhaseWithoutDomainRecord)
{
    Domain_Job(2, false);
    // Index 0 means that the phase has no domain record, and then not even the headings are
    // written.
    Job().Phases.Mag_Domain_Index(1) = 0;
    const Outputs o = List(true);
    EXPECT_EQ(o.out + o.sum, "");
}
