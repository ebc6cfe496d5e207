// Magnetic form-factor tables: row order and correspondence, the code search, the fill and
// free cycle, every published row against periodictable, <j0>(0) and the whole-ion rows
// against the dipole form of their Hund's-rule ground multiplets.
#include "halvane/crystal/magnetic_form_factors.h"

#include <cmath>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "scattering_fixtures.h"

namespace hs = halvane::scattering;

namespace {

// <j0>(s) for l = 0, s^2 times the same sum for l = 2, 4, 6.
double J(const hs::Magnetic_Coeff_Type& r, int l, double s)
{
    // The seven coefficients are three pairs of amplitude and exponent followed by a constant.
    // Each is widened to double first, so the sum adds no single-precision rounding of its own.
    // Orders 2, 4 and 6 share one formula and vanish at s = 0.
    const auto& c = r.Coeff;
    const double s2 = s * s;
    const double v = double(c[0]) * std::exp(-double(c[1]) * s2) + double(c[2]) * std::exp(-double(c[3]) * s2) +
                     double(c[4]) * std::exp(-double(c[5]) * s2) + double(c[6]);
    return l == 0 ? v : s2 * v;
}

// At s = 0 every exponential is 1, so the amplitudes and the constant add up to the value there.
// Row 1 gives 0.2512 + 0.329 + 0.4235 - 0.0043 = 0.9994.
double Sum(const hs::Magnetic_Coeff_Type& r) { return double(r.Coeff[0]) + r.Coeff[2] + r.Coeff[4] + r.Coeff[6]; }

// One row number found in the <j0> table serves the other tables. Rows 1 to 97 match <j2> and <j4>
// directly, and rows 59 to 97 match <j6> rows 1 to 39 after subtracting 58. Inserting or moving a
// row in one table breaks this pairing unless the others follow.
TEST(MagneticFormFactors, SizesKeysAndCorrespondence)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    ASSERT_EQ(hs::Magnetic_J0_Table.size(), 119u);
    ASSERT_EQ(hs::Magnetic_J2_Table.size(), 97u);
    ASSERT_EQ(hs::Magnetic_J4_Table.size(), 97u);
    ASSERT_EQ(hs::Magnetic_J6_Table.size(), 39u);
    for (std::size_t i = 1; i <= 97; ++i) {
        const std::string k0 = hs::Magnetic_J0_Row(i).Code.str();
        EXPECT_EQ(k0[0], 'M') << i;
        // The companion code drops the leading M and gains a blank to stay four characters wide:
        // "MFE3" becomes "FE3 ".
        EXPECT_EQ(hs::Magnetic_J2_Row(i).Code.str(), k0.substr(1) + " ") << i;
        EXPECT_EQ(hs::Magnetic_J4_Row(i).Code.str(), k0.substr(1) + " ") << i;
    }
    for (std::size_t k = 1; k <= 39; ++k)
        EXPECT_EQ(hs::Magnetic_J6_Row(k).Code.str(), hs::Magnetic_J0_Row(k + 58).Code.str().substr(1) + " ");
    for (std::size_t i = 101; i <= 119; ++i) EXPECT_EQ(hs::Magnetic_J0_Row(i).Code[0], 'J') << i;
    for (const auto& r : hs::Magnetic_J0_Table)
        for (char c : r.Code.str()) EXPECT_FALSE(c >= 'a' && c <= 'z') << r.Code.str();
}

// The search returns a row number counted from 1, and 0 when nothing matches. Trailing blanks do
// not matter, but case does: "mfe3" is not found, so callers must convert to upper case first.
TEST(MagneticFormFactors, CodeSearchAndCompanionRows)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MFE3"), 27u);
    EXPECT_EQ(hs::Magnetic_J2_Row(27).Code.str(), "FE3 ");
    EXPECT_EQ(hs::Magnetic_J4_Row(27).Code.str(), "FE3 ");
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MU3 "), 80u);
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MU3"), 80u);
    EXPECT_EQ(hs::Magnetic_J6_Row(80 - hs::Magnetic_J6_Row_Offset).Code.str(), "U3  ");
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MPR3"), 97u);
    EXPECT_EQ(hs::Magnetic_J6_Row(39).Code.str(), "PR3 ");
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MCE2"), 59u);
    EXPECT_EQ(hs::Magnetic_J6_Row(1).Code.str(), "CE2 ");
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("JCE3"), 102u);
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("JHO2"), 111u);
    // JHO2 stands in two rows and the search returns the first, 111. Equal coefficients make it
    // irrelevant which one is used.
    EXPECT_EQ(hs::Magnetic_J0_Row(112).Code.str(), "JHO2");
    EXPECT_EQ(hs::Magnetic_J0_Row(112).Coeff, hs::Magnetic_J0_Row(111).Coeff);
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("mfe3"), 0u);
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MFE5"), 0u);
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MO1"), 98u);   // oxygen, not molybdenum
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MMO1"), 50u);  // molybdenum 1+
    for (double s : {0.0, 0.2, 0.7, 2.0}) {
        EXPECT_EQ(J(hs::Magnetic_J0_Row(99), 0, s), 0.0);   // MXX1
        EXPECT_EQ(J(hs::Magnetic_J0_Row(100), 0, s), 0.0);  // MXX2
    }
}

