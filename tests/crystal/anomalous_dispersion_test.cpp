// Anomalous-dispersion table: rows by atomic number, the stated rows, the fill and free cycle,
// every row against the Cromer-Liberman (Sasaki) and Henke compilations, and the Kissel rows
// against their source.
#include "halvane/crystal/anomalous_dispersion.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "halvane/crystal/elements.h"
#include "scattering_fixtures.h"

namespace hs = halvane::scattering;

namespace {

TEST(DispersionTable, RowsFollowAtomicNumber)
{
    hs::Set_Dispersion_Table();
    ASSERT_EQ(hs::Dispersion_Table.size(), 98u);
    hs::Set_Element_Table();
    for (int n = 1; n <= 97; ++n) {
        std::string lower = hs::Element_Row(n).Symbol.str();
        for (char& c : lower) c = halvane::text::To_Lower(c);
        EXPECT_EQ(hs::Dispersion_Row(n).Symbol.str(), lower) << n;
    }
    EXPECT_EQ(hs::Dispersion_Row(98).Symbol.str(), "ze");
    for (int n : {1, 2, 98}) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(hs::Dispersion_Row(n).Dfp[k], 0.0f) << n;
            EXPECT_EQ(hs::Dispersion_Row(n).Dfpp[k], 0.0f) << n;
        }
    }
}

TEST(DispersionTable, StatedRows)
{
    hs::Set_Dispersion_Table();
    const hs::Dispersion_Type& fe = hs::Dispersion_Row(26);
    EXPECT_EQ(fe.Symbol.str(), "fe");
    EXPECT_EQ(fe.Dfp[2], -1.179f);  // iron with Cu K-alpha1
    EXPECT_EQ(fe.Dfpp[2], 3.204f);
    EXPECT_EQ(hs::Dispersion_Row(92).Dfp, (std::array<float, 5>{-10.93f, -7.126f, -5.359f, -10.673f, -6.735f}));
    EXPECT_EQ(hs::Dispersion_Row(97).Dfpp, (std::array<float, 5>{26.801f, 21.942f, 16.317f, 4.908f, 7.931f}));
    EXPECT_EQ(hs::Dispersion_Row(6).Dfpp[4], 0.001f);
}

TEST(DispersionTable, FillFreeCycle)
{
    hs::Free_Dispersion_Table();
    hs::Free_Dispersion_Table();
    EXPECT_FALSE(hs::Dispersion_Table_Allocated());
    hs::Set_Dispersion_Table();
    const hs::Dispersion_Type* first = hs::Dispersion_Table.data();
    const hs::Dispersion_Type copy = hs::Dispersion_Row(47);
    hs::Dispersion_Table[46].Dfp[0] = 99.0f;
    hs::Set_Dispersion_Table();
    EXPECT_EQ(hs::Dispersion_Table.data(), first);
    EXPECT_EQ(hs::Dispersion_Table.size(), 98u);
    EXPECT_EQ(hs::Dispersion_Row(47).Dfp, copy.Dfp);
    EXPECT_EQ(hs::Dispersion_Row(47).Dfpp, copy.Dfpp);
}

// f'' is proportional to the photo-absorption cross-section, never negative; and three
// decimals are all a row holds.
TEST(DispersionTable, ImaginaryPartNeverNegative)
{
    hs::Set_Dispersion_Table();
    for (const hs::Dispersion_Type& r : hs::Dispersion_Table) {
        for (int k = 0; k < 5; ++k) {
            EXPECT_GE(r.Dfpp[k], 0.0f) << r.Symbol.str() << " " << k + 1;
            EXPECT_NEAR(r.Dfp[k] * 1000.0, std::round(r.Dfp[k] * 1000.0), 1e-3);
            EXPECT_NEAR(r.Dfpp[k] * 1000.0, std::round(r.Dfpp[k] * 1000.0), 1e-3);
        }
    }
}

// Every row against Sasaki's Cromer-Liberman tabulation (Li to Bi and U), which differs from
// the printed Cromer values by a few hundredths (a few tenths for U with Ag radiation), and
// against Henke's (H to U), a different method: loosely, mainly to catch a shifted row.
TEST(DispersionTable, AgainstIndependentCompilations)
{
    hs::Set_Dispersion_Table();
    int sasaki_rows = 0, henke_rows = 0;
    for (const auto& f : scattest::Fixture_Words("dispersion_reference.txt", 174)) {
        ASSERT_EQ(f.size(), 13u);
        const int z = std::stoi(f[2]);
        ASSERT_TRUE(z >= 1 && z <= 97) << z;
        const hs::Dispersion_Type& r = hs::Dispersion_Row(z);
        std::string sym = f[1];
        for (char& c : sym) c = halvane::text::To_Lower(c);
        EXPECT_EQ(r.Symbol.trimmed(), sym);
        ++(f[0] == "sasaki" ? sasaki_rows : henke_rows);
        if (z <= 2) continue;  // hydrogen and helium are held as 0
        for (int k = 0; k < 5; ++k) {
            const double fp = scattest::Num(f[3 + k]), fpp = scattest::Num(f[8 + k]);
            if (f[0] == "sasaki") {
                const double tol = z == 92 ? 0.25 : 0.06;
                EXPECT_NEAR(r.Dfp[k], fp, tol) << sym << " slot " << k + 1;
                EXPECT_NEAR(r.Dfpp[k], fpp, tol) << sym << " slot " << k + 1;
            } else {
                // Henke's coarse grid cannot follow f' right at an edge: Cr K-alpha1 lies
                // 50 eV below the V K edge, Ag K-alpha1 46 eV above the Ru K edge.
                if ((z == 23 && k == 0) || (z == 44 && k == 4)) continue;
                EXPECT_NEAR(r.Dfp[k], fp, 0.3 + 0.02 * z + 0.1 * std::abs(fp)) << sym << " slot " << k + 1;
                EXPECT_NEAR(r.Dfpp[k], fpp, 0.1 + 0.12 * fpp) << sym << " slot " << k + 1;
            }
        }
    }
    EXPECT_EQ(sasaki_rows, 82);
    EXPECT_EQ(henke_rows, 92);
}

// The rows taken from Kissel's factors (Po to Pa, Np to Cm) are their source rounded to three
// decimals: nothing but the rounding and the float it is held in may differ, so a swapped or
// shifted row fails.
TEST(DispersionTable, KisselRowsAreTheirSourceRounded)
{
    hs::Set_Dispersion_Table();
    constexpr double rounding = 0.0005 + 4e-6;  // half the last decimal, and float spacing near 30
    for (const auto& f : scattest::Fixture_Words("dispersion_kissel.txt", 12)) {
        ASSERT_EQ(f.size(), 12u);
        const int z = std::stoi(f[1]);
        ASSERT_TRUE((z >= 84 && z <= 91) || (z >= 93 && z <= 96)) << z;
        const hs::Dispersion_Type& r = hs::Dispersion_Row(z);
        std::string sym = f[0];
        for (char& c : sym) c = halvane::text::To_Lower(c);
        EXPECT_EQ(r.Symbol.trimmed(), sym);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(r.Dfp[k], scattest::Num(f[2 + k]), rounding) << sym << " f' slot " << k + 1;
            EXPECT_NEAR(r.Dfpp[k], scattest::Num(f[7 + k]), rounding) << sym << " f'' slot " << k + 1;
        }
    }
}

}  // namespace
