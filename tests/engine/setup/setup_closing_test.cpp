// The closing stage of the set-up: the early end, holes in the normal matrix, zero variances,
// the point capacity, Irf of profile matching, the scale estimate and the release of the tables.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/setup_job.h"
#include "halvane/base/units.h"
#include "halvane/crystal/anomalous_dispersion.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/magnetic_form_factors.h"
#include "halvane/crystal/xray_form_factors.h"
#include "refinement/engine/setup/setup_closing.h"
#include "refinement/engine/setup/setup_run.h"

namespace {

using namespace bremtok::engine;
namespace scattering = halvane::scattering;
using bremtok_test::Run_Capture;
using bremtok_test::Setup_Error_Lines;
using bremtok_test::Setup_Job;
using bremtok_test::Split_Lines;
using Lines = std::vector<std::string>;

// Fills all four scattering tables, so that a test can tell whether Close_Setup released them.
void Fill_Tables()
{
    scattering::Set_Element_Table();
    scattering::Set_Dispersion_Table();
    scattering::Set_Xray_Form_Factor_Table();
    scattering::Set_Magnetic_Form_Factor_Tables();
}

// This is not the opposite of Tables_Free: when some tables are filled and others released, both
// return false. A test that expects either one therefore demands the same state of all four.
bool Tables_Filled()
{
    return scattering::Element_Table_Allocated() && scattering::Dispersion_Table_Allocated() &&
           scattering::Xray_Coeff_Table_Allocated() && scattering::Magnetic_Tables_Allocated();
}

bool Tables_Free()
{
    return !scattering::Element_Table_Allocated() && !scattering::Dispersion_Table_Allocated() &&
           !scattering::Xray_Coeff_Table_Allocated() && !scattering::Magnetic_Tables_Allocated();
}

TEST(SetupClosing, CalculationsEndTheSetUpAtOnce)
{
    // Only pattern 2 gets the job value, so one such pattern is enough to end the stage, whichever
    // the sign. What is set below would each leave a trace if the stage went on.
    for (int job : {2, -2, 3, -3, 4, -4}) {
        Job_Model& m = Setup_Job(2);
        m.Patterns.Job(2) = job;
        m.Flags.N_Refined_Params = 3;  // used nowhere: no hole is looked for
        m.Patterns.NPTS(1) = 1;        // zero variance: not repaired
        m.Patterns.Calc_Mode(1) = 11;
        m.Flags.Opt = true;
        Fill_Tables();
        Run_Capture c;
        Close_Setup();
        EXPECT_FALSE(Setup_Failed()) << job;
        EXPECT_EQ(c.listing.text(), "") << job;
        // A repaired point would have 1.0e6 here, as in ZeroVariancesAreRepaired.
        EXPECT_EQ(m.Points.VAR(1, 1), 0.0f);
        // The full stage sets this mode to 0, as the next test shows; 11 means that it was not
        // reached.
        EXPECT_EQ(m.Patterns.Calc_Mode(1), 11);
        EXPECT_TRUE(Tables_Filled());
    }
}

TEST(SetupClosing, AFullStageFreesTheTablesAndSetsTheModes)
{
    Job_Model& m = Setup_Job();
    // A start value other than 0, so that the reset by Close_Setup can be seen.
    m.Patterns.Calc_Mode(1) = 11;
    Fill_Tables();
    Run_Capture c;
    Close_Setup();
    EXPECT_FALSE(Setup_Failed());
    EXPECT_TRUE(Tables_Free());
    EXPECT_EQ(m.Patterns.Calc_Mode(1), 0);
    EXPECT_EQ(c.listing.text(), " \n => No optimization for routine tasks\n");
}

// Parameter 1 in a global slot, 2 in an atom of phase 1 and of phase 2, 3 in a phase slot and
// an atom of phase 2, 4 in a propagation vector, 5 in a domain population, 6 and 8 nowhere,
// 7 in an atom of phase 2.
Job_Model& Job_With_Numbers()
{
    Job_Model& m = Setup_Job(1, 2);
    m.Flags.N_Refined_Params = 8;
    // Atoms are numbered through all phases: 1 and 2 belong to phase 1, 3 and 4 to phase 2. Atom
    // 5, used further down, belongs to none.
    m.Phases.Nat(1) = 2;
    m.Phases.Nat(2) = 2;
    m.Globals.Pattern_Par_Number(300, 1) = 1;
    // Number 2 stands in an atom of each phase, to show that it is counted once, for the first of
    // them.
    m.Atoms.Atom_Par_Number(2, 64) = 2;
    m.Atoms.Atom_Par_Number(3, 1) = 2;
    m.Phase_Params.Phase_Par_Number(2, 1800, 1) = 3;
    m.Atoms.Atom_Par_Number(4, 5) = 3;
    // Phase 2 needs its two propagation vectors declared, for a number in the second one lies
    // within the range that is searched.
    m.Phases.Nvk(2) = 2;
    m.Phases.Kvec_Number(2, 2, 3) = 4;
    // Phase 1 reaches its domains through an index, here entry 2, and not through its own number.
    // Domain_Number counts from 0, unlike the arrays with round brackets, and holds the parameter
    // number as a float.
    m.Phases.Mag_Domain_Index(1) = 2;
    m.Phases.Mag_Domains(2).nd = 3;
    m.Phases.Mag_Domains(2).Domain_Number[2][1] = 5.0f;
    m.Atoms.Atom_Par_Number(4, 6) = 7;
    m.Atoms.Atom_Par_Number(5, 1) = 6;  // an atom beyond the phases' atoms does not count
    return m;
}

TEST(SetupClosing, HolesInTheNormalMatrix)
{
    // Of the numbers 1 to 8, two have no valid place: 6 stands only in atom 5, and 8 nowhere. Both
    // are reported before the stage gives up, and the usual closing line on optimization is
    // missing from the listing because the stage ends here.
    Job_Model& m = Job_With_Numbers();
    Run_Capture c;
    Close_Setup();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Hole in the matrix!, element   6in the Normal matrix is missing",
                     " => Hole in the matrix!, element   8in the Normal matrix is missing"}));
    EXPECT_EQ(c.console.text(), "  => Hole in the matrix!, missing element:       6\n"
                                "  => Hole in the matrix!, missing element:       8\n");
    EXPECT_EQ(m.Error.Read_Error_Code, 100);
    // Two holes give two lines in the listing and on the console, but a single error line.
    EXPECT_EQ(Setup_Error_Lines(), Lines{" Hole(s) in the Normal Matrix"});
    EXPECT_EQ(m.Phases.Phase_Atom_Param_Count(1), 1);  // number 2: phase 1 first
    EXPECT_EQ(m.Phases.Phase_Atom_Param_Count(2), 1);  // number 7; number 3 stands in a phase slot first
}

