// The cost-function lines of xx.kvf: opti names and weights, coor, damin, dmax, tol, radi and
// wave, the normalisation, the bond-valence set-up only where it is needed, and the reports.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/structure/coordination.h"
#include "halvane/structure/structure_file_dispatch.h"
#include "optimiser/cost_setup.h"
#include "optimiser/optimiser_files.h"
#include "optimiser/program_state.h"

namespace {

namespace opt = bremtok::optimiser;
using optimiser_test::Lines;

// Clears the atoms and the space group that an earlier test may have left in the global state.
void Use_No_Atoms()
{
    opt::Atoms = {};
    opt::Space_Group = {};
}

void Use_Rutile()
{
    // The cases of this file run as processes side by side: a directory each.
    bremtok_test::Work_Dir dir("optimiser_cost_rutile_" + std::to_string(getpid()));
    bremtok_test::Write_File("rutile.kvf", optimiser_test::Rutile);
    halvane::structure_files::Read_Structure_File("rutile.kvf", opt::Cell, opt::Space_Group, opt::Atoms, "KVF");
    // The assertion ends this helper and not its caller, so a failed reading shows up here before
    // the later checks of the test.
    ASSERT_EQ(opt::Atoms.Num_Atoms, 2);
}

// Two atoms without charges, enough for the coordination numbers.
void Use_Two_Atoms()
{
    // The list is emptied first, so that neither charges nor coordination numbers of an earlier
    // structure remain in the two atoms.
    opt::Atoms = {};
    opt::Atoms.Num_Atoms = 2;
    opt::Atoms.Atoms.resize(2);
}

// What a set of lines should lead to. The weights must cover each cost function, since Expect
// looks them up by number.
struct Weights {
    std::vector<int> active;       // numbers of the active cost functions
    std::vector<float> weights;    // weights 0..11 after the normalisation
};

// The active flag and the weight are checked apart because they need not agree: "opti fobs-fcal 0"
// is active with weight 0, and bvs_coulomb alone gives cost 5 a weight while only cost 6 is
// flagged.
void Expect(const Weights& w, const char* what)
{
    const auto& c = opt::Cost_Function_Setup;
    for (int n = 0; n < opt::Num_Costs; ++n) {
        const bool on = std::find(w.active.begin(), w.active.end(), n) != w.active.end();
        EXPECT_EQ(c.Cost_Active[n], on ? 1 : 0) << what << " cost " << n;
        EXPECT_NEAR(c.Cost_Weight[n], w.weights[n], 1e-6) << what << " weight " << n;
    }
}

// Fills a full list of weights from the few that are not zero: W({{2, 0.25f}, {3, 0.75f}}) has
// 0.25 at 2, 0.75 at 3 and 0 elsewhere. The numbers are used as indices unchecked and must lie
// below Num_Costs.
std::vector<float> W(std::initializer_list<std::pair<int, float>> set)
{
    std::vector<float> v(opt::Num_Costs, 0.0f);
    for (auto [n, x] : set) v[n] = x;
    return v;
}

TEST(CostSetup, OptiNamesAndWeights)
{
    Use_Two_Atoms();
    // A name without a weight counts 1, so a bare f2obs-f2cal beside fobs-fcal 2 gives 1/3 and
    // 2/3. Text after an exclamation mark is ignored, and of two opti lines the last one holds.
    // The order of lines matters for the coordination cost: with the coordination line after the
    // opti line the cost is dropped and fobs-fcal takes the whole weight, with it before they
    // share 3 to 1.
    struct Case {
        std::vector<std::string> lines;
        Weights expected;
    } cases[] = {
        {{"title no opti line"}, {{}, W({})}},
        {{"opti f2obs-f2cal fobs-fcal 2"}, {{0, 1}, W({{0, 1.0f / 3}, {1, 2.0f / 3}})}},
        {{"OPTI Fobs-Fcal 3 ! fofc-powder 5"}, {{1}, W({{1, 1.0f}})}},
        {{"opti fobs-fcal 1", "opti dis-restr 1 ang-restr 3"}, {{2, 3}, W({{2, 0.25f}, {3, 0.75f}})}},
        {{"! opti fobs-fcal", "# opti dis-restr", "   opti tor-restr 2 powder_wprofile"},
         {{4, 11}, W({{4, 2.0f / 3}, {11, 1.0f / 3}})}},
        {{"opti coordination 2 fobs-fcal 2", "coordination 4 6"}, {{1}, W({{1, 1.0f}})}},
        {{"coordination 4 6", "opti coordination 3 fobs-fcal 1"}, {{1, 8}, W({{1, 0.25f}, {8, 0.75f}})}},
        {{"opti fobs-fcal 0"}, {{1}, W({})}},  // nothing weighted: the weights stay 0
        {{"opti fofc-powder 2.0, powder_profile"}, {{7, 10}, W({{7, 2.0f / 3}, {10, 1.0f / 3}})}},
    };
    for (const auto& c : cases) {
        // One set-up follows another without clearing in between, so each case also shows that
        // nothing of the previous one survives.
        opt::Readn_Set_CostFunctPars(Lines(c.lines));
        EXPECT_FALSE(opt::Cost_Function_Setup.Cost_Error) << c.lines[0];
        Expect(c.expected, c.lines.back().c_str());
    }
}

TEST(CostSetup, CoordinationLineAndItsNorm)
{
    Use_Two_Atoms();
    // The coordination line has one number per atom, in the order of the list, and stands before
    // the opti line that uses it.
    opt::Readn_Set_CostFunctPars(Lines({"coordination 4 6", "opti coordination"}));
    EXPECT_TRUE(opt::Cost_Function_Setup.Coordination_Read);
    // The expected coordination is kept with each atom, in the fourth of its free variables, and
    // the norm is the sum over the atoms, 4 + 6 = 10.
    EXPECT_FLOAT_EQ(opt::Atoms.Atoms[0].Free_Vars[3], 4.0f);
    EXPECT_FLOAT_EQ(opt::Atoms.Atoms[1].Free_Vars[3], 6.0f);
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Coord_Norm, 10.0f);
}

