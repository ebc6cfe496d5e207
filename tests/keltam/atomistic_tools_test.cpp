// The atomistic tools: site multiplicities against cctbx, real structure files against gemmi,
// the loaded structure across reads, the ionic polarisation against a numpy point-charge sum,
// and the element table.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "halvane/base/format.h"
#include "keltam/keltam_session.h"
#include "tools/keltam/atomistics.h"
#include "tools/keltam/chemical_info.h"

namespace {

namespace fs = std::filesystem;
using keltam_test::Lines_Of;
using keltam_test::Run_Session;
namespace kt = bremtok::keltam;

std::string Fixture(const std::string& name) { return std::string(BREMTOK_FIXTURES) + "/" + name; }

using keltam_test::Fixture_Words;

// The numbers of the first line of text that starts with prefix, read after the prefix.
std::vector<double> Numbers_After(const std::string& text, const std::string& prefix)
{
    std::vector<double> v;
    const std::size_t at = text.find(prefix);
    if (at == std::string::npos) return v;
    // Takes the rest of the line after the prefix. Words that do not begin with a number, such as
    // a closing bracket, are passed over below, and a number followed directly by other characters
    // is still read.
    std::istringstream s(text.substr(at + prefix.size(), text.find('\n', at) - at - prefix.size()));
    for (std::string w; s >> w;) {
        try {
            v.push_back(std::stod(w));
        } catch (...) {
        }
    }
    return v;
}

// Each test starts with no structure loaded and runs in a directory of its own.
class KeltamAtomistics : public keltam_test::Working_Dir_Test {
protected:
    KeltamAtomistics() : Working_Dir_Test("keltam_atomistics_") {}
    void SetUp() override
    {
        // The loaded structure is shared by the tools and lives as long as the process, so a test
        // would otherwise see what an earlier one had read. The flag and the data are cleared
        // together, here and again after the test.
        kt::Structure_Loaded = false;
        kt::Structure = {};
        Working_Dir_Test::SetUp();
    }
    void TearDown() override
    {
        Working_Dir_Test::TearDown();
        kt::Structure_Loaded = false;
        kt::Structure = {};
    }
    // The name answers the prompt and the empty line after it answers the pause. The structure
    // stays loaded when the session ends, ready for the next tool.
    keltam_test::Session_Result Load(const std::string& name) { return Run_Session(name + "\n\n", kt::Read_Structure_Tool); }
};

TEST_F(KeltamAtomistics, SiteMultiplicitiesOfCctbx)
{
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>> groups;
    for (const auto& w : Fixture_Words("site_multiplicities.txt")) {
        // A group line carries a Hall symbol, which the fixture reader has split into words; it is
        // joined again with single blanks. The site lines after it belong to this group, so the
        // file must begin with a group line.
        if (w[0] == "group") {
            std::string hall;
            for (std::size_t i = 1; i < w.size(); ++i) hall += (i > 1 ? " " : "") + w[i];
            groups.push_back({hall, {}});
        } else {
            // The coordinates stay text, so the tool is given exactly what the fixture holds.
            groups.back().second.push_back({w[1] + " " + w[2] + " " + w[3], std::stoi(w[4])});
        }
    }
    ASSERT_EQ(groups.size(), 2u);
    for (const auto& [hall, sites] : groups) {
        std::string input = hall + "\n";
        // Each site is followed by an empty line for the pause after its answer.
        for (const auto& [x, m] : sites) input += x + "\n\n";
        const auto r = Run_Session(input + "\n\n", kt::Site_Multiplicity_Tool);
        std::vector<std::string> lines;
        for (const std::string& l : Lines_Of(r.text))
            if (l.rfind(" Multiplicity: ", 0) == 0) lines.push_back(l);
        // The sizes must agree before the lines are paired with the sites by index below.
        ASSERT_EQ(lines.size(), sites.size()) << hall << r.text;
        for (std::size_t i = 0; i < sites.size(); ++i) {
            // The prefix " Multiplicity: " takes 15 characters and the number the next 4.
            EXPECT_EQ(std::stoi(lines[i].substr(15, 4)), sites[i].second) << hall << " " << sites[i].first;
            EXPECT_EQ(lines[i].size(), 15u + 4u + 47u + 7u) << lines[i];
        }
    }
}

TEST_F(KeltamAtomistics, RealFilesOfGemmi)
{
    const auto rows = Fixture_Words("structures.txt");
    std::size_t i = 0;
    int files = 0;
    // Each file has one row with its name, one with three cell lengths and three angles, one with
    // the space-group number, and then one row for each atom. The index i always stands on a file
    // row at the top of the loop.
    while (i < rows.size()) {
        ASSERT_EQ(rows[i][0], "file");
        const std::string name = rows[i][1];
        SCOPED_TRACE(name);
        const auto r = Load(Fixture(name));
        ++files;
        EXPECT_NE(r.text.find(" => File: " + Fixture(name) + " successfully read!\n"), std::string::npos) << r.text;
        ASSERT_TRUE(kt::Structure_Loaded);
        const auto& cell = kt::Structure.Atomistic_Cell;
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(cell.Cell_Lengths[k], std::stod(rows[i + 1][1 + k]), 1e-4);
            EXPECT_NEAR(cell.Cell_Angles[k], std::stod(rows[i + 1][4 + k]), 1e-3);
        }
        EXPECT_EQ(kt::Structure.Atomistic_SpG.Spg_Number, std::stoi(rows[i + 2][1]));
        i += 3;
        std::map<std::string, int> mult;
        // Labels are stored with filling blanks and are trimmed to match the fixture.
        for (const auto& a : kt::Structure.Atomistic_Atoms.Atoms) mult[std::string(a.Label.trimmed())] = a.Mult;
        int atoms = 0;
        // A label that was not read makes the map return 0, which fails against the expected
        // multiplicity. The count below catches atoms that the fixture does not have.
        for (; i < rows.size() && rows[i][0] == "atom"; ++i, ++atoms) EXPECT_EQ(mult[rows[i][1]], std::stoi(rows[i][2])) << rows[i][1];
        EXPECT_EQ(kt::Structure.Atomistic_Atoms.Num_Atoms, atoms);
    }
    EXPECT_EQ(files, 3);
}