TEST(MagneticFormFactors, StatedValues)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    using C = std::array<float, 7>;
    EXPECT_EQ(hs::Magnetic_J0_Row(1).Coeff, (C{0.2512f, 90.0296f, 0.329f, 39.4021f, 0.4235f, 14.3222f, -0.0043f}));
    EXPECT_EQ(hs::Magnetic_J2_Row(38).Coeff, hs::Magnetic_J2_Row(37).Coeff);
    EXPECT_EQ(hs::Magnetic_J2_Row(38).Coeff, (C{1.1612f, 7.7f, 1.0027f, 3.263f, 0.2719f, 1.378f, 0.0025f}));
    // The third and fourth terms nearly cancel: 0.7405 + 0.29237 - 1.78834 + 1.75568 = 1.00021. A
    // slip in either large number would shift the whole curve, so the row is held exactly.
    EXPECT_EQ(hs::Magnetic_J0_Row(23).Coeff, (C{0.7405f, 5.07409f, 0.29237f, 11.66547f, -1.78834f, 0.00593f, 1.75568f}));
    const hs::Magnetic_Coeff_Type& tm3 = hs::Magnetic_J6_Row(hs::Find_Magnetic_J0_Row("MTM3") - 58);
    EXPECT_EQ(tm3.Coeff[4], 3.9459f);
    EXPECT_EQ(tm3.Coeff[5], 0.002f);
    EXPECT_EQ(tm3.Coeff[6], -3.9076f);
    // Row 119, under a J code, repeats the oxygen row 98.
    EXPECT_EQ(hs::Magnetic_J0_Row(119).Coeff, hs::Magnetic_J0_Row(98).Coeff);
}

TEST(MagneticFormFactors, FillFreeCycle)
{
    hs::Free_Magnetic_Form_Factor_Tables();
    hs::Free_Magnetic_Form_Factor_Tables();
    EXPECT_FALSE(hs::Magnetic_Tables_Allocated());
    EXPECT_TRUE(hs::Magnetic_J6_Table.empty());
    // Unlike the element look-ups, the search does not fill the tables. On released tables it
    // reports 0, the same answer as for an unknown code, so the fill has to come first.
    EXPECT_EQ(hs::Find_Magnetic_J0_Row("MFE3"), 0u);
    hs::Set_Magnetic_Form_Factor_Tables();
    const auto* first = hs::Magnetic_J4_Table.data();
    // The first coefficient is spoiled to show that a second fill rewrites the rows in place: the
    // storage stays the same and 1.342 returns.
    hs::Magnetic_J4_Table[0].Coeff[0] = 5.0f;
    hs::Set_Magnetic_Form_Factor_Tables();
    EXPECT_EQ(hs::Magnetic_J4_Table.data(), first);
    EXPECT_EQ(hs::Magnetic_J4_Row(1).Coeff[0], 1.342f);
    // 119 + 97 + 97 + 39 = 352 rows, so repeated filling has not appended any.
    EXPECT_EQ(hs::Magnetic_J0_Table.size() + hs::Magnetic_J2_Table.size() + hs::Magnetic_J4_Table.size() +
                  hs::Magnetic_J6_Table.size(),
              352u);
}

// The <j0> form factor is normalised to 1 at s = 0 for the published ions; the whole-ion rows
// within 0.002 of 1, with the two stated exceptions.
TEST(MagneticFormFactors, J0AtZero)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    // Rows 99 and 100 are left out of both loops because they are zero throughout and cannot sum
    // to 1.
    for (std::size_t i = 1; i <= 98; ++i) EXPECT_NEAR(Sum(hs::Magnetic_J0_Row(i)), 1.0, 0.011) << i;
    for (std::size_t i = 101; i <= 119; ++i) {
        const std::string code = hs::Magnetic_J0_Row(i).Code.str();
        const double expected = code == "JND2" ? 1.014 : code == "JDY3" ? 1.132 : 1.0;
        EXPECT_NEAR(Sum(hs::Magnetic_J0_Row(i)), expected, 0.002) << code;
    }
}