TEST(CostSetup, DistanceToleranceRadiationAndWavelength)
{
    Use_No_Atoms();
    // Without lines of their own the longest distance is 3.2, the radiation NUC and the wavelength
    // 0.
    opt::Readn_Set_CostFunctPars(Lines({"opti fobs-fcal"}));
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Dist_Max, 3.2f);
    EXPECT_EQ(opt::Cost_Function_Setup.Radiation, "NUC");
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Wavelength, 0.0f);
    // These lines are read without an opti line too, and the radiation is stored as a code of
    // three letters.
    opt::Readn_Set_CostFunctPars(Lines({"dmax 2.75", "radiation x-rays", "wave 1.5406"}));
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Dist_Max, 2.75f);
    EXPECT_EQ(opt::Cost_Function_Setup.Radiation, "XRA");
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Wavelength, 1.5406f);
    opt::Readn_Set_CostFunctPars(Lines({"RADIATION electrons"}));
    EXPECT_EQ(opt::Cost_Function_Setup.Radiation, "ELE");
    // No bond-valence cost: no configuration, no neighbour table, and no atoms is no error.
    EXPECT_FALSE(opt::Cost_Function_Setup.Cost_Error);
    EXPECT_EQ(opt::Cost_Function_Setup.BV_Config.Num_Atoms, 0);
}

TEST(CostSetup, ToleranceLineNeedsItsBlank)
{
    Use_Rutile();
    // The neighbour table is released first, so that the two atoms found in it at the end come
    // from the set-ups of this test.
    halvane::geometry::Deallocate_Coordination_Info();
    // The longer word tolerance is not taken for the keyword tol, so its 5 is passed over and the
    // default of 20 stays.
    opt::Readn_Set_CostFunctPars(Lines({"tolerance 5", "opti bond-valence"}));
    ASSERT_FALSE(opt::Cost_Function_Setup.Cost_Error) << opt::Cost_Function_Setup.Cost_Error_Message;
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.BV_Config.Tolerance, 20.0f);
    opt::Readn_Set_CostFunctPars(Lines({"tol 5", "opti bond-valence"}));
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.BV_Config.Tolerance, 5.0f);
    EXPECT_EQ(opt::Cost_Function_Setup.BV_Config.Num_Atoms, 2);
    // The bond-valence cost has built its neighbour table, with room for at least one neighbour
    // per atom.
    EXPECT_GT(opt::Cost_Function_Setup.Max_Coordination, 0);
    EXPECT_EQ(halvane::geometry::Coordination_Info.Atom_Count, 2);
}

