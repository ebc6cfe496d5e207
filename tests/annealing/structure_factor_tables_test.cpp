// The table set-up: radiation by mode text, the symmetry factor, the nearest tube line, the
// electron factor, the failures and the set-up listings.
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/capture.h"
#include "annealing/dispersion_reference.h"
#include "annealing/sf_models.h"
#include "common/space_groups.h"
#include "halvane/annealing/structure_factors/reflection_structure_factors.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"
#include "halvane/base/format.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/xray_form_factors.h"

namespace {

// Expected text for X-rays when no wavelength is given: a warning line replaces the correction,
// and the Dfp and Dfpp columns are 0.
const std::string GOLDEN_XRAY =
    "\n"
    "  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS\n"
    "  ===================================================\n"
    "\n"
    "  Missed lambda, anomalous dipersion corrections not applied   \n"
    "  The default wavelength is that of Cu-Kalpha1 spectral line  \n"
    "\n"
    "   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  Dfp  Dfpp \n"
    "\n"
    "   Number of chemically different species:   2\n"
    "\n"
    "   Atom     a1       b1       a2       b2       a3       b3       a4       b4        c      Dfp     Dfpp\n"
    "     Fe 11.76950  4.76110  7.35730  0.30720  3.52220 15.35350  2.30450 76.88050  1.03690  0.00000  0.00000\n"
    "     O   3.04850 13.27710  2.28680  5.70110  1.54630  0.32390  0.86700 32.90890  0.25080  0.00000  0.00000\n"
    "\n"
    "\n"
    "\n";
// The electron listing prints the same X-ray coefficients, but ends each row with the atomic
// number in place of the dispersion terms, since the electron factor is computed from both.
const std::string GOLDEN_ELECTRON =
    "\n"
    "  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS (For Electron Diffraction)\n"
    "  ==============================================================================\n"
    "\n"
    "\n"
    "   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  and Atomic Number \n"
    "\n"
    "   Number of chemically different species:   2\n"
    "\n"
    "   Atom     a1       b1       a2       b2       a3       b3       a4       b4        c       Z\n"
    "     Fe 11.76950  4.76110  7.35730  0.30720  3.52220 15.35350  2.30450 76.88050  1.03690     26\n"
    "     O   3.04850 13.27710  2.28680  5.70110  1.54630  0.32390  0.86700 32.90890  0.25080      8\n"
    "\n"
    "\n"
    "\n";
// The neutron listing has one length per species and writes the symbols in capitals, unlike the
// other two.
const std::string GOLDEN_NEUTRON =
    "\n"
    "  INFORMATION FROM TABULATED NEUTRON SCATTERING FACTORS\n"
    "  ===================================================\n"
    "\n"
    "  FERMI LENGTHS \n"
    "   Number of chemically different species:   2\n"
    "\n"
    "   Atom     Fermi Length [10^(-12) cm]\n"
    "     FE         0.945000\n"
    "     O          0.580300\n"
    "\n"
    "\n"
    "\n";
// The reflection listing: its title (two empty lines first unless no mode is given), then the
// same heading and rows (the values are checked against cctbx in reference_structure_factors_test).
const std::string LIST_BODY =
    "\n"
    "   H   K   L   Mult    SinTh/Lda       dspc          |Fc|         Phase          F-Real        F-Imag       |Fc|^2      Num\n"
    "\n"
    "   1   0   0    6       0.10000       5.00000      22.60952      44.08983      16.23928      15.73137       511.190       1\n"
    "   1  -2   3    6       0.37000       1.35135      12.92715     229.35576      -8.42023      -9.80872       167.111       2\n";
// Kept apart from the body because two of the expected listings use it, with and without the empty
// lines in front.
const std::string XRAY_TITLE =
    "    LIST OF REFLECTIONS AND STRUCTURE FACTORS(X-RAYS)\n"
    "    =================================================\n";
const std::string GOLDEN_LIST_NONE = XRAY_TITLE + LIST_BODY;
const std::string GOLDEN_LIST_NUC = "\n\n"
                                    "    LIST OF REFLECTIONS AND STRUCTURE FACTORS(NEUTRONS)\n"
                                    "    ===================================================\n" + LIST_BODY;
const std::string GOLDEN_LIST_ELE = "\n\n"
                                    "    LIST OF REFLECTIONS AND STRUCTURE FACTORS(ELECTRONS)\n"
                                    "    ====================================================\n" + LIST_BODY;
const std::string GOLDEN_LIST_OTHER = "\n\n" + XRAY_TITLE + LIST_BODY;

using namespace halvane::sfac;
using bremtok_test::sf::Atom;
using bremtok_test::sf::List;
using halvane::atoms::Atom_List_Type;
using halvane::reflections::Reflection_List_Type;

// Makes a reflection list from pairs of indices and sin(theta)/lambda. The second number is taken
// as given and not derived from a cell, so a test can choose it freely.
Reflection_List_Type Reflections(std::vector<std::pair<halvane::math3d::Vec3_I, float>> hs)
{
    Reflection_List_Type l;
    for (const auto& [h, s] : hs) {
        halvane::reflections::Reflection_Type r;
        r.Hkl = h;
        r.Stl = s;
        // An arbitrary multiplicity; it comes back in the Mult column of the reflection listing.
        r.Mult = 6;
        l.Ref.push_back(r);
    }
    // The list carries its own count beside the vector, and the two must agree.
    l.Nref = static_cast<int>(l.Ref.size());
    return l;
}

// Computes the X-ray factor of iron from the coefficient table as c plus the sum of a * exp(-b * s
// * s), as a check that does not pass through the table set-up under test.
float Fe_F0(float s)
{
    // The coefficient table has to be loaded before a row can be looked up in it.
    halvane::scattering::Set_Xray_Form_Factor_Table();
    const auto& e = halvane::scattering::Xray_Coeff_Row(halvane::scattering::Find_Xray_Coeff_Row("fe"));
    float f = e.c;
    for (int q = 0; q < 4; ++q) f += e.a[q] * std::exp(-e.b[q] * s * s);
    return f;
}

// Reads the neutron length of iron straight from the scattering tables, so the tests need no
// literal value of their own.
float Fe_Length()
{
    float b = 0;
    halvane::scattering::Get_Neutron_Scattering_Length("FE", b);
    return b;
}

// Links a mode text to the table that must hold a value afterwards. An empty optional stands for a
// call without a mode, which is not the same as an unknown text.
struct Mode_Case {
    std::optional<std::string> mode;
    const char* filled;  // "AF0", "AFP" or "none"
};

// The first three letters decide, in either case: neutrons and NEU work alike. No mode means
// X-rays, and an unknown text fills neither table without raising an error.
TEST(StructureFactorTables, ModeTextSelectsTheFiller)
{
    const Atom_List_Type atoms = List({Atom("Fe1", "Fe", "Fe", {0.1f, 0.2f, 0.3f})});
    const Reflection_List_Type refl = Reflections({{{1, 0, 0}, 0.1f}, {{1, 1, 0}, 0.14f}});
    const auto p1 = bremtok_test::Group("P 1");
    // The tables are global and one call follows another. The neutron rows come after the X-ray
    // ones and ABC comes last, so values left over from the previous mode would make a check fail.
    const std::vector<Mode_Case> cases{{std::nullopt, "AF0"}, {"Xray", "AF0"},     {"xra", "AF0"},  {"Electron", "AF0"},
                                       {"neutrons", "AFP"},   {"nuclear", "AFP"},  {"NEU", "AFP"},  {"ABC", "none"}};
    for (const Mode_Case& c : cases) {
        Setup_Structure_Factor_Tables(refl, atoms, p1, c.mode);
        const std::string name = c.mode.value_or("(none)");
        EXPECT_FALSE(SFac_Error) << name;
        // Tests for a value in AF0 exactly when it is expected there. For X-rays AFP stays 0 as
        // well, because no wavelength is given and so there is no f'.
        EXPECT_EQ(AF0(1, 1) != 0.0f, std::string(c.filled) == "AF0") << name;
        EXPECT_EQ(AFP(1) != 0.0f, std::string(c.filled) == "AFP") << name;
        // The rotated indices are filled in every mode. The first index is the operator and the
        // second the reflection; the identity leaves (1, 1, 0) as it is.
        EXPECT_EQ(HR(1, 2), (halvane::math3d::Vec3_I{1, 1, 0})) << name;
    }
}

struct Factor_Case {
    const char* group;
    int operators;  // summed per reflection
    // Operators times factor gives the number of general positions: 24 * 8 = 192 for F m -3 m, 48
    // * 4 = 192 for F d -3 m:1 and 8 * 2 = 16 for I 41 m d.
    float factor;
};

TEST(StructureFactorTables, SymmetryFactorStandsForWhatTheSumsLeaveOut)
{
    const Atom_List_Type atoms = List({Atom("Fe1", "Fe", "Fe", {0.1f, 0.2f, 0.3f})});
    const Reflection_List_Type refl = Reflections({{{1, 1, 1}, 0.2f}});
    // A centre at the origin doubles; a centre off it (origin choice 1) sums its inverted half.
    for (const Factor_Case& c : {Factor_Case{"P 1", 1, 1}, Factor_Case{"P -1", 1, 2}, Factor_Case{"F m -3 m", 24, 8},
                                 Factor_Case{"F d -3 m:1", 48, 4}, Factor_Case{"P 4/n:1", 8, 1},
                                 Factor_Case{"I 41 m d", 8, 2}}) {
        const auto g = bremtok_test::Group(c.group);
        Setup_Structure_Factor_Tables(refl, atoms, g, "XRA", 1.54059f);
        // If more operators were summed with the same factor, the structure factors would come out
        // too large, so both numbers are checked together.
        EXPECT_EQ(HR.extent(1), c.operators) << c.group;
        // AF0 already contains f' and is multiplied by the factor, while AFP keeps the plain f'.
        // The 0.2 is the sin(theta)/lambda of the one reflection above.
        EXPECT_FLOAT_EQ(AF0(1, 1), c.factor * (Fe_F0(0.2f) + AFP(1))) << c.group;
        // The imaginary part is multiplied too, otherwise it would be too small against AF0. The
        // 26 is the atomic number of iron.
        EXPECT_FLOAT_EQ(AFPP(1), c.factor * halvane::scattering::Dispersion_At_Wavelength(26, 1.54059f).Fpp) << c.group;
        // The same group again for neutrons: here AFP holds the scattering length itself and
        // therefore does take the factor.
        Setup_Structure_Factor_Tables(refl, atoms, g, "NUC");
        EXPECT_FLOAT_EQ(AFP(1), c.factor * Fe_Length()) << c.group;
    }
}

// f' and f'' at the wavelength given, not at a tube line's: Fe at 1.3 A (between Cu and Mo) and
// Pb on both sides of its L3 edge, against cctbx's Sasaki values; the listing names the table.
TEST(StructureFactorTables, DispersionAtTheWavelengthGiven)
{
    for (const auto& [symbol, lambda] : std::vector<std::pair<std::string, float>>{{"Fe", 1.3f}, {"Pb", 0.95f}, {"Pb", 0.96f}}) {
        // A new capture for each case, so the line searched for below cannot come from an earlier
        // wavelength.
        bremtok_test::Console_Capture out;
        // One atom in P 1 has the factor 1, so AFP and AFPP can be compared directly with the
        // reference values.
        Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.1f}}), List({Atom("A1", symbol.c_str(), symbol.c_str(), {0, 0, 0})}),
                                      bremtok_test::Group("P 1"), "XRA", lambda, 6);
        const auto [fp, fpp] = bremtok_test::Reference_Dispersion(symbol, lambda);
        EXPECT_NEAR(AFP(1), fp, bremtok_test::Dispersion_Tolerance) << symbol << " " << lambda;
        EXPECT_NEAR(AFPP(1), fpp, bremtok_test::Dispersion_Tolerance) << symbol << " " << lambda;
        // The wavelength is printed eight wide with five decimals, so 1.3 appears as 1.30000 with
        // one more blank in front.
        EXPECT_NE(out.text().find("   Dfp, Dfpp of " + symbol + " at lambda =" + halvane::io::Format("(f8.5)", {lambda}) +
                                  " A: Sasaki (1989), Cromer-Liberman\n"),
                  std::string::npos)
            << out.text();
    }
}

