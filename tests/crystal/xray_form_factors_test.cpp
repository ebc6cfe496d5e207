// X-ray form-factor table: row order and keys, the code search, the fill and free cycle, and
// f(s) of every row against cctbx's International Tables fits and the electron counts.
#include "halvane/crystal/xray_form_factors.h"

#include <cmath>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "halvane/crystal/anomalous_dispersion.h"
#include "scattering_fixtures.h"

namespace hs = halvane::scattering;

namespace {

double F(const hs::Xray_Coeff_Type& r, double s)
{
    double f = r.c;
    for (int i = 0; i < 4; ++i) f += double(r.a[i]) * std::exp(-double(r.b[i]) * s * s);
    return f;
}

double F0(const hs::Xray_Coeff_Type& r) { return double(r.a[0]) + r.a[1] + r.a[2] + r.a[3] + r.c; }

TEST(XrayFormFactors, RowsAndKeys)
{
    hs::Set_Xray_Form_Factor_Table();
    ASSERT_EQ(hs::Xray_Coeff_Table.size(), 214u);
    std::set<std::string> keys;
    for (const hs::Xray_Coeff_Type& r : hs::Xray_Coeff_Table) {
        EXPECT_TRUE(keys.insert(r.Code.str()).second) << r.Code.str();
        for (char c : r.Code.str()) EXPECT_FALSE(c >= 'A' && c <= 'Z') << r.Code.str();
        EXPECT_TRUE(r.Z >= 1 && r.Z <= 98) << r.Code.str();
    }
    EXPECT_EQ(hs::Xray_Coeff_Row(1).Code.str(), "h   ");
    EXPECT_EQ(hs::Xray_Coeff_Row(54).Code.str(), "fe+3");
    EXPECT_EQ(hs::Xray_Coeff_Row(54).Z, 26);
    EXPECT_EQ(hs::Xray_Coeff_Row(10).Code.str(), "cv  ");
    EXPECT_EQ(hs::Xray_Coeff_Row(24).Code.str(), "siv ");
    EXPECT_EQ(hs::Xray_Coeff_Row(211).Code.str(), "cf  ");
    EXPECT_EQ(hs::Xray_Coeff_Row(211).Z, 98);

    const hs::Xray_Coeff_Type& d = hs::Xray_Coeff_Row(214);
    EXPECT_EQ(d.Code.str(), "d   ");
    EXPECT_EQ(d.Z, 1);
    EXPECT_EQ(d.a, hs::Xray_Coeff_Row(1).a);
    EXPECT_EQ(d.b, hs::Xray_Coeff_Row(1).b);
    EXPECT_EQ(d.c, hs::Xray_Coeff_Row(1).c);

    // Signs and three-term rows as published.
    const hs::Xray_Coeff_Type& o1 = hs::Xray_Coeff_Row(13);
    EXPECT_EQ(o1.a[3], -20.307f);
    EXPECT_EQ(o1.b[3], -0.01404f);
    EXPECT_EQ(hs::Xray_Coeff_Row(hs::Find_Xray_Coeff_Row("ca+2")).b[0], -0.0074f);
    EXPECT_EQ(hs::Xray_Coeff_Row(hs::Find_Xray_Coeff_Row("k+1")).b[2], -0.002f);
    EXPECT_EQ(hs::Xray_Coeff_Row(hs::Find_Xray_Coeff_Row("sc+3")).b[2], -0.28604f);
    for (const char* three : {"mo+6", "pd+2", "ag+2", "cd+2", "in+3", "sb+5"}) {
        const hs::Xray_Coeff_Type& r = hs::Xray_Coeff_Row(hs::Find_Xray_Coeff_Row(three));
        EXPECT_EQ(r.a[3], 0.0f) << three;
        EXPECT_EQ(r.b[3], 0.0f) << three;
    }
}

TEST(XrayFormFactors, AddedRows)
{
    hs::Set_Xray_Form_Factor_Table();
    const hs::Xray_Coeff_Type& o2 = hs::Xray_Coeff_Row(212);
    EXPECT_EQ(o2.Code.str(), "o-2 ");
    EXPECT_EQ(o2.Z, 8);
    EXPECT_EQ(o2.a, (std::array<float, 4>{4.758f, 3.637f, 0.0f, 0.0f}));
    EXPECT_EQ(o2.b, (std::array<float, 4>{7.831f, 30.05f, 0.0f, 0.0f}));
    EXPECT_NEAR(F0(o2), 9.989, 1e-5);

    const hs::Xray_Coeff_Type& ze = hs::Xray_Coeff_Row(213);
    EXPECT_EQ(ze.Code.str(), "ze  ");
    for (double s : {0.0, 0.3, 1.0, 6.0}) EXPECT_EQ(F(ze, s), 0.0);
}

TEST(XrayFormFactors, CodeSearchIsExact)
{
    hs::Set_Xray_Form_Factor_Table();
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe  "), 52u);
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe"), 52u);  // a shorter code is a blank-padded one
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe+3"), 54u);
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("FE+3"), 0u);  // no case folding
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe3+"), 0u);  // digit before the sign
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe+4"), 0u);  // no fallback to the atom
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe+3x"), 54u); // four characters compared
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("d"), 214u);
    hs::Free_Xray_Form_Factor_Table();
    EXPECT_EQ(hs::Find_Xray_Coeff_Row("fe"), 0u);
}

