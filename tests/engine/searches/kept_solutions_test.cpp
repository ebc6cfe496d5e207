// Kept solutions of the searches: the order of the list, the master rule of shared parameter
// numbers, domain-only parameters and the listing rows.
#include "refinement/engine/searches/kept_solutions.h"

#include <gtest/gtest.h>

#include "refinement/engine/searches/search_random.h"

namespace {

using namespace bremtok::engine;

// Two atoms in phase 1 sharing parameter 1 (x of atom 1, multiplier 1; x of atom 2, -1), parameter 2
// on y of atom 1 and parameter 3 only on the first population of a domain.
Job_Model& Shared_Model()
{
    Job_Model& m = New_Job_Model();
    m.Flags.Nph = 1;
    m.Phases.Nat(1) = 2;
    Refined_Parameters& rp = m.Refined;
    const int np = 20;
    for (auto* t : {&rp.ILI, &rp.NUMPAR, &rp.IANA}) t->allocate(np);
    for (auto* t : {&rp.SHF, &rp.VLIM1, &rp.VLIM2}) t->allocate(np);
    rp.SOLUC.allocate(np, NSOL);
    rp.NUMPAR.fill(0);
    for (int k = 1; k <= 3; ++k) {
        rp.ILI(k) = k;
        rp.NUMPAR(k) = 1;
        rp.VLIM1(k) = 0.0f;
        rp.VLIM2(k) = 1.0f;
    }
    m.Flags.Nre = 3;
    m.Atoms.Atom_Par(1, 1) = 0.10f;
    m.Atoms.Atom_Par(2, 1) = 0.90f;
    m.Atoms.Atom_Par(1, 2) = 0.25f;
    m.Atoms.Atom_Par_Number(1, 1) = 1, m.Atoms.Atom_Code(1, 1) = 1.0f;
    m.Atoms.Atom_Par_Number(2, 1) = 1, m.Atoms.Atom_Code(2, 1) = -1.0f;
    m.Atoms.Atom_Par_Number(1, 2) = 2, m.Atoms.Atom_Code(1, 2) = 1.0f;
    m.Phases.Mag_Domain_Index(1) = 1;
    Magnetic_Domain_Type& d = m.Phases.Mag_Domains(1);
    d.nd = 2;
    d.Pop[0][0] = 0.6f;
    d.Pop[1][0] = 0.4f;
    d.Domain_Number[0][0] = 3.0f;
    d.Mpop[0][0] = 1.0f;
    m.Search.Nsolu = 3;
    m.Search.Best_Costs = {};
    return m;
}

TEST(KeptSolutions, InsertKeepsTheListOrdered)
{
    Job_Model& m = Shared_Model();
    m.Search.Best_Costs = {1.0f, 2.0f, 3.0f};
    for (int j = 1; j <= 3; ++j) m.Refined.SOLUC(2, j) = static_cast<float>(j);
    // At the last position nothing moves: the old last entry is overwritten.
    Insert_Solution(1, 3, 7, 1, 0, 2, 2.5f, false);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[0], 1.0f);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[1], 2.0f);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[2], 2.5f);
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(2, 2), 2.0f);
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(2, 3), 0.25f);
    // At the head every entry moves down one place and the last is lost.
    Insert_Solution(1, 1, 8, 1, 0, 2, 0.5f, false);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[0], 0.5f);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[1], 1.0f);
    EXPECT_FLOAT_EQ(m.Search.Best_Costs[2], 2.0f);
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(2, 2), 1.0f);
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(2, 3), 2.0f);
}

TEST(KeptSolutions, PositionGoesAfterEqualCosts)
{
    Job_Model& m = Shared_Model();
    m.Search.Best_Costs = {1.0f, 2.0f, 3.0f};
    EXPECT_EQ(Solution_Position(0.5f, 3), 1);
    EXPECT_EQ(Solution_Position(2.0f, 3), 3);   // after the equal one
    EXPECT_EQ(Solution_Position(3.0f, 3), 0);   // equal to the last of a full list: dropped
    EXPECT_EQ(Solution_Position(9.0f, 3), 0);
}

TEST(KeptSolutions, SharedNumbersFollowTheirMaster)
{
    Job_Model& m = Shared_Model();
    Insert_Solution(1, 1, 1, 1, 0, 2, 1.0f, false);
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(1, 1), 0.10f);  // the first atom's value
    EXPECT_FLOAT_EQ(m.Refined.SOLUC(3, 1), 0.6f);   // a domain-only parameter is stored
    m.Refined.SOLUC(1, 1) = 0.30f;
    m.Refined.SOLUC(3, 1) = 0.45f;
    Restore_Best_Solution(1, 1, 0, 2);
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 1), 0.30f);
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 1), 0.70f, 1e-6f);  // moved by minus the master's shift
    EXPECT_FLOAT_EQ(m.Phases.Mag_Domains(1).Pop[0][0], 0.45f);
}

TEST(KeptSolutions, RandomConfigurationDrawsAtomsAndSlotsOnly)
{
    Job_Model& m = Shared_Model();
    float next = 0.0f;
    Set_Search_Random_Source([&next] { return next += 0.25f; });
    Random_Configuration(1, 1, 0, 2);
    Set_Search_Random_Source({});
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 1), 0.25f);            // first draw
    EXPECT_NEAR(m.Atoms.Atom_Par(2, 1), 0.90f - 0.15f, 1e-6f);  // follows by -1 x shift
    EXPECT_FLOAT_EQ(m.Atoms.Atom_Par(1, 2), 0.50f);            // second draw
    EXPECT_FLOAT_EQ(m.Phases.Mag_Domains(1).Pop[0][0], 0.6f);  // never drawn
}

TEST(KeptSolutions, ListingRowsHoldEightItems)
{
    Job_Model& m = Shared_Model();
    struct Case {
        int nre;
        std::size_t rows, last_items;
    };
    for (const Case c : {Case{3, 2, 3}, Case{8, 2, 8}, Case{9, 4, 1}, Case{16, 4, 8}, Case{17, 6, 1}}) {
        m.Flags.Nre = c.nre;
        for (int i = 1; i <= c.nre; ++i) m.Refined.ILI(i) = i;
        const auto rows = Parameter_Rows(std::vector<Real>(static_cast<std::size_t>(c.nre), 0.5f));
        ASSERT_EQ(rows.size(), c.rows) << c.nre;
        EXPECT_EQ(rows[rows.size() - 2].size(), 9 * c.last_items);
        EXPECT_EQ(rows.back().size(), 9 * c.last_items);
        EXPECT_EQ(rows[1].substr(0, 9), "   0.5000");
    }
}

}  // namespace