// The factor is 0.023934 * (Z - fx) / s2, where fx is the X-ray factor and s2 the square of
// sin(theta)/lambda, which is what the second argument holds.
TEST(StructureFactorTables, ElectronFactorIsMottBethe)
{
    halvane::scattering::Xray_Coeff_Type e;
    e.Z = 26;
    e.a = {10.0f, 0.0f, 0.0f, 0.0f};
    // With b left at 0 the X-ray factor is 10, so the result is 0.023934 * 16 / 0.25 = 0.023934 *
    // 64 = 1.531776.
    EXPECT_FLOAT_EQ(Electron_Form_Factor(e, 0.25f), 1.531776f);
    e.a = {4.0f, 2.0f, 0.0f, 0.0f};
    e.b = {3.0f, 0.5f, 0.0f, 0.0f};
    // At 0 the quotient cannot be formed, and its limit, the sum of a * b, takes over: 4 * 3 + 2 *
    // 0.5 = 13. The atomic number plays no part there.
    EXPECT_FLOAT_EQ(Electron_Form_Factor(e, 0.0f), 0.023934f * 13.0f);
}

// A species missing from the X-ray table sets the error, but the listing is still produced, with
// the species that were found.
TEST(StructureFactorTables, UnknownSpeciesIsReportedAndTheListingStillWritten)
{
    bremtok_test::Console_Capture out;
    Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.1f}}),
                                  List({Atom("Fe1", "Fe", "Fe", {0, 0, 0}), Atom("X1", "Xx", "XX", {0, 0, 0})}),
                                  bremtok_test::Group("P 1"), "XRA", std::nullopt, 6);
    EXPECT_TRUE(SFac_Error);
    EXPECT_EQ(SFac_Error_Message.trimmed(), "The Species xx   was not found");
    // No factor is computed after the failure, not even for the iron atom, whose species is known.
    EXPECT_EQ(AF0(1, 1), 0.0f);
    EXPECT_NE(out.text().find("   Number of chemically different species:   1"), std::string::npos);
}

