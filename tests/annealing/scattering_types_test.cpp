// The additional scattering lines, the form factor and the species set-up of an atom list.
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "annealing/dispersion_reference.h"
#include "annealing/sf_models.h"
#include "common/capture.h"
#include "halvane/annealing/structure_factors/scattering_types.h"
#include "halvane/annealing/structure_factors/scatterer_factors.h"
#include "halvane/base/format.h"
#include "halvane/crystal/dispersion_curves.h"
#include "halvane/crystal/elements.h"
#include "halvane/crystal/xray_form_factors.h"

namespace {

// Dfp and Dfpp as the listing writes them at 0.70932 A (their values are checked against cctbx
// below; here the layout).
std::string Dispersion_Columns(int z)
{
    const halvane::scattering::Dispersion_Value d = halvane::scattering::Dispersion_At_Wavelength(z, 0.70932f);
    // Each value takes nine characters with five decimals and no separator, so the 18 characters
    // can be appended straight after the c column of a golden row.
    return halvane::io::Format("(2f9.5)", {d.Fp, d.Fpp});
}

// The expected text is matched in full, down to blank lines and trailing blanks. The dispersion
// columns are the one computed part, and they are filled in while this constant is initialised,
// before a test runs.
const std::string GOLDEN_SPECIES =
    "\n"
    "  WAVELENGTH:   0.709320 Angstroms\n"
    "\n"
    "  INFORMATION FROM TABULATED NEUTRON SCATTERING FACTORS\n"
    "  ===================================================\n"
    "\n"
    "  FERMI LENGTHS \n"
    "   Number of chemically different species:   2\n"
    "\n"
    "   Atom     Fermi Length (Br,Bi)[10^(-12) cm]      Atomic Number\n"
    "     Fe      0.945000  0.000000                          26\n"
    "     O       0.580300  0.000000                           8\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "  INFORMATION FROM TABULATED X-RAY SCATTERING FACTORS\n"
    "  ===================================================\n"
    "\n"
    "\n"
    "   ATOMIC SCATTERING FACTOR COEFFICIENTS: {A(i),B(i),I=1,4},C  Dfp  Dfpp \n"
    "\n"
    "   Number of chemically different species:   2\n"
    "\n"
    " Atom(ScF)  Atom(ScFX)           a1       b1       a2       b2       a3       b3       a4       b4        c      Dfp     Dfpp\n"
    "  Fe            fe           11.76950  4.76110  7.35730  0.30720  3.52220 15.35350  2.30450 76.88050  1.03690" +
    Dispersion_Columns(26) + "\n"
    "  O             o             3.04850 13.27710  2.28680  5.70110  1.54630  0.32390  0.86700 32.90890  0.25080" +
    Dispersion_Columns(8) + "\n"
    "   Dfp, Dfpp of FE at lambda = 0.70932 A: Sasaki (1989), Cromer-Liberman\n"
    "   Dfp, Dfpp of O at lambda = 0.70932 A: Sasaki (1989), Cromer-Liberman\n"
    "\n"
    "\n"
    "\n";

using namespace halvane::sfac;
using halvane::structure_files::File_Lines_Type;

File_Lines_Type Lines(std::vector<std::string> lines)
{
    // The count is taken from f.Lines after the move, because the parameter no longer holds the
    // lines by then. Num_Lines has to agree with the vector.
    File_Lines_Type f;
    f.Lines = std::move(lines);
    f.Num_Lines = static_cast<int>(f.Lines.size());
    return f;
}

// The species count is compared for refused input too, where 0 is expected: a failed read must not
// leave a partial count behind.
struct Line_Case {
    std::vector<std::string> lines;
    bool ok;
    int species;
    std::string message;
};

TEST(AdditionalScatteringLines, ReadOrRefused)
{
    // Repeating one symbol shows that the limit counts entries and not distinct species: 20 equal
    // lines pass and give 20 entries, the 21st makes the read fail.
    const std::string many_b = "B_Fe 0.9 0.0";
    // Keywords are accepted in lower case (b_Fe), and lines without a known keyword are skipped
    // without an error. A B_ and a DELT_ line for the same element stay two entries, hence 2 in
    // the first case.
    const std::vector<Line_Case> cases{
        {{"b_Fe 0.945 0.001", "title line", "DELT_Fe -1.2 3.2"}, true, 2, ""},
        {{"XCOEFF_Mn4+ 1 2 3 4 0.1 0.2 0.3 0.4 0.5"}, true, 1, ""},
        {{"no scattering here", "CELL 5 5 5"}, true, 0, ""},
        {{"B_Fe 0.9"}, false, 0, "Error reading scattering length on line containing: B_Fe 0.9"},
        {{"DELT_O x y"}, false, 0, "Error reading anomalous scattering terms on line containing: DELT_O x y"},
        {{"XCOEFF_C 1 2 3"}, false, 0, "Error reading X-ray scattering coefficients on line containing: XCOEFF_C 1 2 3"},
        {{"B_" + std::string(140, 'x')}, false, 0, "Error reading scattering length on line containing: B_" + std::string(130, 'x')},
        {std::vector<std::string>(20, many_b), true, 20, ""},
        {std::vector<std::string>(21, many_b), false, 0, "The number of additional scattering factors is limited to  20 !!!"},
    };
    for (const Line_Case& c : cases) {
        Species_Scattering_Type t;
        // Starting from the opposite of the expected result makes the check fail if the reader
        // returns without setting ok.
        bool ok = !c.ok;
        std::string message;
        Read_Additional_Scattering_Factors(Lines(c.lines), t, ok, message);
        EXPECT_EQ(ok, c.ok) << c.lines[0];
        EXPECT_EQ(t.Num_Species, c.species) << c.lines[0];
        // Only the first 150 characters are compared. For the long B_ line these are 52 characters
        // of fixed text, the two of B_ and 96 of the x's, so the case does not depend on where the
        // message is finally cut.
        EXPECT_EQ(message.substr(0, std::min<std::size_t>(message.size(), 150)), c.message.substr(0, 150)) << c.lines[0];
    }
}

TEST(AdditionalScatteringLines, EntriesKeepWhatTheirLinesGive)
{
    Species_Scattering_Type t;
    bool ok = false;
    std::string message(60, '#');  // a message of fixed length is blanked first
    // Three lines give three entries in line order. The two Fe lines are not merged, so each
    // leaves at 0 what the other one gives: Dfp[0] and Br[1] are checked for that.
    Read_Additional_Scattering_Factors(
        Lines({"b_Fe 0.945 0.001", "DELT_Fe -1.2 3.2", "XCOEFF_Mn4+xyz 1 2 3 4 0.1 0.2 0.3 0.4 0.5"}), t, ok, message);
    ASSERT_TRUE(ok);
    EXPECT_EQ(message, std::string(60, ' '));
    ASSERT_EQ(t.Num_Species, 3);
    // Symbols are padded with blanks to six characters, and the comparison includes the padding.
    EXPECT_EQ(t.Symbol[0].value, "Fe    ");
    EXPECT_FLOAT_EQ(t.Br[0], 0.945f);
    EXPECT_FLOAT_EQ(t.Bi[0], 0.001f);
    EXPECT_EQ(t.Dfp[0], 0.0f);
    EXPECT_FLOAT_EQ(t.Dfp[1], -1.2f);
    EXPECT_FLOAT_EQ(t.Dfpp[1], 3.2f);
    EXPECT_EQ(t.Br[1], 0.0f);
    // Four characters of the name are kept and then padded: cutting Mn4+xyz at the field width of
    // six would have left Mn4+xy.
    EXPECT_EQ(t.Symbol[2].value, "Mn4+  ");
    EXPECT_EQ(t.Xray[2].Code.value, "Mn4+");
    // Reading a line does not look the element up, so the atomic number stays 0 in the entry.
    EXPECT_EQ(t.Xray[2].Z, 0);
    // The nine numbers are taken as four a, then four b, then c. The a and b values are not
    // interleaved as they are in the printed table, so b[3] is the eighth number, 0.4, and c the
    // ninth, 0.5.
    EXPECT_EQ(t.Xray[2].a, (std::array<float, 4>{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(t.Xray[2].b[3], 0.4f);
    EXPECT_FLOAT_EQ(t.Xray[2].c, 0.5f);
}

TEST(AdditionalScatteringLines, FormFactorAtZeroIsTheSumOfItsCoefficients)
{
    const std::array<float, 4> a{1.5f, 2.25f, 0.5f, 0.125f}, b{10, 3, 1, 0.2f};
    // At 0 the exponentials are all 1, which leaves 1.5 + 2.25 + 0.5 + 0.125 + 0.75 = 5.125.
    EXPECT_FLOAT_EQ(Xray_Form_Factor(0.0f, a, b, 0.75f), 5.125f);
    // The function squares its first argument: 0.5 gives 0.25, so b = 10 becomes exp(-2.5) and b =
    // 0.2 becomes exp(-0.05). A caller must not pass the square.
    EXPECT_FLOAT_EQ(Xray_Form_Factor(0.5f, a, b, 0.75f),
                    1.5f * std::exp(-2.5f) + 2.25f * std::exp(-0.75f) + 0.5f * std::exp(-0.25f) + 0.125f * std::exp(-0.05f) + 0.75f);
    Species_Scattering_Type t;
    Allocate_Scattering_Species(3, t);
    EXPECT_EQ(t.Symbol.size(), 3u);
    EXPECT_EQ(t.Xray[2].Z, 0);
    // The same object is allocated again after holding three species. A negative count is stored
    // as given, but the arrays must come out empty and not keep their old length.
    Allocate_Scattering_Species(-2, t);
    EXPECT_EQ(t.Num_Species, -2);
    EXPECT_TRUE(t.Br.empty());
}

// The chemical symbol also serves as the label, since these tests tell atoms apart by position.
halvane::atoms::Atom_Type Atom(const char* chem, const char* sfac) { return bremtok_test::sf::Atom(chem, chem, sfac); }

using bremtok_test::sf::List;

struct Species_Case {
    std::vector<std::pair<const char*, const char*>> atoms;  // chemical and scattering symbols
    bool ok;
    std::string message;            // with ok false
    std::vector<std::string> codes;  // the X-ray entries found, per species
};

TEST(ScatteringSpecies, KeyRuleAndFailures)
{
    // The species is keyed on the chemical symbol, so Fe with scattering symbols Fe and Fe+3 is
    // one species, and its X-ray entry is the one found for the first atom. Digits without a sign,
    // as in Fe1 or O12, lead to the neutral atom without a warning.
    const std::vector<Species_Case> cases{
        // Both spellings of an ion; a charge the table lacks gives the neutral atom (and a warning).
        {{{"Fe", "Fe3+"}, {"O", "O"}}, true, "", {"fe+3", "o"}},
        {{{"Fe", "Fe+3"}, {"O", "O"}}, true, "", {"fe+3", "o"}},
        {{{"Fe", "Fe5+"}, {"O", "O2-"}}, true, "", {"fe", "o-2"}},
        {{{"Fe", "Fe1"}, {"O", "O12"}}, true, "", {"fe", "o"}},
        {{{"Fe", "Fe"}, {"Fe", "Fe+3"}}, true, "", {"fe"}},
        {{{"Xx", "Xx"}}, false, "The Fermi Length of Species XX   was not found", {}},
    };
    for (const Species_Case& c : cases) {
        std::vector<halvane::atoms::Atom_Type> v;
        for (const auto& [chem, sfac] : c.atoms) v.push_back(Atom(chem, sfac));
        auto atoms = List(v);
        Species_Scattering_Type t;
        bool ok = !c.ok;
        std::string message;
        Set_Scattering_Species(atoms, t, ok, message);
        EXPECT_EQ(ok, c.ok) << c.atoms[0].second;
        if (!c.ok) {
            EXPECT_EQ(message, c.message);
            // After a refusal just the flag and the message are checked; the contents of t are not
            // compared.
            continue;
        }
        // This stops the test on a mismatch because the loop below indexes t.Xray by the expected
        // number of codes.
        ASSERT_EQ(t.Num_Species, static_cast<int>(c.codes.size()));
        for (std::size_t u = 0; u < c.codes.size(); ++u) EXPECT_EQ(t.Xray[u].Code.trimmed(), c.codes[u]);
        // The warning list is shared between calls. The Fe1 case follows Fe5+ and expects an empty
        // list, so each set-up has to clear what the previous one left.
        const bool neutral = std::string(c.atoms[0].second) == "Fe5+";
        EXPECT_EQ(SFac_Warnings, neutral ? std::vector<std::string>{"The species Fe5+ is not in the X-ray table: the "
                                                                    "neutral atom Fe is taken"}
                                         : std::vector<std::string>{})
            << c.atoms[0].second;
    }
}

TEST(ScatteringSpecies, AtomsAreMarkedAndTheLastAtomNamesItsSpecies)
{
    // The spellings fe and FE must fold into one species, while the scattering symbols Fe and Fe+3
    // differ. That makes it visible which atom supplies which part of the species.
    auto atoms = List({Atom("fe", "Fe"), Atom("O", "O"), Atom("FE", "Fe+3")});
    Species_Scattering_Type t;
    bool ok = false;
    std::string message;
    Set_Scattering_Species(atoms, t, ok, message, 1.54059f);
    ASSERT_TRUE(ok) << message;
    ASSERT_EQ(t.Num_Species, 2);
    EXPECT_EQ(atoms.Atoms[0].Chem_Symbol.value, "Fe");
    EXPECT_EQ(atoms.Atoms[2].Chem_Symbol.value, "Fe");
    EXPECT_EQ(atoms.Atoms[0].Atomic_Number, 26);
    // The species number in Ind[0] counts from 1, whereas the arrays of t count from 0: atoms 1
    // and 3 carry 1 and refer to t.Symbol[0].
    EXPECT_EQ(atoms.Atoms[0].Ind[0], 1);
    EXPECT_EQ(atoms.Atoms[1].Ind[0], 2);
    EXPECT_EQ(atoms.Atoms[2].Ind[0], 1);
    // The symbol is overwritten by later atoms of the species, but the X-ray entry is not sought
    // again: Symbol says Fe+3 while the coefficients below are those of neutral iron.
    EXPECT_EQ(t.Symbol[0].value, "Fe+3  ");
    EXPECT_EQ(t.Xray[0].Code.trimmed(), "fe");  // sought with the first atom's symbol
    EXPECT_EQ(t.Xray[0].Z, 26);
    const auto [fp, fpp] = bremtok_test::Reference_Dispersion("Fe", 1.54059);
    EXPECT_NEAR(t.Dfp[0], fp, bremtok_test::Dispersion_Tolerance);
    EXPECT_NEAR(t.Dfpp[0], fpp, bremtok_test::Dispersion_Tolerance);
    float b = 0;
    halvane::scattering::Get_Neutron_Scattering_Length("FE", b);
    EXPECT_FLOAT_EQ(t.Br[0], b);
}

TEST(ScatteringSpecies, AdditionalValuesOverrideOnlyWhereNonZero)
{
    auto atoms = List({Atom("Fe", "Fe"), Atom("O", "O")});
    Species_Scattering_Type extra;
    bool ok = false;
    std::string message;
    // The entries mix real overrides with zeros. A zero value means not given, so B_Fe replaces
    // the length, DELT_Fe 0 0 leaves the tabulated dispersion alone, and DELT_O replaces both of
    // its terms.
    Read_Additional_Scattering_Factors(
        [] {
            File_Lines_Type f;
            f.Lines = {"B_Fe 0.9 0", "DELT_Fe 0 0", "DELT_O 0.5 0.25", "XCOEFF_O 0 0 0 0 1 1 1 1 9", "XCOEFF_o 1 1 1 1 1 1 1 1 0"};
            f.Num_Lines = 5;
            return f;
        }(),
        extra, ok, message);
    ASSERT_TRUE(ok);
    Species_Scattering_Type t;
    // No listing unit is passed, so the extra entries come after an explicit nullopt.
    Set_Scattering_Species(atoms, t, ok, message, 1.54059f, std::nullopt, &extra);
    ASSERT_TRUE(ok);
    EXPECT_FLOAT_EQ(t.Br[0], 0.9f);
    EXPECT_NEAR(t.Dfp[0], bremtok_test::Reference_Dispersion("Fe", 1.54059).first,
                bremtok_test::Dispersion_Tolerance);  // f' 0 and f'' 0 change nothing
    EXPECT_FLOAT_EQ(t.Dfp[1], 0.5f);
    EXPECT_FLOAT_EQ(t.Dfpp[1], 0.25f);
    // The a values decide whether an entry counts. XCOEFF_O has b and c different from 0, yet its
    // a values sum to 0; had it been taken, c would be 9.
    EXPECT_NE(t.Xray[1].c, 9.0f);  // |a1 + .. + a4| = 0: coefficients kept
    EXPECT_EQ(t.Xray[1].Code.trimmed(), "o");  // a lower-case entry symbol matches no species
}

TEST(ScatteringSpecies, Listing)
{
    auto atoms = List({Atom("Fe", "Fe"), Atom("O", "O")});
    Species_Scattering_Type t;
    bool ok = false;
    std::string message;
    // The capture has to exist before the set-up is called with unit 6, whose output it collects.
    bremtok_test::Console_Capture out;
    Set_Scattering_Species(atoms, t, ok, message, 0.70932f, 6);
    ASSERT_TRUE(ok);
    EXPECT_EQ(out.text(), GOLDEN_SPECIES);
}

TEST(ScatteringSpecies, SetupScatteringFactorsByRadiation)
{
    // Iron appears twice so that values per atom and per species can be told apart: three atoms,
    // two species, and atom 3 points back to species 1.
    auto atoms = List({Atom("Fe", "Fe"), Atom("O", "O"), Atom("Fe", "Fe")});
    {
        // Each block has its own capture, so the text searched belongs to one radiation.
        bremtok_test::Console_Capture out;
        Setup_Scattering_Factors(atoms, "XRA", 0.71f, 6);
        EXPECT_FALSE(SFac_Error);
        const auto [fp, fpp] = bremtok_test::Reference_Dispersion("Fe", 0.71);
        // The accessors count atoms from 1 and give values per atom: AFP(1) and AFPP(3) both
        // belong to iron, through different atoms.
        EXPECT_NEAR(AFP(1), fp, bremtok_test::Dispersion_Tolerance);
        EXPECT_NEAR(AFPP(3), fpp, bremtok_test::Dispersion_Tolerance);
        EXPECT_EQ(Num_Scatt_Species, 2);
        EXPECT_EQ(Atom_Species(3), 1);
        // This listing has its own row layout: the symbol is followed at once by a1, without the
        // second name column of GOLDEN_SPECIES.
        EXPECT_NE(out.text().find("\n     Fe 11.76950"), std::string::npos);
        // The trailing newline pins the two dispersion values to the end of the row, printed from
        // the same numbers the accessors return.
        EXPECT_NE(out.text().find(halvane::io::Format("(2f9.5)", {AFP(1), AFPP(1)}) + "\n"), std::string::npos);
        EXPECT_NE(out.text().find("   Dfp, Dfpp of Fe at lambda = 0.71000 A: Sasaki (1989), Cromer-Liberman\n"),
                  std::string::npos);
    }
    {
        bremtok_test::Console_Capture out;
        Setup_Scattering_Factors(atoms, "ELE", std::nullopt, 6);
        // The X-ray set-up before this left dispersion values in the shared arrays, so the zeros
        // show that they are reset for electrons. No wavelength is needed here.
        EXPECT_EQ(AFP(1), 0.0f);
        EXPECT_EQ(AFPP(1), 0.0f);
        EXPECT_FLOAT_EQ(Species_Z(1), 26.0f);
        EXPECT_NE(out.text().find("(For Electron Diffraction)"), std::string::npos);
    }
    // Both codes select neutrons. AFP then holds the Fermi length of the atom's species instead of
    // f', and AFPP is 0.
    for (const char* neutrons : {"NUC", "NEU"}) {
        Setup_Scattering_Factors(atoms, neutrons);
        float b = 0;
        halvane::scattering::Get_Neutron_Scattering_Length("FE", b);
        EXPECT_FLOAT_EQ(AFP(3), b) << neutrons;
        EXPECT_EQ(AFPP(3), 0.0f);
    }
    auto wrong = List({Atom("Fe", "Fe"), Atom("Xx", "Xx")});
    // The failure is reported through the shared flag and message, as this set-up has no ok
    // argument. The symbol appears in lower case here, in upper case in the message of
    // Set_Scattering_Species.
    Setup_Scattering_Factors(wrong, "XRA");
    EXPECT_TRUE(SFac_Error);
    EXPECT_EQ(SFac_Error_Message.trimmed(), "The Species xx   was not found");
}

}  // namespace