TEST_F(KeltamAtomistics, FailedReadKeepsTheLoadedStructure)
{
    Load(Fixture("LiFePO4.cif"));
    ASSERT_TRUE(kt::Structure_Loaded);
    ASSERT_EQ(kt::Structure.Atomistic_SpG.Spg_Number, 1);
    {
        // The cut file ends inside the atom list. The inner block closes both streams, so the file
        // is complete on disk before the session opens it.
        std::ifstream in(Fixture("garnet.cif"));
        std::ofstream out(dir_ / "cut.cif");
        std::string line;
        for (int n = 0; n < 100 && std::getline(in, line); ++n) out << line << "\n";
    }
    const auto r = Run_Session("cut.cif\n\n\n", kt::Read_Structure_Tool);
    // The reader's message on a line of its own, the pause, the screen again.
    EXPECT_NE(r.text.find(" => Enter the full name of the file:  Error reading atoms\n \n => Press <enter> to continue ..."),
              std::string::npos)
        << r.text;
    EXPECT_EQ(r.text.find("successfully"), std::string::npos);
    EXPECT_TRUE(kt::Structure_Loaded);
    // Cell, space group and atoms are still those of the first file, so the failed read has not
    // replaced even a part of the structure.
    EXPECT_EQ(kt::Structure.Atomistic_SpG.Spg_Number, 1);
    EXPECT_EQ(kt::Structure.Atomistic_Atoms.Num_Atoms, 28);
    EXPECT_NEAR(kt::Structure.Atomistic_Cell.Cell_Lengths[0], 10.41037, 1e-4);
}

TEST_F(KeltamAtomistics, NamesChooseTheReader)
{
    fs::copy_file(Fixture("garnet.cif"), dir_ / "a.cif.kvf");
    fs::copy_file(Fixture("garnet.cif"), dir_ / "quartz.CIF");
    // Three answers in one session. The extension is matched in small letters only, so quartz.CIF
    // is refused although the file exists. The blanks before a.cif.kvf are dropped, and .cif
    // within the name decides over the final .kvf.
    const auto r = Run_Session("quartz.CIF\n\nnone.cif\n\n  a.cif.kvf\n\n", kt::Read_Structure_Tool);
    EXPECT_NE(r.text.find(" => Illegal File name: quartz.CIF\n"), std::string::npos) << r.text;
    EXPECT_NE(r.text.find(" => File: none.cif  does not exist!\n"), std::string::npos);
    EXPECT_NE(r.text.find(" => File: a.cif.kvf successfully read!\n"), std::string::npos);
    EXPECT_EQ(kt::Structure.Atomistic_SpG.Spg_Number, 230);  // read as CIF
}