// The neutron filler stops at the first species without a length. Iron comes before it in the list
// and so keeps its value, unlike in the X-ray case above.
TEST(StructureFactorTables, MissingFermiLengthStopsTheNeutronFiller)
{
    Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.1f}}),
                                  List({Atom("Fe1", "Fe", "Fe", {0, 0, 0}), Atom("Q1", "Qq", "Qq", {0, 0, 0})}),
                                  bremtok_test::Group("P 1"), "NUC");
    EXPECT_TRUE(SFac_Error);
    // The symbol is reported in capitals and padded with blanks, which explains the wide gap
    // before the verb.
    EXPECT_EQ(SFac_Error_Message.trimmed(), "The Fermi Length of Species QQ   was not found");
    EXPECT_EQ(AFP(1), Fe_Length());
}

// No atoms is a valid input: the atom side of the table gets length 0, the reflection side keeps
// its one entry, and the tables still count as ready.
TEST(StructureFactorTables, EmptyAtomListBuildsEmptyTables)
{
    bremtok_test::Console_Capture out;
    Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.1f}}), List({}), bremtok_test::Group("P 1"), "NUC", std::nullopt, 6);
    EXPECT_FALSE(SFac_Error);
    EXPECT_EQ(AF0.extent(1), 0);
    EXPECT_EQ(AF0.extent(2), 1);
    EXPECT_NE(out.text().find("   Number of chemically different species:   0"), std::string::npos);
    EXPECT_TRUE(SF_Tables_Ready);
}

