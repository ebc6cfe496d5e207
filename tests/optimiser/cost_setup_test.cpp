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
    ASSERT_EQ(opt::Atoms.Num_Atoms, 2);
}

// Two atoms without charges, enough for the coordination numbers.
void Use_Two_Atoms()
{
    opt::Atoms = {};
    opt::Atoms.Num_Atoms = 2;
    opt::Atoms.Atoms.resize(2);
}

struct Weights {
    std::vector<int> active;       // numbers of the active cost functions
    std::vector<float> weights;    // weights 0..11 after the normalisation
};

void Expect(const Weights& w, const char* what)
{
    const auto& c = opt::Cost_Function_Setup;
    for (int n = 0; n < opt::Num_Costs; ++n) {
        const bool on = std::find(w.active.begin(), w.active.end(), n) != w.active.end();
        EXPECT_EQ(c.Cost_Active[n], on ? 1 : 0) << what << " cost " << n;
        EXPECT_NEAR(c.Cost_Weight[n], w.weights[n], 1e-6) << what << " weight " << n;
    }
}

std::vector<float> W(std::initializer_list<std::pair<int, float>> set)
{
    std::vector<float> v(opt::Num_Costs, 0.0f);
    for (auto [n, x] : set) v[n] = x;
    return v;
}

TEST(CostSetup, OptiNamesAndWeights)
{
    Use_Two_Atoms();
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
        {{"coordination 4 x", "opti coordination 3"}, {{}, W({})}},
        {{"opti fobs-fcal 0"}, {{1}, W({})}},  // nothing weighted: the weights stay 0
        {{"opti fofc-powder 2.0, powder_profile"}, {{7, 10}, W({{7, 2.0f / 3}, {10, 1.0f / 3}})}},
    };
    for (const auto& c : cases) {
        opt::Readn_Set_CostFunctPars(Lines(c.lines));
        EXPECT_FALSE(opt::Cost_Function_Setup.Cost_Error) << c.lines[0];
        Expect(c.expected, c.lines.back().c_str());
    }
}

TEST(CostSetup, CoordinationLineAndItsNorm)
{
    Use_Two_Atoms();
    opt::Readn_Set_CostFunctPars(Lines({"coordination 4 6", "opti coordination"}));
    EXPECT_TRUE(opt::Cost_Function_Setup.Coordination_Read);
    EXPECT_FLOAT_EQ(opt::Atoms.Atoms[0].Free_Vars[3], 4.0f);
    EXPECT_FLOAT_EQ(opt::Atoms.Atoms[1].Free_Vars[3], 6.0f);
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Coord_Norm, 10.0f);
    // An unreadable coor line zeroes every expected number.
    opt::Readn_Set_CostFunctPars(Lines({"coordination 4 x"}));
    EXPECT_FALSE(opt::Cost_Function_Setup.Coordination_Read);
    EXPECT_FLOAT_EQ(opt::Atoms.Atoms[0].Free_Vars[3], 0.0f);
}

TEST(CostSetup, DistanceToleranceRadiationAndWavelength)
{
    Use_No_Atoms();
    opt::Readn_Set_CostFunctPars(Lines({"opti fobs-fcal"}));
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Dist_Max, 3.2f);
    EXPECT_EQ(opt::Cost_Function_Setup.Radiation, "NUC");
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.Wavelength, 0.0f);
    opt::Readn_Set_CostFunctPars(Lines({"dmax 2.75", "dmax xx", "radiation x-rays", "wave 1.5406", "wave ?"}));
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
    halvane::geometry::Deallocate_Coordination_Info();
    opt::Readn_Set_CostFunctPars(Lines({"tolerance 5", "opti bond-valence"}));
    ASSERT_FALSE(opt::Cost_Function_Setup.Cost_Error) << opt::Cost_Function_Setup.Cost_Error_Message.trimmed();
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.BV_Config.Tolerance, 20.0f);
    opt::Readn_Set_CostFunctPars(Lines({"tol 5", "opti bond-valence"}));
    EXPECT_FLOAT_EQ(opt::Cost_Function_Setup.BV_Config.Tolerance, 5.0f);
    EXPECT_EQ(opt::Cost_Function_Setup.BV_Config.Num_Atoms, 2);
    EXPECT_GT(opt::Cost_Function_Setup.Max_Coordination, 0);
    EXPECT_EQ(halvane::geometry::Coordination_Info.Atom_Count, 2);
}

TEST(CostSetup, BondValenceAndCoulombWeights)
{
    Use_Rutile();
    opt::Readn_Set_CostFunctPars(Lines({"opti bvs_coulomb 2 3"}));
    ASSERT_FALSE(opt::Cost_Function_Setup.Cost_Error) << opt::Cost_Function_Setup.Cost_Error_Message.trimmed();
    Expect({{6}, W({{5, 0.4f}, {6, 0.6f}})}, "bvs_coulomb alone");
    opt::Readn_Set_CostFunctPars(Lines({"opti bond-valence 4 bvs_coulomb 2 3"}));
    Expect({{5, 6}, W({{5, 0.4f}, {6, 0.6f}})}, "both");
    opt::Readn_Set_CostFunctPars(Lines({"opti bond-valence 4 bvs_coulomb 2"}));
    Expect({{5, 6}, W({{5, 0.5f}, {6, 0.5f}})}, "one number after bvs_coulomb");

    bremtok_test::Console_Capture con;
    {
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
    opt::Readn_Set_CostFunctPars(Lines({"damin Ba O 2.5 6", "   DAMIN BA o 2.7, 8", "damin Ti O x 4",
                                        "damin Ti", "opti anti_bump"}));
    const auto& c = opt::Cost_Function_Setup;
    ASSERT_FALSE(c.Cost_Error) << c.Cost_Error_Message.trimmed();
    ASSERT_EQ(c.Bump_Count, 2);
    EXPECT_EQ(c.Bump_Species_1[0], "Ba");
    EXPECT_EQ(c.Bump_Species_1[1], "BA");  // the case written: another species
    EXPECT_EQ(c.Bump_Species_2[1], "o");
    EXPECT_FLOAT_EQ(c.Bump_Dmin[1], 2.7f);
    EXPECT_EQ(c.Bump_Power[1], 8);
    EXPECT_EQ(c.Bump_Dmin.size(), 4u);
    EXPECT_TRUE(optimiser_test::Has(con.text(), " => Warning: some anti-bump relations are badly written! "));
    // The anti-bump cost needs its configuration and neighbour table, but no bond-valence tables.
    EXPECT_EQ(c.BV_Config.Num_Atoms, 2);
}

TEST(CostSetup, BondValenceCostWithoutAtomsIsAnError)
{
    Use_No_Atoms();
    for (const char* line : {"opti bond-valence", "opti bvs_coulomb", "opti anti_bump"}) {
        opt::Readn_Set_CostFunctPars(Lines({line}));
        EXPECT_TRUE(opt::Cost_Function_Setup.Cost_Error) << line;
        EXPECT_EQ(opt::Cost_Function_Setup.Cost_Error_Message.trimmed(),
                  " Fatal Error: 0 atoms! => Atom-list must be allocated before calling Readn_Set_CostFunctPars");
    }
}

TEST(CostSetup, FinalCostReport)
{
    Use_Two_Atoms();
    opt::Atoms.Atoms[0].Label = "Ti1";
    opt::Readn_Set_CostFunctPars(Lines({"coordination 4 0", "opti coordination 1 powder_wprofile 1"}));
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
