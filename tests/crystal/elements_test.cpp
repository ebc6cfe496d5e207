// Element table: the rows, the look-ups by symbol, the fill and free cycle, and the neutron
// data and weights against independent compilations.
#include "halvane/crystal/elements.h"

#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "scattering_fixtures.h"

namespace hs = halvane::scattering;

namespace {

// Rows 1 to 105 sit at their atomic number. The entries after them, BS at 106, ZE at 107 and D at
// 108, reuse the Z of boron or hydrogen, so Z alone does not identify a row. Other tests in this
// suite address these three by the same fixed numbers.
TEST(ElementTable, RowsInAtomicNumberOrderThenSpecialEntries)
{
    hs::Set_Element_Table();
    // A wrong size ends the test here, before rows up to 108 are read.
    ASSERT_EQ(hs::Element_Table.size(), 108u);
    for (int n = 1; n <= 105; ++n) EXPECT_EQ(hs::Element_Row(n).Z, n) << n;
    // str() keeps the blank padding, two characters for a symbol and twelve for a name, while
    // trimmed() drops it. Code that compares with str() must therefore pad its own key, as in "H
    // ".
    EXPECT_EQ(hs::Element_Row(1).Symbol.str(), "H ");
    EXPECT_EQ(hs::Element_Row(1).Name.str(), "Hydrogen    ");
    EXPECT_EQ(hs::Element_Row(26).Symbol.str(), "FE");
    EXPECT_EQ(hs::Element_Row(13).Name.trimmed(), "Aluminum");
    EXPECT_EQ(hs::Element_Row(55).Name.trimmed(), "Cesium");
    EXPECT_EQ(hs::Element_Row(16).Name.trimmed(), "Sulfur");
    EXPECT_EQ(hs::Element_Row(104).Symbol.str(), "KU");
    EXPECT_EQ(hs::Element_Row(104).Name.str(), std::string(12, ' '));
    EXPECT_EQ(hs::Element_Row(105).Symbol.str(), "HA");

    // The boron-11 row repeats boron's weight, oxidation states, radii and absorption. The copied
    // fields are compared with the boron row itself, so a change to boron must reach row 106 as
    // well.
    const hs::Element_Type& b = hs::Element_Row(5);
    const hs::Element_Type& b11 = hs::Element_Row(106);
    EXPECT_EQ(b11.Symbol.str(), "BS");
    EXPECT_EQ(b11.Name.trimmed(), "Boron-11");
    EXPECT_EQ(b11.Z, 5);
    EXPECT_EQ(b11.Atomic_Weight, b.Atomic_Weight);
    EXPECT_EQ(b11.Oxidation_States, b.Oxidation_States);
    EXPECT_EQ(b11.Ionic_Radii, b.Ionic_Radii);
    EXPECT_EQ(b11.Absorption_Cross_Section, b.Absorption_Cross_Section);
    EXPECT_EQ(b11.Scattering_Length, 0.665f);

    // The zero scatterer has Z 1 but takes its covalent radius and atomic volume from boron, not
    // from hydrogen. Its weight, oxidation states and neutron values are zero.
    const hs::Element_Type& ze = hs::Element_Row(107);
    EXPECT_EQ(ze.Symbol.str(), "ZE");
    EXPECT_EQ(ze.Z, 1);
    EXPECT_EQ(ze.Atomic_Weight, 0.0f);
    EXPECT_EQ(ze.Covalent_Radius, b.Covalent_Radius);
    EXPECT_EQ(ze.Atomic_Volume, b.Atomic_Volume);
    EXPECT_EQ(ze.Oxidation_States, (std::array<std::int32_t, 5>{}));
    EXPECT_EQ(ze.Scattering_Length + ze.Incoherent_Cross_Section + ze.Absorption_Cross_Section, 0.0f);

    // Deuterium shares hydrogen's radius and oxidation states but has its own weight. Both of its
    // cross-sections are held at 0.
    const hs::Element_Type& h = hs::Element_Row(1);
    const hs::Element_Type& d = hs::Element_Row(108);
    EXPECT_EQ(d.Symbol.str(), "D ");
    EXPECT_EQ(d.Z, 1);
    EXPECT_EQ(d.Atomic_Weight, 2.00797f);
    EXPECT_EQ(d.Waals_Radius, h.Waals_Radius);
    EXPECT_EQ(d.Oxidation_States, h.Oxidation_States);
    EXPECT_EQ(d.Incoherent_Cross_Section, 0.0f);
    EXPECT_EQ(d.Absorption_Cross_Section, 0.0f);

    // Slot pairing as listed: carbon +2/2.6, -4/0.15, +4/0.
    const hs::Element_Type& c = hs::Element_Row(6);
    EXPECT_EQ(c.Oxidation_States, (std::array<std::int32_t, 5>{2, -4, 4, 0, 0}));
    EXPECT_EQ(c.Ionic_Radii, (std::array<float, 5>{2.6f, 0.15f, 0.0f, 0.0f, 0.0f}));
}

// Uniqueness matters beyond this test: the symbol map in NeutronDataAgainstSears1992 is filled
// with emplace, which would silently keep only the first of two equal symbols.
TEST(ElementTable, SymbolsAreUniqueUpperCase)
{
    hs::Set_Element_Table();
    std::set<std::string> seen;
    for (const hs::Element_Type& e : hs::Element_Table) {
        // insert().second is false when the symbol was already in the set, so a duplicate is
        // reported by its own text.
        EXPECT_TRUE(seen.insert(e.Symbol.str()).second) << e.Symbol.str();
        EXPECT_TRUE(e.Symbol[0] >= 'A' && e.Symbol[0] <= 'Z');
        EXPECT_TRUE(e.Symbol[1] == ' ' || (e.Symbol[1] >= 'A' && e.Symbol[1] <= 'Z'));
    }
}

// The word in what picks the look-up routine, symbol is handed over exactly as written, and
// expected is compared without tolerance.
struct Case {
    const char* what;
    const char* symbol;
    float expected;
};

// The routines differ in how they read a symbol. Letter case is ignored, as "fe" and "cd" show.
// For covalent radius and scattering length a digit or sign in second place is dropped, so "C1"
// gives carbon's 0.77 and "o2" oxygen's 0.5803; mass and volume return 0 for "C1" and "O2". "Fe3+"
// still gives iron's mass. An unknown symbol yields 1.4 as covalent radius but 0 as mass or
// length, while "Yb" and "Pa" give a covalent radius of 0, not the 1.4 fallback.
TEST(ElementLookUps, EdgeCases)
{
    float r = -1.0f;
    for (const Case& c : std::initializer_list<Case>{
             {"covalent", "Fe", 1.17f}, {"covalent", "fe", 1.17f}, {"covalent", "C1", 0.77f},
             {"covalent", "c+", 0.77f}, {"covalent", "XX", 1.4f}, {"covalent", "Yb", 0.0f},
             {"covalent", "  ", 1.4f}, {"covalent", "U", 1.42f}, {"covalent", "Pa", 0.0f},
             {"mass", "Fe", 55.847f}, {"mass", "C1", 0.0f}, {"mass", "C", 12.011f},
             {"mass", "D ", 2.00797f}, {"mass", "ZE", 0.0f}, {"mass", "Fe3+", 55.847f},
             {"volume", "Fe", 7.1f}, {"volume", "Tc", 0.0f}, {"volume", "O2", 0.0f},
             {"length", "H ", -0.3739f}, {"length", "D ", 0.6671f}, {"length", "BS", 0.665f},
             {"length", "ZE", 0.0f}, {"length", "o2", 0.5803f}, {"length", "Q", 0.0f},
             {"incoherent", "Gd", 0.0f}, {"incoherent", "h", 80.26f},
             {"absorption", "Gd", 49700.0f}, {"absorption", "cd", 2520.0f}}) {
        std::string what = c.what;
        // The result comes back through r, which is shared by all cases. A new word in the list
        // needs its own line here, or r would still hold the value of the case before.
        if (what == "covalent") hs::Get_Covalent_Radius(c.symbol, r);
        if (what == "mass") hs::Get_Atomic_Mass(c.symbol, r);
        if (what == "volume") hs::Get_Atomic_Volume(c.symbol, r);
        if (what == "length") hs::Get_Neutron_Scattering_Length(c.symbol, r);
        if (what == "incoherent") hs::Get_Incoherent_Cross_Section(c.symbol, r);
        if (what == "absorption") hs::Get_Absorption_Cross_Section(c.symbol, r);
        EXPECT_EQ(r, c.expected) << c.what << " of \"" << c.symbol << "\"";
    }
}

// The radius is found by matching the oxidation state against the element's slots. A state that is
// not listed gives 0, as for Fe 4+, and so do state 0 and an unknown symbol. "C1" is read as
// carbon here too.
TEST(ElementLookUps, IonicRadiusBySlot)
{
    struct Ion {
        const char* symbol;
        int state;
        float radius;
    };
    float r = -1.0f;
    for (const Ion& c : std::initializer_list<Ion>{{"Fe", 3, 0.64f}, {"Fe", 2, 0.76f}, {"Fe", 4, 0.0f},
                                                    {"O ", -2, 1.4f}, {"V ", 2, 0.0f}, {"V", 3, 0.74f},
                                                    {"C ", 2, 2.6f}, {"C1", -4, 0.15f}, {"Mn", 7, 0.46f},
                                                    {"Fe", 0, 0.0f}, {"Xx", 1, 0.0f}}) {
        hs::Get_Ionic_Radius(c.symbol, c.state, r);
        EXPECT_EQ(r, c.radius) << c.symbol << " " << c.state;
    }
}

// The table is global to the executable, so this test changes state that the others share. They do
// not depend on its outcome, since they fill the table themselves or go through look-ups.
TEST(ElementTable, FillFreeCycle)
{
    hs::Free_Element_Table();
    hs::Free_Element_Table();  // freeing a released table does nothing
    EXPECT_FALSE(hs::Element_Table_Allocated());
    float r = 0.0f;
    hs::Get_Covalent_Radius("Fe", r);  // the look-up fills the table
    EXPECT_EQ(r, 1.17f);
    ASSERT_EQ(hs::Element_Table.size(), 108u);

    // A second fill keeps one table with the same storage and rewrites changed rows.
    const hs::Element_Type* first = hs::Element_Table.data();
    // Element_Table counts from 0 and Element_Row from 1, so index 25 is row 26, iron. The refill
    // has to bring its radius back from 9.0 to 1.17.
    hs::Element_Table[25].Covalent_Radius = 9.0f;
    hs::Set_Element_Table();
    hs::Set_Element_Table();
    // Unchanged storage means that references and pointers to rows stay usable across a repeated
    // fill. They do not survive Free_Element_Table.
    EXPECT_EQ(hs::Element_Table.data(), first);
    EXPECT_EQ(hs::Element_Table.size(), 108u);
    EXPECT_EQ(hs::Element_Row(26).Covalent_Radius, 1.17f);

    // A second routine is tried on the released table, to show that filling on demand is not
    // special to the covalent radius.
    hs::Free_Element_Table();
    hs::Get_Neutron_Scattering_Length("Fe", r);
    EXPECT_EQ(r, 0.945f);
    EXPECT_TRUE(hs::Element_Table_Allocated());
}

// Every coherent length against periodictable's later compilation (Rauch and Waschkowski), which
// the table does not follow: within 1 % but for the elements whose value that edition revised
// (and Sm, of which it keeps only the imaginary part), which must still differ, since the Neutron
// News 1992 test above holds them. An element that periodictable has no length for is 0 in the
// table, which a neutron job refuses; the zero scatterer alone is 0 by intent.
TEST(ElementTable, NeutronLengthsAgainstPeriodictable)
{
    // Keys are compared with Symbol.str(), so one-letter symbols carry their blank, as in "V " and
    // "W ".
    const std::set<std::string> revised{"SC", "TI", "V ", "TE", "XE", "SM", "EU", "GD", "HO", "W ", "AU", "PU"};
    hs::Set_Element_Table();
    std::size_t untabulated = 0;
    for (const auto& f : scattest::Fixture_Words("neutron_periodictable.txt", 107)) {
        ASSERT_EQ(f.size(), 3u);
        const int z = std::stoi(f[1]);
        // BS and D have the Z of boron and hydrogen, so their rows are chosen by symbol; every
        // other line uses Z as its row number. D with Z 1 goes to row 108, and the Z check below
        // still holds there.
        const std::size_t row = f[0] == "BS" ? 106 : f[0] == "D" ? 108 : static_cast<std::size_t>(z);
        const hs::Element_Type& e = hs::Element_Row(row);
        ASSERT_EQ(e.Z, z) << f[0];
        const std::string key = e.Symbol.str();
        // A dash marks an element without a length. The table must then hold 0 and also report the
        // length as not tabulated, because 0 alone would not tell it from the zero scatterer.
        if (f[2] == "-") {
            EXPECT_EQ(e.Scattering_Length, 0.0f) << key;
            EXPECT_FALSE(hs::Neutron_Length_Tabulated(e)) << key;
            ++untabulated;
            continue;
        }
        EXPECT_TRUE(hs::Neutron_Length_Tabulated(e)) << key;
        const double b = scattest::Num(f[2]);
        // The allowance is 1 % plus a fixed 2e-4 that keeps it above zero for very small lengths.
        // A reference of 0.945 allows 0.00945 + 0.0002 = 0.00965. The magnitude of b is used since
        // lengths can be negative, as hydrogen's is.
        const double gap = std::abs(e.Scattering_Length - b);
        if (revised.count(key))
            EXPECT_GT(gap, 0.01 * std::abs(b) + 2e-4) << key << " now agrees with periodictable";
        else
            EXPECT_LE(gap, 0.01 * std::abs(b) + 2e-4) << key << " " << e.Scattering_Length << " vs " << b;
    }
    // Five elements from Po to Ac and the nine from Z 97 to 105 make 14.
    EXPECT_EQ(untabulated, 14u) << "Po, At, Rn, Fr, Ac, Bk, Cf to Z 105";
    const hs::Element_Type& ze = hs::Element_Row(107);
    EXPECT_EQ(ze.Symbol.str(), "ZE");
    EXPECT_EQ(ze.Scattering_Length, 0.0f);
    EXPECT_TRUE(hs::Neutron_Length_Tabulated(ze));
}

// The neutron columns against cctbx's Neutron News 1992 compilation (coherent length and
// absorption) and periodictable's (incoherent cross-section). The table's own values are kept
// where they differ; these are all such places.
TEST(ElementTable, NeutronDataAgainstSears1992)
{
    // Each listed exception is checked twice: the table must hold exactly this value, and the
    // value must still differ from the reference. An entry that is no longer an exception
    // therefore fails and has to be removed.
    const std::map<std::string, float> own_length{{"HF", 0.777f}};
    const std::map<std::string, float> own_absorption{{"NE", 0.0039f}, {"HF", 74.0f}, {"BI", 0.034f},
                                                         {"D ", 0.0f}};
    const std::map<std::string, float> own_incoherent{{"CR", 1.837f}, {"GE", 0.17f}, {"GD", 0.0f},
                                                         {"D ", 0.0f}};

    hs::Set_Element_Table();
    // The map holds pointers into Element_Table, so the table must not be freed while the map is
    // in use.
    std::map<std::string, const hs::Element_Type*> by_symbol;
    for (const hs::Element_Type& e : hs::Element_Table) by_symbol.emplace(e.Symbol.str(), &e);

    int checked = 0;
    for (const auto& f : scattest::Fixture_Words("neutron_sears.txt", 86)) {
        ASSERT_EQ(f.size(), 4u);
        // Padding and upper case turn a fixture symbol into the table's form, for example "V" into
        // "V ".
        std::string key = halvane::text::Pad(f[0], 2);
        for (char& ch : key) ch = halvane::text::To_Upper(ch);
        // This must precede the indexing below, since operator[] would insert a null pointer for a
        // missing key.
        ASSERT_TRUE(by_symbol.count(key)) << key;
        const hs::Element_Type& e = *by_symbol[key];
        const double b = scattest::Num(f[1]), a = scattest::Num(f[2]);

        if (auto it = own_length.find(key); it != own_length.end()) {
            EXPECT_EQ(e.Scattering_Length, it->second) << key;
            EXPECT_GT(std::abs(e.Scattering_Length - b), 5e-3) << key << " no longer differs";
        } else {
            EXPECT_NEAR(e.Scattering_Length, b, 5e-5 + 1e-4 * std::abs(b)) << key;
        }
        if (auto it = own_absorption.find(key); it != own_absorption.end()) {
            EXPECT_EQ(e.Absorption_Cross_Section, it->second) << key;
            EXPECT_GT(std::abs(e.Absorption_Cross_Section - a), 1e-4) << key << " no longer differs";
        } else {
            // The relative part dominates for strong absorbers: a reference of 49700 allows about
            // 4.97, while one near 0 allows 5e-5.
            EXPECT_NEAR(e.Absorption_Cross_Section, a, 5e-5 + 1e-4 * a) << key;
        }
        // A dash means no incoherent reference; the length and absorption of that line have
        // already been checked.
        if (f[3] != "-") {
            const double inc = scattest::Num(f[3]);
            if (auto it = own_incoherent.find(key); it != own_incoherent.end()) {
                EXPECT_EQ(e.Incoherent_Cross_Section, it->second) << key;
                EXPECT_GT(std::abs(e.Incoherent_Cross_Section - inc), 1e-3) << key << " no longer differs";
            } else
                EXPECT_NEAR(e.Incoherent_Cross_Section, inc, 5e-5 + 1e-4 * inc) << key;
        }
        ++checked;
    }
    EXPECT_GT(checked, 80);
}

// Standard atomic weights move in the last digits between compilations, and elements without
// stable isotopes take the mass of one long-lived isotope: within 0.1, or 4 beyond bismuth.
TEST(ElementTable, WeightsAgainstPeriodictable)
{
    hs::Set_Element_Table();
    for (const auto& f : scattest::Fixture_Words("element_masses.txt", 103)) {
        const int z = std::stoi(f[1]);
        // Z serves directly as the row number, and the symbol comparison below confirms that the
        // line and the row name the same element.
        const hs::Element_Type& e = hs::Element_Row(z);
        std::string sym = halvane::text::Pad(f[0], 2);
        for (char& ch : sym) ch = halvane::text::To_Upper(ch);
        EXPECT_EQ(e.Symbol.str(), sym);
        // Technetium, Z 43, has no stable isotope although it is lighter than bismuth, so it gets
        // the wide tolerance too. Bismuth itself, Z 83, keeps 0.1.
        const double tol = (z == 43 || z > 83) ? 4.0 : 0.1;
        EXPECT_NEAR(e.Atomic_Weight, scattest::Num(f[2]), tol) << sym;
    }
}

}  // namespace