TEST(SetupClosing, NoHoleWhenEveryNumberIsUsed)
{
    Job_Model& m = Job_With_Numbers();
    // These two lines fill the gaps at 6 and 8, one with a pattern slot and one with a phase slot.
    // The stage then runs on to its closing line.
    m.Globals.Pattern_Par_Number(14, 1) = 6;
    m.Phase_Params.Phase_Par_Number(1, 1, 1) = 8;
    Run_Capture c;
    Close_Setup();
    EXPECT_FALSE(Setup_Failed());
    EXPECT_EQ(c.listing.text(), " \n => No optimization for routine tasks\n");
}

TEST(SetupClosing, HoleSearchOnlyForRefinements)
{
    for (int cry : {-1, 1, 2, 3, 4}) {
        Job_Model& m = Job_With_Numbers();
        m.Flags.Cry = cry;
        // A marker: 9 survives only where the search does not run. Where it does, the count
        // becomes 1, for number 2 in an atom of phase 1.
        m.Phases.Phase_Atom_Param_Count(1) = 9;
        Run_Capture c;
        Close_Setup();
        const bool refinement = cry == -1 || cry == 1;
        EXPECT_EQ(Setup_Failed(), refinement) << cry;
        EXPECT_EQ(m.Phases.Phase_Atom_Param_Count(1), refinement ? 1 : 9) << cry;
    }
    // This job is given no refined numbers. The count still goes from 9 to 0, so the counts are
    // cleared even when there is nothing to find.
    Job_Model& m = Setup_Job();
    m.Phases.Phase_Atom_Param_Count(1) = 9;
    Run_Capture c;
    Close_Setup();
    EXPECT_FALSE(Setup_Failed());
    EXPECT_EQ(m.Phases.Phase_Atom_Param_Count(1), 0);
}

