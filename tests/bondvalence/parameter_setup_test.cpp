// The soft option of the d0/B0 set-up and the energy-landscape parameter set-up, both branches.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "halvane/bondvalence/atomic_properties.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/bondvalence/bv_tables.h"

namespace bv = halvane::bond_valence;

namespace {

// A configuration of one atom per (symbol, charge).
bv::Bond_Valence_Config_Type Config(const std::vector<std::pair<const char*, float>>& ions)
{
    bv::Bond_Valence_Config_Type c;
    // Makes room for the atoms first; the loop below writes them by index.
    bv::Allocate_Bond_Valence_Config(static_cast<int>(ions.size()), c);
    for (std::size_t i = 0; i < ions.size(); ++i) {
        c.Atoms[i].Label = ions[i].first;
        c.Atoms[i].Chem_Symbol = ions[i].first;
        c.Atoms[i].Charge = ions[i].second;
        c.Atoms[i].Occ = 1.0f;
        c.Atoms[i].Mult = 1;
    }
    // The error state is global, so what an earlier test left is removed before the species list
    // is built.
    bv::Clear_Bond_Valence_Error();
    // The order of the list is not that of the input: Li, Ac, O comes out as AC+3, LI+1, O-2. The
    // pair functions take 1-based positions in this list.
    bv::Set_Species_List(c);
    return c;
}

}  // namespace

// With the soft option on, the source is chosen cation by cation, so one configuration can mix
// values of both tables.
TEST(SoftParameterSetUp, SoftCationsTakeTheSoftPairsOthersBrownsTable)
{
    auto c = Config({{"Li", 1}, {"Ac", 3}, {"O", -2}});   // AC+3, LI+1, O-2
    ASSERT_FALSE(bv::BV_Error_Flag);
    bv::Set_BV_Parameter_Tables(c, {}, true);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    EXPECT_FLOAT_EQ(bv::Pair_D0(2, 3), 1.17096f);
    // Asked with the indices swapped on purpose: a pair must give the same value in either order.
    EXPECT_FLOAT_EQ(bv::Pair_B0(3, 2), 0.516f);
    EXPECT_EQ(bv::Pair_Ref(2, 3), 33);
    EXPECT_FLOAT_EQ(bv::Pair_D0(1, 3), 2.24f);   // AC+3 is only in Brown's table
    // The cation tables are needed only while the pairs are being set; the set-up releases them
    // and the pair values stay.
    EXPECT_FALSE(bv::SoftBV_Cation_Table.has_value());
    EXPECT_FALSE(bv::BV_Cation_Table.has_value());

    // A second set-up without the soft option must replace the soft Li-O values, not keep them.
    bv::Set_BV_Parameter_Tables(c);
    EXPECT_FLOAT_EQ(bv::Pair_D0(2, 3), 1.466f);
    EXPECT_FLOAT_EQ(bv::Pair_B0(2, 3), 0.37f);

    // A pair the soft table lacks (its B0 is 0) arrives as an untabulated pair: 0, 0.37, 0.
    auto fs = Config({{"Fe", 3}, {"S", -2}});
    bv::Set_BV_Parameter_Tables(fs, {}, true);
    EXPECT_FLOAT_EQ(bv::Pair_D0(1, 2), 0.0f);
    // B0 divides in the exponent of the valence formula, so a missing pair gets 0.37 and not the 0
    // stored in the soft table.
    EXPECT_FLOAT_EQ(bv::Pair_B0(2, 1), 0.37f);
    EXPECT_EQ(bv::Pair_Ref(1, 2), 0);
}