TEST_F(KeltamAtomistics, ChargeTotalsAndTheirListing)
{
    std::ofstream(dir_ / "charges.kvf") << "TITLE charges\nCell 5 5 5 90 90 90\nSpgr P 2 2 2\n"
                                           "Atom A1 Ba 0.1 0.2 0.3 0.5 1.0 0.0 0.005\n"
                                           "Atom B1 O 0.0 0.0 0.0 0.5 1.0 0.0 0.0\n"
                                           "Atom C1 Na 0.5 0.5 0.5 0.5 1.0 0.0 2.0\n";
    Load("charges.kvf");
    ASSERT_TRUE(kt::Structure_Loaded);
    // 0.005 counts as negative, times its multiplicity 4; 0 adds nothing; 2 times 1.
    EXPECT_FLOAT_EQ(kt::Structure.Total_Positive_Charge, 2.0f);
    // The negative total is kept as a magnitude; the listing below writes it with its sign, as
    // -0.0200.
    EXPECT_FLOAT_EQ(kt::Structure.Total_Negative_Charge, 0.02f);
    const auto r = Run_Session("\n\n\n", kt::Show_Structure_Tool);
    // Cell, space group and charges each come on a screen of their own, with an empty answer
    // between them.
    ASSERT_EQ(r.screens.size(), 4u);
    EXPECT_NE(r.screens[1].find("\n => UNIT CELL information: \n\n"), std::string::npos);
    EXPECT_NE(r.screens[2].find("\n => SPACE GROUP information: \n\n"), std::string::npos);
    EXPECT_NE(r.screens[3].find("\n => Total positive charge per unit cell:   2.0000\n"
                                " => Total negative charge per unit cell:  -0.0200\n\n \n => Press <enter>"),
              std::string::npos)
        << r.screens[3];
    // Clearing the flag is enough for the tool to refuse, although the data are still in place.
    kt::Structure_Loaded = false;
    EXPECT_NE(Run_Session("\n", kt::Show_Structure_Tool).text.find(" => A CIF or KVF file must read before using this option! \n"),
              std::string::npos);
}