TEST(SetupClosing, ZeroVariancesAreRepaired)
{
    Job_Model& m = Setup_Job(2);
    m.Patterns.NPTS(1) = 4;
    // The values lie around the limit: 1.0e-6 itself still counts as zero and 1.1e-6 does not. NaN
    // is not repaired either, as a comparison with NaN is false.
    const float var[] = {1.0e-6f, 1.1e-6f, 0.0f, NAN};
    for (int i = 1; i <= 4; ++i) {
        // The positions are 10.00, 10.05, 10.10 and 10.15, so the listing names steps 1 and 3 at
        // 10.0000 and 10.1000.
        m.Points.TXV(i, 1) = 10.0f + 0.05f * static_cast<float>(i - 1);
        m.Points.Y(i, 1) = 5.0f;
        m.Points.VAR(i, 1) = var[i - 1];
    }
    m.Patterns.Int(2) = true;
    m.Patterns.NPTS(2) = 1;  // an integrated pattern: not repaired
    Run_Capture c;
    Close_Setup();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{" => Zero counts at step no.      1 at 2theta/TOF/E(KeV):        10.0000  Intensity fixed to 1.0 "
                     "and variance to 1E6",
                     " => Zero counts at step no.      3 at 2theta/TOF/E(KeV):        10.1000  Intensity fixed to 1.0 "
                     "and variance to 1E6",
                     " ", " => No optimization for routine tasks"}));
    // The repair replaces the intensity as well as the variance; the huge variance leaves the
    // point next to no weight in a fit.
    EXPECT_EQ(m.Points.Y(1, 1), 1.0f);
    EXPECT_EQ(m.Points.VAR(1, 1), 1.0e6f);
    EXPECT_EQ(m.Points.Y(2, 1), 5.0f);
    EXPECT_EQ(m.Points.VAR(2, 1), 1.1e-6f);
    EXPECT_EQ(m.Points.VAR(3, 1), 1.0e6f);
    // NaN is not equal to itself, so EXPECT_EQ could not confirm that the value was kept.
    EXPECT_TRUE(std::isnan(m.Points.VAR(4, 1)));
    EXPECT_EQ(m.Points.VAR(1, 2), 0.0f);
}

TEST(SetupClosing, ZeroVariancesOnlyInRefinementsAndProfileCalculations)
{
    Job_Model& m = Setup_Job();
    // With Cry at 1 the hole search does run, as HoleSearchOnlyForRefinements shows, but the
    // variances are left as they are. The two steps thus have different conditions.
    m.Flags.Cry = 1;
    m.Patterns.NPTS(1) = 1;
    Run_Capture c;
    Close_Setup();
    EXPECT_EQ(m.Points.VAR(1, 1), 0.0f);
}

TEST(SetupClosing, PointsAndReflectionsMustFitMaxPoint)
{
    // The points and the reflections of both phases are added: 69000 + 600 + 399 = 69999 passes,
    // while 400 gives 70000 and is refused. The sum must therefore stay below MaxPOINT, and the
    // message asks for one more than the sum, 70001.
    for (int read : {399, 400}) {
        Job_Model& m = Setup_Job(1, 2);
        m.Dimensions.MaxPOINT = 70000;
        m.Patterns.NPTS(1) = 69000;
        m.Patterns.Int(1) = true;  // the variances are not looked at
        // The two phases have their reflections in different counters, Nref_Phase and Nref_Xtal;
        // the 1000 in the message shows that both are included.
        m.Reflections.Nref_Phase(1, 1) = 600;
        m.Reflections.Nref_Xtal(2, 1) = read;
        Run_Capture c;
        Close_Setup();
        if (read == 399) {
            EXPECT_FALSE(Setup_Failed());
        } else {
            EXPECT_EQ(Setup_Error_Lines(),
                      (Lines{" Too many reflections or too many points!",
                             " => Points:    69000  reflections:     1000  MaxPOINT:    70000 -> Pattern#  1",
                             " => To raise the limit, give a file bremtok.dim (in the working directory or the one "
                             "BREMTOK names) whose first line reads: MaxPOINT = 70001 !"}));
            // The refusal comes before the closing line on optimization, so the listing stays
            // empty.
            EXPECT_EQ(c.listing.text(), "");
        }
    }
}

