// The distance and angle restraints of a phase in the cycle results: restraint lines and
// statistics by their edit descriptors, restraints given in another form, zero divisors.
#include <gtest/gtest.h>

#include <string>

#include "common/capture.h"
#include "engine/cycle_job.h"
#include "refinement/engine/results/cycle_results.h"

using namespace bremtok::engine;

namespace {

// What one listing run wrote to units 7 (out) and 8 (sum), kept apart so that the same block can
// be checked in each.
struct Outputs {
    std::string out, sum;
};

// Lists the restraints of phase 1 from the engine's shared job model, so Restraint_Job must have
// run first. The captures are set up before Start_Cycle_Results, so that whatever it writes is
// caught too, and the texts are taken while both captures still exist.
Outputs List(bool listing, bool last)
{
    bremtok_test::Unit_Capture out(7), sum(8);
    Cycle_Results_State s;
    Start_Cycle_Results(s, listing, last);
    List_Phase_Restraints(1, s);
    return {out.text(), sum.text()};
}

// One distance 3.0 against 2.5 (sigma 0.25) and one angle 90 against 89.5 (sigma 0.5); the
// restraint step left chi2 x Sum{W r^2}/N = 1.25 x 4 for the distance.
Job_Model& Restraint_Job()
{
    Job_Model& j = bremtok_test::Small_Job(4, 4, 1);
    Phase_Setup& ph = j.Phases;
    ph.Dis(1) = 1;
    ph.Dis_Labels(1, 1, 1) = "Na1";
    ph.Dis_Labels(2, 1, 1) = "Cl1";
    ph.Dis_Value(1, 1) = 3.0f;
    ph.Dis_Calc(1, 1) = 2.5f;
    ph.Dis_Sigma(1, 1) = 0.25f;
    ph.Dis_Count(1) = 1;
    // Already multiplied by the global chi2: the weight 1/0.25**2 = 16 times 0.5**2 gives 4, and 4
    // x 1.25 = 5.
    ph.Dis_Chi2(1) = 5.0f;
    ph.Dis_Rms(1) = 0.5f;
    ph.Ang(1) = 1;
    ph.Ang_Labels(1, 1, 1) = "Cl1";
    ph.Ang_Labels(2, 1, 1) = "Na1";
    ph.Ang_Labels(3, 1, 1) = "Cl2";
    ph.Ang_Value(1, 1) = 90.0f;
    ph.Ang_Calc(1, 1) = 89.5f;
    ph.Ang_Sigma(1, 1) = 0.5f;
    ph.Ang_Count(1) = 1;
    // In the same way 0.5**2 / 0.5**2 = 1 for the angle, times 1.25.
    ph.Ang_Chi2(1) = 1.25f;
    ph.Ang_Rms(1) = 0.5f;
    j.Refined.Global_Chi2 = 1.25f;
    j.Flags.WSS_Total = 50.0f;
    return j;
}

// Worked from Restraint_Job: diff/sigma = (3.0 - 2.5) / 0.25 = 2, the plain sum is 5.0 / 1.25 =
// 4.00, and SM/S2 = 5.0 / 50.0 = 0.1. Spacing counts, since the whole text is compared.
const std::string Distance_Text =
    "\n => Distance  restraints:      Dobs     Dcalc  diff/sigma\n\n"
    "    (Na1    - Cl1   ):          3.00000   2.50000     2.00000\n"
    "\n => Restraints(dist):\n"
    "         Sum{W(Dobs-Dcal)**2}/  1 =    4.00         SM/S2 =     0.10000\n"
    "    SM= Chi2*Sum{W(Dobs-Dcal)**2} =    5.00    \n"
    "    S2=      Sum{w(yobs-ycal)**2} =    50.0    \n"
    "   Rms=Sqrt{Sum[Dobs-Dcal]**2/  1}=    0.5000\n";

// Here diff/sigma = 0.5 / 0.5 = 1, the sum is 1.25 / 1.25 = 1.00 and SM/S2 = 1.25 / 50.0 = 0.025.
const std::string Angle_Text =
    "\n => Angle restraints:       Ang_obs  Ang_calc  diff/sigma    \n\n"
    "    (Cl1    - Na1    - Cl2   ):     90.00     89.50     1.00000\n"
    "\n => Restraints(Angles):\n"
    "         Sum{W(Angobs-Angcal)**2}/  1 =    1.00         SM/S2 =     0.02500\n"
    "    SM= Chi2*Sum{W(Angobs-Angcal)**2} =    1.25    \n"
    "    S2=      Sum{w(yobs-ycal)**2}     =    50.0    \n"
    "   Rms=Sqrt{Sum[Angobs-Angcal]**2/  1}=    0.5000\n";

}  // namespace

TEST(RestraintResults, DistancesThenAnglesInBothFiles)
{
    Restraint_Job();
    const Outputs o = List(true, true);
    EXPECT_EQ(o.out, Distance_Text + Angle_Text);
    EXPECT_EQ(o.sum, Distance_Text + Angle_Text);
    // With both flags off neither unit may receive anything, not even a heading.
    const Outputs quiet = List(false, false);
    EXPECT_EQ(quiet.out + quiet.sum, "");
}

// Restraints given in another form (Dis below 0): the header and the statistics only.
TEST(RestraintResults, NegativeCountListsNoRestraintLines)
{
    Job_Model& j = Restraint_Job();
    j.Phases.Dis(1) = -1;
    // Zero, unlike -1, drops the whole angle block, heading included.
    j.Phases.Ang(1) = 0;
    const Outputs o = List(true, false);
    EXPECT_EQ(o.out.find("Na1"), std::string::npos);
    EXPECT_NE(o.out.find(" => Distance  restraints:"), std::string::npos);
    EXPECT_NE(o.out.find(" => Restraints(dist):"), std::string::npos);
    EXPECT_EQ(o.out.find("Angle"), std::string::npos);
}

TEST(RestraintResults, ZeroDivisorsListZero)
{
    Job_Model& j = Restraint_Job();
    j.Phases.Ang(1) = 0;
    // Divisor of diff/sigma, whose column must then read 0.00000.
    j.Phases.Dis_Sigma(1, 1) = 0.0f;
    j.Phases.Dis_Count(1) = 0;
    // Divides the stored 5.0 to give the plain sum, so that sum is listed as 0.00; the zero
    // WSS_Total below does the same to SM/S2.
    j.Refined.Global_Chi2 = 0.0f;
    j.Flags.WSS_Total = 0.0f;
    const Outputs o = List(true, false);
    EXPECT_NE(o.out.find("    (Na1    - Cl1   ):          3.00000   2.50000     0.00000\n"), std::string::npos) << o.out;
    EXPECT_NE(o.out.find("         Sum{W(Dobs-Dcal)**2}/  0 =    0.00         SM/S2 =     0.00000\n"), std::string::npos)
        << o.out;
    EXPECT_EQ(o.out.find("Inf"), std::string::npos);
    EXPECT_EQ(o.out.find("NaN"), std::string::npos);
}