TEST_F(KeltamAtomistics, PolarCellOfNumpy)
{
    Load(Fixture("polar_cell.kvf"));
    ASSERT_TRUE(kt::Structure_Loaded);
    const auto r = Run_Session("\n", kt::Ionic_Polarisation_Tool);
    std::map<std::string, std::vector<double>> ref;
    // Maps each key to its numbers. The values under "mult" are in the order of the atoms, Na1 and
    // then Cl1.
    for (const auto& w : Fixture_Words("polarisation.txt"))
        for (std::size_t i = 1; i < w.size(); ++i) ref[w[0]].push_back(std::stod(w[i]));
    const std::string& t = r.text;
    // Labels of 3 characters: the label text right-aligned in its 15 columns.
    EXPECT_NE(t.find(" => Atom:  Na1,  Charge:     1.00     Modified Multiplicity:" +
                     std::string(halvane::io::Format("(i3)", {static_cast<int>(ref["mult"][0])})) + "\n"),
              std::string::npos)
        << t;
    EXPECT_NE(t.find(" => Atom:  Cl1,  Charge:    -2.00     Modified Multiplicity:" +
                     std::string(halvane::io::Format("(i3)", {static_cast<int>(ref["mult"][1])})) + "\n"),
              std::string::npos);
    // An atom at z = 1 lies on a face shared by two cells, so a charge of 1 counts as 0.5 for this
    // one.
    EXPECT_NE(t.find(" => (x,y,z):   0.20000  0.70000  1.00000  Qeff=  0.50000\n"), std::string::npos);
    // The assertion inside the lambda leaves only the lambda, so the remaining quantities are
    // still checked after one fails. A prefix that is not found gives no numbers and is caught by
    // the size check.
    const auto expect_near = [&](const std::string& prefix, const std::string& key, double tol) {
        const auto v = Numbers_After(t, prefix);
        ASSERT_EQ(v.size(), ref[key].size()) << prefix << "\n" << t;
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], ref[key][i], tol) << prefix;
    };
    expect_near(" => Geometric centre of Q+ (fract. coordinates): (", "centre_plus", 1e-4);
    expect_near(" => Geometric centre of Q- (fract. coordinates): (", "centre_minus", 1e-4);
    expect_near(" => Distance between  Q+  and  Q- (Angstrom): ", "distance", 2e-4);
    expect_near(" => Ionic Dipolar Moment (electron.Angstrom): ", "moment", 2e-4);
    expect_near(" => Ionic Polarisation (Coulomb/m^2)  : ", "polarisation", 2e-4);
    expect_near(" => Ionic Polarisation (uCoulomb/cm^2): ", "micro", 2e-4);
    expect_near(" => Angle of Polarisation vector with a-axis: ", "angle_a", 2e-3);
    expect_near(" => Angle of Polarisation vector with b-axis: ", "angle_b", 2e-3);
    expect_near(" => Angle of Polarisation vector with c-axis: ", "angle_c", 2e-3);
    // Exponent form with the mantissa below 1, through the shared formatter.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(t, m, std::regex(R"( => Ionic Dipolar Moment \(Coulomb\.Metre\): ( *0\.\d{4}E-\d\d)\n)"))) << t;
    // The captured text includes the leading blanks, so this checks the width of the whole field.
    EXPECT_EQ(m[1].str().size(), 12u);
    // With an exponent of -28 the last of the four digits is worth 1e-32, so the tolerance is one
    // step of the printed value.
    EXPECT_NEAR(std::stod(m[1].str()), ref["coulomb_metre"][0], 1e-32);
    // The vector's components give the moment's length.
    const auto p = Numbers_After(t, " => Cartesian Dipolar Moment vector   :(");
    ASSERT_EQ(p.size(), 3u);
    EXPECT_NEAR(std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]), ref["moment"][0], 5e-4);
}

TEST_F(KeltamAtomistics, PolarisationWithoutAnswer)
{
    struct Case {
        std::string kvf;  // empty: nothing loaded
        std::string present, absent;
    };
    // In the rock-salt cells the centres of both charges coincide; the moment is 0 and has no
    // direction, so no angles are written. Na at the corner has 14 positions on the cell, 8
    // corners counting 1/8 and 6 face centres counting 1/2, together 4 atoms. In the last case Na
    // has a charge and O has none, and the tool still reports that no charges were provided.
    const std::vector<Case> cases{
        {"", " => Calculation of P impossible. No atoms have been loaded! \n", "Geometric centre"},
        {"Cell 5.64 5.64 5.64 90 90 90\nSpgr F m -3 m\nAtom Na1 Na+1 0 0 0 0.5 1.0\nAtom Cl1 Cl-1 0.5 0.5 0.5 0.5 1.0\n",
         " => Ionic Dipolar Moment (electron.Angstrom):       0.0000\n", "Angle of Polarisation"},
        // A position given outside the cell is taken into it first: Na at 1 1 1 is at the corners.
        // The label, read whole, and ",  Charge: " fill more than the 15 characters written.
        {"Cell 5.64 5.64 5.64 90 90 90\nSpgr F m -3 m\nAtom Natrium Na+1 1 1 1 0.5 1.0\nAtom Cl1 Cl-1 0.5 0.5 -0.5 0.5 1.0\n",
         " => Atom: Natrium,  Charg    1.00     Modified Multiplicity: 14\n"
         " => (x,y,z):   0.00000  0.00000  0.00000  Qeff=  0.12500\n",
         "Angle of Polarisation"},
        {"Cell 4 4 4 90 90 90\nSpgr P 1\nAtom Na1 Na+1 0.1 0.2 0.3 0.5 1.0\nAtom K1 K+1 0.5 0.5 0.5 0.5 1.0\n",
         " => Calculation of P impossible. All charges have the same sign! \n", "Geometric centre"},
        {"Cell 4 4 4 90 90 90\nSpgr P 1\nAtom Na1 Na+1 0.1 0.2 0.3 0.5 1.0\nAtom O1 O 0.5 0.5 0.5 0.5 1.0\n",
         " => Calculation of P impossible. No charges have been provided! \n", "=> Atom:"},
    };
    for (const Case& c : cases) {
        // The fixture clears the structure only between tests, so each case clears it here.
        // Otherwise the polarisation of the previous case could be printed.
        kt::Structure_Loaded = false;
        kt::Structure = {};
        if (!c.kvf.empty()) {
            std::ofstream(dir_ / "case.kvf") << "TITLE case\n" << c.kvf;
            Load("case.kvf");
            ASSERT_TRUE(kt::Structure_Loaded) << c.kvf;
        }
        const auto r = Run_Session("\n", kt::Ionic_Polarisation_Tool);
        EXPECT_NE(r.text.find(c.present), std::string::npos) << r.text;
        EXPECT_EQ(r.text.find(c.absent), std::string::npos) << r.text;
        // A zero moment divided by its own length would show up as nan in the output.
        EXPECT_EQ(r.text.find("nan"), std::string::npos) << r.text;
    }
}

