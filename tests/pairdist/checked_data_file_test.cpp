// Checked reading of plain numeric column files generated here (headers, comments, blank
// lines anywhere, tabs, short and long lines, separators, the line-count warning, a missing
// file), the release of a pattern's points, and the formula and densities of an atom list.
#include "pairdist/checked_data_file.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "common/capture.h"
#include "common/work_dir.h"
#include "halvane/base/program.h"
#include "pairdist/chemical_formula.h"

using namespace bremtok::pairdist;

namespace {

// What one reading gave, copied out so that a test can compare it after the array is gone. The -1
// in dims shows up if the reader never sets them.
struct Result {
    std::array<int, 2> dims{-1, -1};
    bool ok = true;
    std::vector<std::vector<float>> rows;
    std::string console;
};

// Writes the text to data.gr in the current directory and reads it back, so a test needs its own
// Work_Dir first.
Result Read(const std::string& text, std::optional<char> separator = std::nullopt,
            std::optional<char> comment = std::nullopt)
{
    bremtok_test::Write_File("data.gr", text);
    Result r;
    bremtok_test::Console_Capture console;
    halvane::arrays::Array<float, 2> data;
    // The blanks after the name are intended: the reader has to drop them to find the file, and
    // its messages quote the name without them.
    Read_Checked_Data_File("data.gr   ", data, separator, comment, r.dims, &r.ok);
    r.console = console.text();
    // Holds for refused files too, where the array has no rows.
    EXPECT_TRUE(data.allocated());
    // The array is indexed from 1 in both dimensions. With dims[0] = 0 the loop does not run and
    // rows stays empty.
    for (int i = 1; i <= r.dims[0]; ++i) {
        std::vector<float> row;
        for (int j = 1; j <= r.dims[1]; ++j) row.push_back(data(i, j));
        r.rows.push_back(row);
    }
    return r;
}

// The second column holds the line number, so a skipped or doubled line shows in the last row.
std::string Numbered_Lines(int n)
{
    std::string s;
    for (int i = 1; i <= n; ++i) s += std::to_string(0.1 * i) + " " + std::to_string(i) + "\n";
    return s;
}

TEST(PairdistCheckedData, LineClassesAndColumns)
{
    bremtok_test::Work_Dir dir("pairdist_checked_classes");
    using Rows = std::vector<std::vector<float>>;
    struct Case {
        std::string name, text;
        std::array<int, 2> dims;
        Rows rows;
    };
    const Case cases[] = {
        {"header", "a title\nmore text\n# r G\n\n" + Numbered_Lines(50), {50, 2}, {}},
        {"spacing", "  1.0\t2.0   3.0\n\t4    5\t\t6\n", {2, 3}, {{1, 2, 3}, {4, 5, 6}}},
        {"extra fields", "1 2\n3 4 5 6\n", {2, 2}, {{1, 2}, {3, 4}}},
        {"letters and signs", "E5 1\nr 2\n-1.5 2\n.5 3\n+2 4\n", {3, 2}, {{-1.5f, 2}, {0.5f, 3}, {2, 4}}},
        {"comments between data", "; head\n1 2\n\n! note\n3 4\n_ x\n\n5 6\n\n\n", {3, 2}, {{1, 2}, {3, 4}, {5, 6}}},
        {"lines read whole", std::string(96, ' ') + "1 2 3\n4 5 6\n", {2, 3}, {{1, 2, 3}, {4, 5, 6}}},
        {"carriage returns", "1 2\r\n3 4\r\n", {2, 2}, {{1, 2}, {3, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result r = Read(c.text);
        EXPECT_EQ(r.dims, c.dims);
        EXPECT_TRUE(r.ok);
        // Rows are left out for the header case; its first and last values are checked after the
        // loop.
        if (!c.rows.empty()) {
            EXPECT_EQ(r.rows, c.rows);
        }
        EXPECT_NE(r.console.find("  => Finished reading the file 'data.gr'"), std::string::npos);
        EXPECT_EQ(r.console.find("Warning"), std::string::npos);
    }
    const Result h = Read("a title\nmore text\n# r G\n\n" + Numbered_Lines(50));
    EXPECT_FLOAT_EQ(h.rows[0][0], 0.1f);
    EXPECT_FLOAT_EQ(h.rows[49][1], 50.0f);
}

TEST(PairdistCheckedData, SeparatorsAndExtraCommentCharacter)
{
    bremtok_test::Work_Dir dir("pairdist_checked_separators");
    Result r = Read("% my comment\n1.5,2.5,3.5\n4,5,6\n", ',', '%');
    EXPECT_EQ(r.dims, (std::array<int, 2>{2, 3}));
    EXPECT_EQ(r.rows, (std::vector<std::vector<float>>{{1.5f, 2.5f, 3.5f}, {4, 5, 6}}));
    // Without '%' among the comment characters the first line is data, of one field that is no number.
    r = Read("% my comment\n1.5,2.5,3.5\n", ',');
    // The line holds no comma, so it is one field and fixes one column. The refusal leaves no
    // rows, although a good line follows.
    EXPECT_EQ(r.dims, (std::array<int, 2>{0, 1}));
    EXPECT_NE(r.console.find("Error: data.gr, line 1, item 1 (column 1): \"% my comment\" is not a number"), std::string::npos)
        << r.console;
    // A blank as the extra comment character makes blank lines comments: counts disagree.
    r = Read("\n1 2\n\n3 4\n", std::nullopt, ' ');
    // The warning does not stop the reading; both data lines are still kept.
    EXPECT_EQ(r.dims, (std::array<int, 2>{2, 2}));
    EXPECT_NE(r.console.find("   Warning: mismatch with the number of lines !!!"), std::string::npos);
}

TEST(PairdistCheckedData, RefusalsAndWarnings)
{
    bremtok_test::Work_Dir dir("pairdist_checked_refusals");
    Result r = Read("title\n\n! only comments\n");
    // Without a data line the result is no rows and ok = false, but no exception, unlike a missing
    // file.
    EXPECT_EQ(r.dims[0], 0);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.console.find("\n   Warning: didn't read everything!!!\n"), std::string::npos);

    r = Read("# r G s\n1 2 3\n4 5\n6 7 8\n");
    // The good first row is dropped as well: a short line refuses the whole file. The three
    // columns found before it are still reported, and the message counts lines from the top of the
    // file, the comment included.
    EXPECT_EQ(r.dims, (std::array<int, 2>{0, 3}));
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.console.find("line 3 of the file 'data.gr' has fewer than 3 columns: 4 5"), std::string::npos);

    // Two lines past 10000, to show that the number is a threshold for a warning and not a limit:
    // all rows are read and ok stays true.
    r = Read(Numbered_Lines(10002));
    EXPECT_EQ(r.dims, (std::array<int, 2>{10002, 2}));
    EXPECT_TRUE(r.ok);
    const std::string w = "   Warning: the file seems to have over 10000 lines !!!";
    const auto first = r.console.find(w);
    ASSERT_NE(first, std::string::npos);
    const auto second = r.console.find(w, first + 1);
    ASSERT_NE(second, std::string::npos);
    // The warning comes exactly twice; a third search from behind the second finds nothing.
    EXPECT_EQ(r.console.find(w, second + 1), std::string::npos);

    bremtok_test::Console_Capture console;
    halvane::arrays::Array<float, 2> data;
    std::array<int, 2> dims{};
    // Called directly because Read() always writes its file first. A missing file ends in an
    // exception, and the reason is on the console by then.
    EXPECT_THROW(Read_Checked_Data_File("no_such.gr", data, std::nullopt, std::nullopt, dims),
                 halvane::program::Program_Stop);
    EXPECT_NE(console.text().find("Error opening the file: no_such.gr"), std::string::npos);
}

TEST(PairdistCheckedData, PatternPointsAreReleased)
{
    PDF_Pattern p;
    // The lists differ in length on purpose: the release must empty each one without relying on a
    // common size.
    p.R = {1, 2};
    p.G_Obs = {1, 2};
    p.G_Calc = {1};
    p.Sigma = {3};
    Release_Pattern_Points(p);
    EXPECT_TRUE(p.R.empty() && p.G_Obs.empty() && p.G_Calc.empty() && p.Sigma.empty());
}

TEST(PairdistCompound, FormulaAndDensitiesOfAnAtomList)
{
    halvane::atoms::Atom_List_Type atoms;
    // Oxygen comes as two atoms with occupancies 1.5 and 0.5, which the formula has to add up
    // under one symbol.
    for (const auto& [symbol, occ] : {std::pair{"Si", 1.0f}, std::pair{"O", 1.5f}, std::pair{"O", 0.5f}}) {
        halvane::atoms::Atom_Type a;
        a.Chem_Symbol = symbol;
        a.Occ = occ;
        atoms.Atoms.push_back(a);
    }
    atoms.Num_Atoms = 3;
    // The length of the string passed in is the width of the result. Filling it with x shows that
    // the unused rest is overwritten with blanks; the six characters further down cut the formula
    // short instead.
    std::string formula(20, 'x');
    Calculated_Formula(atoms, 4, formula);
    EXPECT_EQ(formula, "Si4.000O8.000       ");
    std::string short_formula(6, ' ');
    Calculated_Formula(atoms, 4, short_formula);
    EXPECT_EQ(short_formula, "Si4.00");
    float number = 0.0f, mass = 0.0f;
    Compound_Densities(atoms, 4, 100.0f, number, mass);
    // Occupancies times multiplicity over volume: 4 * (1 + 1.5 + 0.5) / 100 = 0.12.
    EXPECT_FLOAT_EQ(number, 0.12f);
    // Standard atomic weights of Si and O; 1.66058 g/cm^3 per dalton per cubic angstrom.
    EXPECT_NEAR(mass, 4 * (28.0855 + 2 * 15.9994) * 1.66058 / 100.0, 2e-3);
    atoms.Atoms[0].Chem_Symbol = "Xx";
    Compound_Densities(atoms, 4, 100.0f, number, mass);
    // A symbol without a known weight adds no mass and raises no error, so the oxygen part
    // remains: about 2.125 instead of 3.991.
    EXPECT_NEAR(mass, 4 * (2 * 15.9994) * 1.66058 / 100.0, 2e-3);
}

}  // namespace