TEST(CostSetup, BondValenceAndCoulombWeights)
{
    Use_Rutile();
    opt::Readn_Set_CostFunctPars(Lines({"opti bvs_coulomb 2 3"}));
    ASSERT_FALSE(opt::Cost_Function_Setup.Cost_Error) << opt::Cost_Function_Setup.Cost_Error_Message;
    // The two numbers after bvs_coulomb weigh the bond-valence and the Coulomb term, 2/5 and 3/5.
    // Cost 5 gets its weight without being flagged active.
    Expect({{6}, W({{5, 0.4f}, {6, 0.6f}})}, "bvs_coulomb alone");
    opt::Readn_Set_CostFunctPars(Lines({"opti bond-valence 4 bvs_coulomb 2 3"}));
    // The weight 4 of bond-valence gives way to the 2 of bvs_coulomb. If it counted, the shares
    // would not be 0.4 and 0.6.
    Expect({{5, 6}, W({{5, 0.4f}, {6, 0.6f}})}, "both");

    bremtok_test::Console_Capture con;
    {
        // The report goes to unit 30, which is captured from here on so that its text can be
        // compared to the letter.
        bremtok_test::Unit_Capture out(30);
        opt::Readn_Set_CostFunctPars(Lines({"opti bond-valence 4 bvs_coulomb 2 3"}));
        opt::Write_CostFunctPars(30);
        // The bond-valence term enters the total once: it is listed once, with the weights adding to 1.
        EXPECT_EQ(out.text(),
                  "\n==================================\n= Cost functions to be minimized =\n"
                  "==================================\n\n"
                  "  => Cost(bond-valence): Optimization of C5=Sum{|q-BVS|/tot_Atoms}}, with weight:   0.4000\n"
                  "  => Cost(Coulomb): Optimization of C6=Sum{qi qj/dij},          with weight:   0.6000\n");
    }
}

TEST(CostSetup, AntiBumpRelations)
{
    Use_Rutile();
    bremtok_test::Console_Capture con;
    // The keyword is found in either case and after leading blanks, and a comma separates values
    // as a blank does. The species names are kept as written.
    opt::Readn_Set_CostFunctPars(Lines({"damin Ba O 2.5 6", "   DAMIN BA o 2.7, 8", "opti anti_bump"}));
    const auto& c = opt::Cost_Function_Setup;
    ASSERT_FALSE(c.Cost_Error) << c.Cost_Error_Message;
    ASSERT_EQ(c.Bump_Count, 2);
    EXPECT_EQ(c.Bump_Species_1[0], "Ba");
    EXPECT_EQ(c.Bump_Species_1[1], "BA");  // the case written: another species
    EXPECT_EQ(c.Bump_Species_2[1], "o");
    EXPECT_FLOAT_EQ(c.Bump_Dmin[1], 2.7f);
    EXPECT_EQ(c.Bump_Power[1], 8);
    // The lists are as long as the number of relations, without spare places.
    EXPECT_EQ(c.Bump_Dmin.size(), 2u);
    // The anti-bump cost needs its configuration and neighbour table, but no bond-valence tables.
    EXPECT_EQ(c.BV_Config.Num_Atoms, 2);
}