// The element answers: symbol in any case (first two characters), or one number.
TEST(KeltamElementTable, AnswersAndLayouts)
{
    struct Case {
        std::string answer;
        std::vector<std::string> present;  // empty: nothing found, the pause alone
    };
    // The layout for an answer by symbol. An answer by number prints the same values in other
    // widths, for example the weight as 55.84700 instead of 55.8470, so the two need separate
    // texts.
    const std::string iron_by_symbol = "     " "            Name: Iron        \n" "     " "          Symbol: FE\n"
                                       "        Atomic Number:  26\n        Atomic Weight:  55.8470\n"
                                       "      Covalent Radius:    1.170\n         Waals Radius:    2.440\n"
                                       "     Oxidation States:   2  3              \n";
    // "Fe3+" is cut to "Fe" and found, whereas "O2-" is cut to "O2", which is no element. 0 and
    // 200 are outside the table, and "26 8" is refused because it holds two numbers. For "He" the
    // line of oxidation states is written with blanks only.
    const std::vector<Case> cases{
        {"fe", {iron_by_symbol}},
        {"Fe", {iron_by_symbol}},
        {"FE", {iron_by_symbol}},
        {"Fe3+", {iron_by_symbol}},
        {"26", {"        Atomic Weight:   55.84700\n      Covalent Radius:  1.170\n         Waals Radius:  2.440\n"}},
        {"O", {"            Name: Oxygen      \n", "          Symbol: O \n"}},
        {"O2-", {}},
        {"0", {}},
        {"200", {}},
        {"26 8", {}},
        {"He", {"Oxidation States:                     \n"}},
    };
    for (const Case& c : cases) {
        const auto r = Run_Session(c.answer + "\n\n\n", kt::Element_Table_Tool);
        const std::string& t = r.text;
        EXPECT_EQ(r.screens.size(), 3u) << c.answer;
        if (c.present.empty()) {
            EXPECT_EQ(t.find("Name:"), std::string::npos) << c.answer;
            // When nothing is found the pause follows the prompt directly, with no message between
            // them.
            EXPECT_NE(t.find("Element:  \n => Press <enter> to continue ..."), std::string::npos) << c.answer << "\n" << t;
        }
        for (const std::string& p : c.present) EXPECT_NE(t.find(p), std::string::npos) << c.answer << "\n" << t;
    }
}

}  // namespace

namespace {

// Read in one visit of the Atomistics menu, shown in the next: the structure outlives the menu.
TEST_F(KeltamAtomistics, StructureOutlivesTheMenu)
{
    // The answers in order: 3 opens the Atomistics menu, 2 reads the file, an empty line passes
    // the pause and 0 leaves the menu. Then 3 opens it again, 3 shows the structure, three empty
    // lines pass its screens, and the zeros leave the menu and the program. No tool is given, so
    // the session runs from the main menu.
    const auto r = Run_Session("3\n2\n" + Fixture("V2O3.cif") + "\n\n0\n3\n3\n\n\n\n0\n0\n\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.text.find(" => UNIT CELL information: "), std::string::npos) << r.text;
    EXPECT_EQ(r.text.find("must read before"), std::string::npos);
    EXPECT_EQ(kt::Structure.Atomistic_SpG.Spg_Number, 167);
}

}  // namespace