// Every <j0>, <j2>, <j4>, <j6> and whole-ion row that periodictable holds, over s = 0 to 1.2.
TEST(MagneticFormFactors, AgainstPeriodictable)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    int compared = 0;
    for (const auto& f : scattest::Fixture_Words("magnetic_periodictable.txt", 343)) {
        // Three words name the kind, element and charge, and 25 values follow. The check comes
        // before any of them is indexed.
        ASSERT_EQ(f.size(), 3u + 25u);
        const std::string& kind = f[0];
        std::string sym = f[1];
        for (char& c : sym) c = halvane::text::To_Upper(c);
        // The kinds j2, j4 and j6 also build an M code, because the row is always searched in the
        // <j0> table. "Fe" with charge 3 becomes "MFE3", row 27.
        const std::string code = (kind == "J" ? "J" : "M") + sym + f[2];
        const std::size_t row = hs::Find_Magnetic_J0_Row(code);
        ASSERT_NE(row, 0u) << kind << " " << code;
        // An unknown kind leaves the pointer null and is caught by the assertion before J
        // dereferences it.
        const hs::Magnetic_Coeff_Type* r = nullptr;
        int l = 0;
        if (kind == "j0" || kind == "J") r = &hs::Magnetic_J0_Row(row);
        if (kind == "j2") { r = &hs::Magnetic_J2_Row(row); l = 2; }
        if (kind == "j4") { r = &hs::Magnetic_J4_Row(row); l = 4; }
        if (kind == "j6") { r = &hs::Magnetic_J6_Row(row - hs::Magnetic_J6_Row_Offset); l = 6; }
        ASSERT_NE(r, nullptr) << kind;
        for (int i = 0; i < 25; ++i) {
            const double s = 0.05 * i;
            EXPECT_NEAR(J(*r, l, s), scattest::Num(f[3 + i]), 2e-4) << kind << " " << code << " s=" << s;
        }
        ++compared;
    }
    EXPECT_GT(compared, 330);
}

// Lande g of the Hund's-rule ground multiplet of 4f^n.
double Lande_G_4f(int n)
{
    int up = std::min(n, 7), down = n - up;
    const double S = 0.5 * (up - down);
    int L = 0;
    for (int i = 0; i < up; ++i) L += 3 - i;
    for (int i = 0; i < down; ++i) L += 3 - i;
    // Below half filling the ground level has the smallest J, |L - S|, and from half filling on
    // the largest, L + S.
    const double Jv = n < 7 ? std::abs(L - S) : L + S;
    // J is 0 for n = 0, 6 and 14, where the formula would divide 0 by 0.
    if (Jv == 0.0) return 0.0;
    return 1.0 + (Jv * (Jv + 1) + S * (S + 1) - L * (L + 1)) / (2.0 * Jv * (Jv + 1));
}

// The named whole-ion rows follow <j0> + ((2 - g)/g) <j2> of their ground multiplet within
// 0.006 up to s = 0.6.
TEST(MagneticFormFactors, WholeIonRowsFollowTheDipoleForm)
{
    hs::Set_Magnetic_Form_Factor_Tables();
    // 4f count: the rare earth's 4f^(Z - 54 - charge) with La at 4f^0.
    const std::map<std::string, int> z{{"CE", 58}, {"PR", 59}, {"ND", 60}, {"TB", 65}, {"DY", 66},
                                       {"HO", 67}, {"ER", 68}, {"TM", 69}, {"YB", 70}};
    // JDY3 is not among the codes: its sum of 1.132 at s = 0 cannot match a dipole form that
    // starts near 1.
    for (const char* code : {"JCE2", "JPR3", "JND3", "JTB2", "JTB3", "JDY2", "JHO2", "JHO3", "JER2", "JER3",
                             "JTM2", "JTM3", "JYB3"}) {
        const std::string c = code;
        const std::string el = c.substr(1, 2);
        const int charge = c[3] - '0';
        // This equals Z - 54 - charge. JTB2 gives 65 - 57 + 3 - 2 = 9 electrons.
        const int n4f = z.at(el) - 57 + 3 - charge;
        const double g = Lande_G_4f(n4f);
        const std::size_t whole = hs::Find_Magnetic_J0_Row(code);
        const std::size_t ion = hs::Find_Magnetic_J0_Row("M" + c.substr(1));
        ASSERT_NE(whole, 0u) << code;
        ASSERT_NE(ion, 0u) << code;
        // The ion's row number is also used in the <j2> table, which ends at 97.
        ASSERT_LE(ion, 97u);
        for (int i = 0; i <= 12; ++i) {
            const double s = 0.05 * i;
            // None of the listed ions has 0, 6 or 14 electrons in 4f, so g is not the 0 returned
            // for J = 0 and the division is defined. For g = 4/3 the weight of <j2> is 0.5.
            const double dipole = J(hs::Magnetic_J0_Row(ion), 0, s) + (2.0 - g) / g * J(hs::Magnetic_J2_Row(ion), 2, s);
            EXPECT_NEAR(J(hs::Magnetic_J0_Row(whole), 0, s), dipole, 0.006) << code << " g=" << g << " s=" << s;
        }
    }
}

}  // namespace