// The listings, whole and exact.
TEST(StructureFactorTables, XrayListingWithoutWavelength)
{
    bremtok_test::Console_Capture out;
    // Three atoms of two species: the second iron atom must not add a row. Leaving out the mode
    // selects X-rays, leaving out the wavelength brings the warning, and 6 is the console unit.
    Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.1f}}),
                                  List({Atom("Fe1", "Fe", "Fe", {0, 0, 0}), Atom("Fe2", "Fe", "Fe", {0.5f, 0, 0}),
                                        Atom("O1", "O", "O", {0, 0.5f, 0})}),
                                  bremtok_test::Group("P 1"), std::nullopt, std::nullopt, 6);
    EXPECT_EQ(out.text(), GOLDEN_XRAY);
}

TEST(StructureFactorTables, ElectronAndNeutronListings)
{
    const Atom_List_Type atoms = List({Atom("Fe1", "Fe", "Fe", {0, 0, 0}), Atom("O1", "O", "O", {0, 0.5f, 0})});
    {
        // The inner blocks end each capture before the next one starts, so the two listings do not
        // mix.
        bremtok_test::Console_Capture out;
        Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.5f}}), atoms, bremtok_test::Group("P 1"), "ELE", std::nullopt, 6);
        EXPECT_EQ(out.text(), GOLDEN_ELECTRON);
    }
    {
        bremtok_test::Console_Capture out;
        Setup_Structure_Factor_Tables(Reflections({{{1, 0, 0}, 0.5f}}), atoms, bremtok_test::Group("P 1"), "NUC", std::nullopt, 6);
        EXPECT_EQ(out.text(), GOLDEN_NEUTRON);
    }
}