TEST(SetupClosing, ProfileMatchingWithFixedScaleTakesItsReflectionsAsRead)
{
    Job_Model& m = Setup_Job(2, 3);
    m.Phases.Jbt(1) = 2;
    m.Phases.Jbt(2) = -2;
    m.Phases.Jbt(3) = 3;
    // Starting from 0 in each pattern, a 2 found afterwards can only have been set by Close_Setup.
    for (int p = 1; p <= 2; ++p)
        for (int ph = 1; ph <= 3; ++ph) m.Phases.Irf(ph, p) = 0;
    Run_Capture c;
    Close_Setup();
    EXPECT_FALSE(Setup_Failed());
    // Jbt 2 and -2 are treated alike, in both patterns, and Jbt 3 is left out.
    for (int p = 1; p <= 2; ++p) {
        EXPECT_EQ(m.Phases.Irf(1, p), 2);
        EXPECT_EQ(m.Phases.Irf(2, p), 2);
        EXPECT_EQ(m.Phases.Irf(3, p), 0);
    }
}

TEST(SetupClosing, ScaleEstimateOfIntegratedPhases)
{
    {  // one pattern with an Irf 4 phase takes the estimate: without observations its ratio is 0
        Job_Model& m = Setup_Job();
        m.Phases.Irf(1, 1) = 4;
        // The 7 is a marker: a ratio of 0 afterwards proves that the estimate ran and wrote its
        // result.
        m.Phases.Phase_Scale_Ratio(1) = 7.0f;
        Run_Capture c;
        Close_Setup();
        EXPECT_FALSE(Setup_Failed());
        EXPECT_EQ(m.Phases.Phase_Scale_Ratio(1), 0.0f);
    }
    {  // flipping ratios are estimated like the other data: without observations the ratio is 0
        Job_Model& m = Setup_Job();
        m.Phases.Irf(1, 1) = 4;
        m.Phases.Jbt(1) = 10;
        m.Xtal.Phase_itypd(1, 1) = 2;
        m.Phases.Phase_Scale_Ratio(1) = 7.0f;
        Run_Capture c;
        Close_Setup();
        EXPECT_FALSE(Setup_Failed());
        EXPECT_EQ(m.Phases.Phase_Scale_Ratio(1), 0.0f);
    }
    struct Variant {
        int patterns, cry;
        bool domains;
        int uni;
    };
    // Each variant departs from the simple case in its own way: a second pattern, Cry 4, domains,
    // or Uni 10 together with Cry 1. The stage must come to its end without an error in all four,
    // although an Irf 4 phase is present.
    for (const Variant& v : {Variant{2, 0, false, 0}, Variant{1, 4, false, 0}, Variant{1, 0, true, 0},
                             Variant{1, 1, false, 10}}) {
        Job_Model& m = Setup_Job(v.patterns);
        m.Phases.Irf(1, 1) = 4;
        m.Flags.Cry = v.cry;
        m.Phases.Any_Domains = v.domains;
        m.Patterns.Uni(1) = v.uni;
        Run_Capture c;
        Close_Setup();
        EXPECT_FALSE(Setup_Failed()) << v.patterns << " " << v.cry << " " << v.domains << " " << v.uni;
    }
}