TEST(EnergyLandscapeSetUp, OxideTableGivesTheStatedRow)
{
    auto c = Config({{"Li", 1}, {"O", -2}});
    bv::Set_BVEL_Parameter_Tables(c);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    const float expected[] = {5.021f, 1.17096f, 5.5f, 0.98816f, 1.94001f, 1.937984f};
    // The index order alternates to test both halves of the symmetric tables. The comparison below
    // is exact because the values are copied from the table, not computed.
    const float got[] = {bv::Pair_Avg_Coord(1, 2), bv::Pair_R0(2, 1), bv::Pair_Cutoff(1, 2),
                         bv::Pair_Morse_D0(2, 1), bv::Pair_Rmin(1, 2), bv::Pair_Alpha(2, 1)};
    for (int k = 0; k < 6; ++k) EXPECT_EQ(got[k], expected[k]) << k;
    EXPECT_EQ(bv::Pair_Ref(1, 2), 33);
    // Li with Li is no cation-anion pair, so its entry stays zero.
    EXPECT_EQ(bv::Pair_Morse_D0(1, 1), 0.0f);
    EXPECT_FALSE(bv::BVEL_Species_Table.has_value());
}

// Runs configurations that the energy set-up must reject, with the exact message, and then one
// that only a user line makes acceptable.
TEST(EnergyLandscapeSetUp, FailuresAndUserLines)
{
    struct Case {
        std::vector<std::pair<const char*, float>> ions;
        std::vector<std::string> lines;
        bool soft;
        const char* message;
    };
    // Without the soft option only oxides are tabulated, so F-1 is refused at once. RE+3 is
    // refused like TI+2, which has no row. The first user line for U+6 has five numbers where six
    // are needed; the second has six fields, the last not a number. With the soft option N-3 is a
    // known anion without a value for FE+3, while P-3 and C-4 are no anions of that table.
    const Case cases[] = {
        {{{"Li", 1}, {"O", -2}, {"F", -1}}, {}, false, " Anion not found on the internal list: F-1"},
        {{{"Ti", 2}, {"O", -2}}, {}, false, " Cation not found on the internal list: TI+2"},
        {{{"Re", 3}, {"O", -2}}, {}, false, " Cation not found on the internal list: RE+3"},
        {{{"U", 6}, {"O", -2}}, {"U+6 O-2 6 2.0 5.5 1.0 2.2"}, false,
         "Cation-Anion {Nc,R0,D0,Rmin,alpha} parameters must be provided"},
        {{{"U", 6}, {"O", -2}}, {"U+6 O-2 6 2.0 5.5 1.0 2.2 x"}, false,
         "A value of a user energy-landscape line is not a number: \"x\" is not a number"},
        {{{"Fe", 3}, {"S", -2}}, {}, true, " Bond-Valence parameters not found for pair: FE+3-S-2"},
        {{{"Fe", 3}, {"N", -3}}, {}, true, " Bond-Valence parameters not found for pair: FE+3-N-3"},
        {{{"Li", 1}, {"P", -3}}, {}, true, " Anion not found on the internal list: P-3"},
        {{{"Li", 1}, {"C", -4}}, {}, true, " Anion not found on the internal list: C-4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        auto cfg = Config(c.ions);
        // The configuration itself must be valid, so that the error checked below belongs to the
        // parameter set-up.
        ASSERT_FALSE(bv::BV_Error_Flag);
        bv::Set_BVEL_Parameter_Tables(cfg, c.lines, c.soft);
        EXPECT_TRUE(bv::BV_Error_Flag);
        EXPECT_EQ(bv::BV_Error_Text.trimmed(), c.message);
    }
    // A cation the oxide table lacks takes the user's line.
    auto u = Config({{"U", 6}, {"O", -2}});
    // The six numbers are Nc, R0, cut-off, D0, Rmin and alpha, so D0 is 1.0 and alpha 2.1 in the
    // checks below.
    const std::vector<std::string> lines = {"U+6 O-2 6 2.0 5.5 1.0 2.2 2.1"};
    bv::Set_BVEL_Parameter_Tables(u, lines);
    ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
    EXPECT_FLOAT_EQ(bv::Pair_Alpha(2, 1), 2.1f);
    EXPECT_FLOAT_EQ(bv::Pair_Morse_D0(1, 2), 1.0f);
    // Values given by the user carry reference 0, unlike the 33 of the oxide table.
    EXPECT_EQ(bv::Pair_Ref(1, 2), 0);
}

TEST(EnergyLandscapeSetUp, SoftBranchDerivesRminAndD0)
{
    // From the soft pair table and the atomic properties, with the set-up's own forms:
    // Rmin = (0.9185 + 0.2285 |sigma_c - sigma_a|) R0 - b ln(V/Nc),
    // D0 = 14.4 sqrt(|V V'|) b^2 / (sqrt(n n') Rmin) for Ti4+ (class 2), 14.4 |V V'| b^2 /
    // (2 sqrt(n n') Rmin) for Li+ and Si4+ (class 1).
    struct Case {
        const char* cation;
        float charge;
        const char* anion;
        float anion_charge;
        float r0, b, nc, sigma_c, sigma_a;
        // Charges, the product of the two principal quantum numbers (Li-S: 2 * 3 = 6) and the
        // element class that selects the form of D0.
        int vc, va, nn, cls;
    };
    bv::Set_SoftBV_Cation_Table();
    // Find_SoftBV_Cation gives a 1-based row, hence the -1. The reference is valid only until the
    // table is freed below.
    const auto& ti = (*bv::SoftBV_Cation_Table)[bv::Find_SoftBV_Cation("TI+4") - 1];
    const Case cases[] = {
        {"Ti", 4, "O", -2, ti.D0[0], ti.B0[0], ti.Av_Coord[0], 0.03569f, 0.14752f, 4, -2, 8, 2},
        {"Li", 1, "O", -2, 1.17096f, 0.516f, 5.021f, 0.02847f, 0.14752f, 1, -2, 4, 1},
        {"Li", 1, "S", -2, 1.46652f, 0.653f, 4.385f, 0.02847f, 0.22433f, 1, -2, 6, 1},
        {"Si", 4, "F", -1, 1.45654f, 0.529f, 6.0f, 0.01644f, 0.14262f, 4, -1, 6, 1},   // Nc 0 -> 6
    };
    // The Ti values have been copied into the cases by now. Freeing the table here lets the last
    // check show that the set-up releases what it loads itself.
    bv::Free_SoftBV_Cation_Table();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cation) + "-" + c.anion);
        auto cfg = Config({{c.cation, c.charge}, {c.anion, c.anion_charge}});
        bv::Set_BVEL_Parameter_Tables(cfg, {}, true);
        ASSERT_FALSE(bv::BV_Error_Flag) << bv::BV_Error_Text.str();
        // For Li-O: (0.9185 + 0.2285 * 0.11905) * 1.17096 - 0.516 * ln(1 / 5.021) = 1.10738 +
        // 0.83263 = 1.94001. It equals the Rmin of the oxide table.
        const double rmin = (0.9185 + 0.2285 * std::fabs(c.sigma_c - c.sigma_a)) * c.r0 - c.b * std::log(c.vc / c.nc);
        const double p = std::abs(c.vc * c.va);
        const double d0 = c.cls == 2 ? 14.4 * std::sqrt(p) * c.b * c.b / (std::sqrt(c.nn) * rmin)
                                     : 14.4 * p * c.b * c.b / (std::sqrt(c.nn) * 2.0 * rmin);
        EXPECT_NEAR(bv::Pair_Rmin(1, 2), rmin, 2e-5);
        EXPECT_NEAR(bv::Pair_Morse_D0(2, 1), d0, 2e-5);
        EXPECT_NEAR(bv::Pair_Alpha(1, 2), 1.0 / c.b, 1e-5);
        // For Si-F the table holds a coordination of 0, which would put a zero under the charge in
        // the logarithm; the set-up uses 6 instead and must report it.
        EXPECT_FLOAT_EQ(bv::Pair_Avg_Coord(1, 2), c.nc);
        EXPECT_GT(bv::Pair_Morse_D0(1, 2), 0.0f);
    }
    // Both helper tables must be gone after the set-up, as only the pair values are kept.
    EXPECT_FALSE(bv::Atomic_Properties_Table.has_value());
    EXPECT_FALSE(bv::SoftBV_Cation_Table.has_value());
}