TEST(StructureFactorTables, ReflectionListing)
{
    const Atom_List_Type atoms = List({Atom("Fe1", "Fe", "Fe", {0.1f, 0.2f, 0.3f}, 0.5f)});
    // Not const, because Calc_Structure_Factors writes its results into the list, from which the
    // listing then reads them.
    Reflection_List_Type refl = Reflections({{{1, 0, 0}, 0.1f}, {{1, -2, 3}, 0.37f}});
    const auto g = bremtok_test::Group("P 1");
    // The tables are built before the sums, with the same mode and wavelength, so that the stored
    // values belong to one kind of radiation.
    Setup_Structure_Factor_Tables(refl, atoms, g, "XRA", 1.54059f);
    Calc_Structure_Factors(atoms, g, refl, "XRA", 1.54059f);
    // The rows stay the X-ray values calculated above for all four mode texts; the text changes
    // nothing but the title and the empty lines. In row 1 the phase of 44.09 is 36 degrees from x
    // = 0.1 plus about 8 from f''.
    for (const std::optional<std::string>& mode : {std::optional<std::string>(), std::optional<std::string>("nuclear"),
                                                  std::optional<std::string>("ele"), std::optional<std::string>("NEU")}) {
        bremtok_test::Console_Capture out;
        List_Reflections_Structure_Factors(6, refl, mode);
        EXPECT_EQ(out.text(), mode ? (*mode == "nuclear" ? GOLDEN_LIST_NUC : *mode == "ele" ? GOLDEN_LIST_ELE : GOLDEN_LIST_OTHER)
                                   : GOLDEN_LIST_NONE)
            << mode.value_or("(none)");
    }
}

}  // namespace