// A value left out or no value of its field, on any of these lines, stops the set-up naming the
// file, the line, the item and the word: a weight NaN made every weight NaN, and the run then said
// "No free parameter has been given".
TEST(CostSetup, DamagedValuesAreRefusedNamingTheirLine)
{
    // Two atoms are needed for the coordination cases: the second atom is the one whose number is
    // damaged or left out.
    Use_Two_Atoms();
    const struct {
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {{"opti fobs-fcal NaN"}, " => Error reading the opti line: j.kvf, line 1, item 2 (weight of fobs-fcal): \"NaN\" is not a finite number"},
        {{"opti fobs-fcal half"}, " => Error reading the opti line: j.kvf, line 1, item 2 (cost function): \"half\" is no cost function of Heatwalk"},
        {{"opti fobs-fcal -1"}, " => Error reading the opti line: j.kvf, line 1, item 2 (weight of fobs-fcal): \"-1\" is outside its range 0 to 1e6"},
        {{"opti 2 fobs-fcal"}, " => Error reading the opti line: j.kvf, line 1, item 1 (cost function): \"2\" is a weight without a cost function before it"},
        {{"opti bond-valence 4 bvs_coulomb 2"}, " => Error reading the opti line: j.kvf, line 1: \"bond-valence 4 bvs_coulomb 2\" ends before item 5 (Coulomb weight of bvs_coulomb)"},
        {{"coordination 4 x"}, " => Error reading the coordination line: j.kvf, line 1, item 2 (coordination of atom 2): \"x\" is not a number"},
        {{"coordination 4"}, " => Error reading the coordination line: j.kvf, line 1: \"4\" ends before item 2 (coordination of atom 2)"},
        {{"dmax xx"}, " => Error reading the dmax line: j.kvf, line 1, item 1 (longest distance): \"xx\" is not a number"},
        {{"dmax 1e308"}, " => Error reading the dmax line: j.kvf, line 1, item 1 (longest distance): \"1e308\" is past the range of a real"},
        {{"tol"}, " => Error reading the tol line: j.kvf, line 1: \"\" ends before item 1 (tolerance)"},
        {{"wave ?"}, " => Error reading the wave line: j.kvf, line 1, item 1 (wavelength): \"?\" is not a number"},
        {{"opti anti_bump", "damin Ti O x 4"}, " => Error reading the damin line: j.kvf, line 2, item 3 (shortest distance): \"x\" is not a number"},
        {{"damin Ti"}, " => Error reading the damin line: j.kvf, line 1: \"Ti\" ends before item 2 (second species)"},
        {{"damin Tix O 2.5 6"}, " => Error reading the damin line: j.kvf, line 1: the species \"Tix\" is longer than the 2 characters it may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines.back());
        // The second argument is the file name that the messages repeat; no such file is opened
        // here, as the lines are handed over directly.
        opt::Readn_Set_CostFunctPars(Lines(c.lines), "j.kvf");
        EXPECT_TRUE(opt::Cost_Function_Setup.Cost_Error);
        EXPECT_EQ(opt::Cost_Function_Setup.Cost_Error_Message, c.message);
    }
}

TEST(CostSetup, BondValenceCostWithoutAtomsIsAnError)
{
    Use_No_Atoms();
    // All three costs need the bond-valence configuration, which is built from the atom list, so
    // an empty list is refused for each with the same message.
    for (const char* line : {"opti bond-valence", "opti bvs_coulomb", "opti anti_bump"}) {
        opt::Readn_Set_CostFunctPars(Lines({line}));
        EXPECT_TRUE(opt::Cost_Function_Setup.Cost_Error) << line;
        EXPECT_EQ(opt::Cost_Function_Setup.Cost_Error_Message,
                  " Fatal Error: 0 atoms! => Atom-list must be allocated before calling Readn_Set_CostFunctPars");
    }
}

TEST(CostSetup, FinalCostReport)
{
    Use_Two_Atoms();
    opt::Atoms.Atoms[0].Label = "Ti1";
    // The two weights of 1 become 0.5 each in the report.
    opt::Readn_Set_CostFunctPars(Lines({"coordination 4 0", "opti coordination 1 powder_wprofile 1"}));
    // The values are put in by hand, so the layout of the report is tested without an evaluation.
    // This has to follow the set-up, which prepares the same structure.
    opt::Cost_Function_Setup.Cost_Value[8] = 12.5f;
    opt::Cost_Function_Setup.Cost_Value[11] = 3.25f;
    bremtok_test::Unit_Capture out(30);
    opt::Write_FinalCost(30);
    EXPECT_EQ(out.text(),
              "\n=====================================\n= Final Cost of minimized functions =\n"
              "=====================================\n\n"
              "  => Cost(Coordination): Optimization of C8=Sum|Coord-Efcn|/Sum|Coord|, with weight:   0.5000"
              "  Final Cost:      12.5000\n\n"
              "  => Cost(Powder_WProfile): Optimization of C11=Sum{w(yiobs-yicalc)^2/(N-P)}, with weight:   0.5000"
              "  Final Cost:       3.2500\n\n");
}

}  // namespace