TEST(XrayFormFactors, FillFreeCycle)
{
    hs::Free_Xray_Form_Factor_Table();
    EXPECT_FALSE(hs::Xray_Coeff_Table_Allocated());
    hs::Set_Xray_Form_Factor_Table();
    const hs::Xray_Coeff_Type* first = hs::Xray_Coeff_Table.data();
    hs::Xray_Coeff_Table[51].c = -1.0f;
    hs::Set_Xray_Form_Factor_Table();
    EXPECT_EQ(hs::Xray_Coeff_Table.data(), first);
    EXPECT_EQ(hs::Xray_Coeff_Table.size(), 214u);
    EXPECT_EQ(hs::Xray_Coeff_Row(52).c, 1.0369f);
    hs::Free_Xray_Form_Factor_Table();
    hs::Free_Xray_Form_Factor_Table();
    EXPECT_FALSE(hs::Xray_Coeff_Table_Allocated());
}

// Rows 1 to 211 against cctbx's evaluation of the same published fits over the whole range of
// the fits; f(0) within 0.06 of the electron count (the fits' own accuracy at s = 0).
TEST(XrayFormFactors, AgainstIt1992AndElectronCounts)
{
    hs::Set_Xray_Form_Factor_Table();
    const auto rows = scattest::Fixture_Words("xray_it1992.txt", 211);
    ASSERT_EQ(rows.size(), 211u);
    for (std::size_t n = 0; n < rows.size(); ++n) {
        const auto& f = rows[n];
        ASSERT_EQ(f.size(), 3u + 41u);
        const hs::Xray_Coeff_Type& r = hs::Xray_Coeff_Row(n + 1);
        EXPECT_EQ(r.Code.trimmed(), f[0]) << "row " << n + 1;
        EXPECT_EQ(r.Z, std::stoi(f[1])) << f[0];
        for (int i = 0; i <= 40; ++i) {
            const double s = 0.05 * i, ref = scattest::Num(f[3 + i]);
            EXPECT_NEAR(F(r, s), ref, 1e-5 * std::max(1.0, std::abs(ref))) << f[0] << " s=" << s;
        }
        EXPECT_NEAR(F0(r), std::stoi(f[2]), 0.06) << f[0];
    }
    EXPECT_NEAR(F0(hs::Xray_Coeff_Row(214)), 1.0, 0.001);  // deuterium
    EXPECT_NEAR(F0(hs::Xray_Coeff_Row(212)), 10.0, 0.02);  // the added oxide ion
}

// A symbol as structure files spell it ("Ca2+", "Ca+2", "F-", any case) takes the species cctbx
// takes for it; an ion the tables lack is its neutral atom, marked so that a caller warns; a
// symbol of no element finds nothing.
TEST(XrayFormFactors, SpeciesInEverySpellingAgainstCctbx)
{
    hs::Set_Xray_Form_Factor_Table();
    const auto rows = scattest::Fixture_Words("xray_ion_spellings.txt", 33);
    for (const auto& f : rows) {
        const hs::Xray_Species_Row found = hs::Find_Xray_Species_Row(f[0]);
        if (f[1] == "none") {
            EXPECT_EQ(found.row, 0u) << f[0];
            continue;
        }
        ASSERT_GT(found.row, 0u) << f[0];
        ASSERT_EQ(f.size(), 7u);
        const bool ion = f[0].find_first_of("+-") != std::string::npos;
        EXPECT_EQ(found.neutral, ion && f[1].find_first_of("+-") == std::string::npos) << f[0];
        const hs::Xray_Coeff_Type& r = hs::Xray_Coeff_Row(found.row);
        const double s[] = {0.0, 0.25, 0.5, 1.0, 1.5};
        for (int i = 0; i < 5; ++i) EXPECT_NEAR(F(r, s[i]), scattest::Num(f[2 + i]), 1e-4) << f[0] << " s=" << s[i];
    }
    // A code of the table is taken as it stands, a charge of three digits is none.
    EXPECT_EQ(hs::Find_Xray_Species_Row("siv").row, 24u);
    EXPECT_EQ(hs::Find_Xray_Species_Row("Fe+3").row, 54u);
    EXPECT_EQ(hs::Find_Xray_Species_Row("Fe100+").row, 0u);
    EXPECT_EQ(hs::Find_Xray_Species_Row("Fe3").row, 0u);
}

// Z is the element's row in the anomalous-dispersion table (up to berkelium).
TEST(XrayFormFactors, AtomicNumberIndexesDispersionRows)
{
    hs::Set_Xray_Form_Factor_Table();
    hs::Set_Dispersion_Table();
    for (const hs::Xray_Coeff_Type& r : hs::Xray_Coeff_Table) {
        if (r.Code.trimmed() == "ze" || r.Code.trimmed() == "d") continue;
        if (r.Z == 98) {  // californium: row 98 is the zero scatterer, so its corrections are 0
            EXPECT_EQ(hs::Dispersion_Row(98).Symbol.str(), "ze");
            continue;
        }
        const std::string sym = hs::Dispersion_Row(r.Z).Symbol.str();
        const std::string code = r.Code.str();
        const std::size_t len = sym[1] == ' ' ? 1 : 2;
        EXPECT_EQ(code.substr(0, len), sym.substr(0, len)) << code;
        EXPECT_TRUE(code.size() == len || !(code[len] >= 'a' && code[len] <= 'z') || code == "cv  " ||
                    code == "siv ")
            << code;
    }
}

}  // namespace