TEST(SetupClosing, RescaleOfIntegratedPhases)
{
    // The first four fields set up the job and the last four are the values expected afterwards.
    // The start values are 2 for the scale, 3 for slot 38, and 4 and 5 for columns 6 and 7 of the
    // magnetic atom.
    struct Case {
        float ratio;
        int jbt;
        bool scale_refined, anything_refined;
        float scale, slot38, moment6, moment7;
    };
    // Kept as a float so that the expected products are rounded like the stored ones.
    const float r = 1.6f;
    // A ratio near 1 changes nothing: 1.4 leaves the scale at 2, while 1.6 makes it 3.2 and 0.4
    // makes it 0.8. For the magnetic Jbt values the scale stays, and if it is not refined the
    // moments take the factor instead. Magnetic intensity goes with the square of the moment, so
    // they are multiplied by the root of the ratio: 4 becomes about 5.06 for 1.6. With Jbt -1
    // column 6 changes and column 7 does not.
    const Case cases[] = {
        {1.4f, 0, true, true, 2.0f, 3.0f, 4.0f, 5.0f},
        {1.6f, 0, true, true, 2.0f * r, 3.0f * r, 4.0f, 5.0f},
        {0.4f, 0, true, true, 0.8f, 1.2f, 4.0f, 5.0f},
        {0.0f, 0, true, true, 0.0f, 0.0f, 4.0f, 5.0f},
        {1.6f, 0, false, false, 2.0f * r, 3.0f * r, 4.0f, 5.0f},  // nothing refined: the numbered slots only
        {1.6f, 1, true, true, 2.0f, 3.0f, 4.0f, 5.0f},            // magnetic phases keep their scale
        {1.6f, 1, false, true, 2.0f, 3.0f, 4.0f * std::sqrt(r), 5.0f * std::sqrt(r)},
        {1.6f, 10, false, true, 2.0f, 3.0f, 4.0f * std::sqrt(r), 5.0f * std::sqrt(r)},
        {1.6f, -1, false, true, 2.0f, 3.0f, 4.0f * std::sqrt(r), 5.0f},
        {1.6f, 0, false, true, 2.0f, 3.0f, 4.0f, 5.0f},
    };
    for (const Case& k : cases) {
        Job_Model& m = Setup_Job(1, 2);
        // Phase 1 has atom 1 and phase 2 has atoms 2 and 3, so the atoms of phase 2 start after
        // those of phase 1.
        m.Phases.Nat(1) = 1;
        m.Phases.Nat(2) = 2;
        m.Phases.Irf(2, 1) = 4;
        m.Phases.Jbt(2) = k.jbt;
        m.Phases.Phase_Scale_Ratio(2) = k.ratio;
        m.Flags.N_Refined_Params = k.anything_refined ? 5 : 0;
        Phase_Pattern_Params& pp = m.Phase_Params;
        pp.Phase_Par(2, 1, 1) = 2.0f;
        pp.Phase_Par_Number(2, 1, 1) = k.scale_refined ? 1 : 0;
        pp.Phase_Par(2, 38, 1) = 3.0f;
        pp.Phase_Par_Number(2, 38, 1) = k.anything_refined ? 2 : 0;
        pp.Phase_Par(2, 39, 1) = 3.0f;  // not a scale factor
        pp.Phase_Par_Number(2, 39, 1) = 3;
        // The case with nothing refined needs numbers in both slots although N_Refined_Params is
        // 0; they replace the zeros written just above.
        if (!k.anything_refined && k.scale_refined == false) {
            pp.Phase_Par_Number(2, 1, 1) = 1;  // numbered but the job refines nothing
            pp.Phase_Par_Number(2, 38, 1) = 2;
        }
        for (int a = 2; a <= 3; ++a) {  // the atoms of phase 2; atom 3 is not magnetic
            m.Atoms.N_t(a) = a == 2 ? 1 : 0;
            // Each column starts at its own number less 2: column 6 at 4, column 7 at 5 and column
            // 11 at 9. Column 11 gets parameter number 0, which marks it as not refined and must
            // keep it from being scaled.
            for (int col = 6; col <= 11; ++col) {
                m.Atoms.Atom_Par(a, col) = static_cast<float>(col) - 2.0f;
                m.Atoms.Atom_Par_Number(a, col) = col == 11 ? 0 : 4;
            }
        }
        m.Atoms.Atom_Par(1, 6) = 4.0f;  // phase 1's atom
        m.Atoms.N_t(1) = 1;
        m.Atoms.Atom_Par_Number(1, 6) = 4;
        // Called directly and not through Close_Setup, whose scale estimate would overwrite the
        // ratio given by the case.
        Rescale_Integrated_Phases(1);
        EXPECT_FLOAT_EQ(pp.Phase_Par(2, 1, 1), k.scale) << k.ratio << " " << k.jbt;
        EXPECT_FLOAT_EQ(pp.Phase_Par(2, 38, 1), k.slot38) << k.ratio << " " << k.jbt;
        EXPECT_FLOAT_EQ(pp.Phase_Par(2, 39, 1), 3.0f);
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 6), k.moment6) << k.ratio << " " << k.jbt;
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 7), k.moment7) << k.ratio << " " << k.jbt;
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(2, 11), 9.0f);  // not refined
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(3, 6), 4.0f);   // not a magnetic atom
        EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 6), 4.0f);   // another phase
    }
}

TEST(SetupClosing, TheSymmetryFileIsClosedForSymOne)
{
    for (int sym : {1, 2}) {
        Job_Model& m = Setup_Job();
        m.Flags.Sym = sym;
        // The capture keeps unit 3 open, so that only Close_Setup can be the one to close it
        // within this turn.
        bremtok_test::Unit_Capture symmetry(3);
        halvane::io::Write_Record(3, "x");
        Run_Capture c;
        Close_Setup();
        EXPECT_EQ(halvane::io::Is_Unit_Open(3), sym != 1) << sym;
    }
}

}  // namespace

// This test and the next stand after the unnamed namespace. Its using lines and the alias Lines
// still reach them, because the names of an unnamed namespace are visible in the rest of the file.
TEST(SetupClosing, ParameterLimitsInTheOrderTheyWereRead)
{
    Job_Model& m = Setup_Job();
    {
        Run_Capture c;
        List_Parameter_Limits();  // Nre 0: nothing
        EXPECT_EQ(c.listing.text(), "");
    }
    m.Flags.Nre = 2;
    Refined_Parameters& r = m.Refined;
    // ILI gives the parameter number for each limit in the order of reading. The limits themselves
    // are indexed by that number, but DVX and JPOUT by the reading order: the first line shows
    // parameter 3 with VLIM1(3) = 0.25 and DVX(1) = 0.01.
    r.ILI(1) = 3;
    r.ILI(2) = 1;
    r.VLIM1(3) = 0.25f;
    r.VLIM2(3) = 0.75f;
    r.VLIM1(1) = -1.5f;
    r.VLIM2(1) = 2.0f;
    r.DVX(1) = 0.01f;
    r.JPOUT(1) = 1;
    r.DVX(2) = 0.2f;
    r.JPOUT(2) = 0;
    Run_Capture c;
    List_Parameter_Limits();
    EXPECT_EQ(Split_Lines(c.listing.text()),
              (Lines{"", " => The following parameter limits have been read:", "",
                     "  -> Parameter no.:    3 Limits:     0.2500    0.7500 Step for SA & BoundaryCond:     0.0100    1",
                     "  -> Parameter no.:    1 Limits:    -1.5000    2.0000 Step for SA & BoundaryCond:     0.2000    0"}));
}

TEST(SetupClosing, SearchSettings)
{
    Job_Model& m = Setup_Job();
    Search_Settings& s = m.Search;
    s.Nconfg = 5000;
    s.Num_Ref = 120;
    s.Nsolu = 3;
    // This selects the line on the automatic scale factor; the second half sets it to 0 and
    // expects the line on a fixed one.
    s.Nscalef = 1;
    m.Flags.Cry = 2;
    {
        Run_Capture c;
        List_Search_Settings();
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{"", "  => A number of    5000 random configurations will be tested on  120 observations",
                         "     The best   3 solutions will be printed",
                         "     The scale factor will be calculated automatically"}));
    }
    // The same job goes on with Cry at 3, so Nconfg, Num_Ref and Nsolu keep their values. The 5000
    // is now reported as cycles per temperature instead of random configurations.
    m.Flags.Cry = 3;
    s.T_ini = 12.5f;
    s.Anneal = 0.9f;
    s.Accept = 0.1f;
    s.NumTemps = 80;
    s.InitConf = 1;
    s.NumThCyc = 2;
    s.ISwap = 1;
    s.Var_Real_Imag = 2;
    // Real_Imag_Switch counts from 0; both entries set here appear in the line on coefficients, 4
    // and then 7.
    s.Real_Imag_Switch[0] = 4;
    s.Real_Imag_Switch[1] = 7;
    s.Nscalef = 0;
    s.NAlgor = 1;
    {
        Run_Capture c;
        List_Search_Settings();
        EXPECT_EQ(Split_Lines(c.listing.text()),
                  (Lines{"", "  => SIMULATED ANNELING PARAMETERS    ", "",
                         "  => The Initial temperature for SA is    : 12.50000",
                         "  => The annealing parameter        is    :    0.900",
                         "  => The minimun accepted conf.(%)  is    :  0.10000",
                         "  => The maximum number of temperatures is:       80",
                         "  => The initial configuration is read from PCR file",
                         "  => A number of    5000 cycles/temperature will be performed on  120 observations",
                         "  => A number of       2 thermalization cycles will be performed before taking averages",
                         "     The best   3 solutions will be printed",
                         "  => Swaping of coordinates are allowed in this SAn run",
                         " => Coefficients allowed to switch Real/Imaginary:   4   7",
                         "     The scale factor is fixed (or in the parameter set)",
                         "     The steps in parameter space are fixed by user"}));
    }
    // Only 2 and 3 produce a listing. Their negatives do not, so the sign of Cry must not be
    // dropped before the choice is made.
    for (Integer cry : {0, -2, -3, 1}) {
        m.Flags.Cry = cry;
        Run_Capture c;
        List_Search_Settings();
        EXPECT_EQ(c.listing.text(), "") << cry;
    }
}
