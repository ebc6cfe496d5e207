// CIF item readers and the item search: cell, names, formula, symbols, operators, title.
#include "halvane/structure/cif_items.h"

#include <gtest/gtest.h>

#include "structure/structure_lines.h"

using namespace halvane;
using namespace halvane::structure_files;
using bremtok_test::Count;
using bremtok_test::Padded_Lines;

// The cell is filled in the order a, b, c, alpha, beta, gamma, whatever the order of the items in
// the file. The cursor is both input and output: the search starts at its line, and it is left on
// the line of gamma when that is found.
TEST(CifItems, CellWithUncertainties)
{
    // Each kind of value has its own result: "?" for b leaves the default length 1, "." for c
    // gives 0, and the absent beta becomes 90. The name ending in _esd is a different item, so its
    // 3 must not replace 5.4309.
    const auto lines = Padded_Lines({"data_x", "_cell_angle_gamma 120", "_cell_length_a 5.4309(2)", "_cell_length_b ?",
                                     "_cell_length_c .", "_cell_angle_alpha 90(1)", "_cell_length_a_esd 3"});
    std::array<float, 6> cell{}, sig{};
    int i = 1;
    Get_Cif_Cell(lines, i, Count(lines), cell, &sig);
    EXPECT_EQ(cell, (std::array<float, 6>{5.4309f, 1, 0, 90, 90, 120}));
    // 5.4309(2) has four decimals, so the 2 means 0.0002; 90(1) has none, so the 1 means a whole
    // degree. The absent beta has an uncertainty of 0.
    EXPECT_FLOAT_EQ(sig[0], 0.0002f);
    EXPECT_FLOAT_EQ(sig[3], 1.0f);
    EXPECT_EQ(sig[4], 0.0f);
    EXPECT_EQ(i, 2);  // the gamma line

    i = 3;  // gamma above the start: not found, the start line stays
    Get_Cif_Cell(lines, i, Count(lines), cell);
    EXPECT_EQ(cell[5], 90.0f);
    EXPECT_EQ(i, 3);
}

TEST(CifItems, SearchSkipsTextFieldsCommentsAndNamesInsideLines)
{
    const auto lines = Padded_Lines({
        "data_x",
        "_publ_section_comment",
        ";",
        "_cell_length_a 9.9",
        "_chemical_formula_sum 'Xx9'",
        ";",
        "# _cell_length_a 8.8",
        "_[local]_cod_chemical_formula_sum_orig 'Yy9'",
        "_cell_length_a 5.5",
        "_chemical_formula_sum 'Fe2 O3'",
    });
    std::array<float, 6> cell{};
    int i = 1;
    Get_Cif_Cell(lines, i, Count(lines), cell);
    EXPECT_FLOAT_EQ(cell[0], 5.5f);
    std::string rest;
    i = 1;
    EXPECT_TRUE(Find_Cif_Item(lines, i, Count(lines), "_CELL_LENGTH_A", rest));
    EXPECT_EQ(i, 9);
    EXPECT_EQ(rest.substr(0, 4), "5.5 ");
    i = 1;
    // A name must match the whole word: _cell_length is only the beginning of items here, so it is
    // not found and the cursor stays at 1. With the last argument true, a beginning is enough.
    EXPECT_FALSE(Find_Cif_Item(lines, i, Count(lines), "_cell_length", rest));
    EXPECT_EQ(i, 1);
    EXPECT_TRUE(Find_Cif_Item(lines, i, Count(lines), "_cell_length", rest, true));

    int n = 0;
    std::vector<std::string> symbols(4, "  ");
    std::vector<float> counts(4);
    i = 1;
    // The formulas of Xx and Yy must both be passed over: one is inside a text field, the other
    // belongs to a longer name that merely contains the item's name.
    Get_Cif_Formula(lines, i, Count(lines), n, symbols, counts);
    ASSERT_EQ(n, 2);
    EXPECT_EQ(symbols[0], "Fe");
    EXPECT_EQ(counts[1], 3.0f);
}

// The tag is recognised after leading blanks or tabs and in any case, and an item without a value
// is still found. Callers must therefore look at the rest of the line to know whether a value is
// there.
TEST(CifItems, RestOfTheItemLine)
{
    // What follows the tag's word: tabs as blanks, left-adjusted, as long as the line.
    const struct {
        std::string line, rest;
    } cases[] = {
        {"_cell_length_a 5.43(2)", "5.43(2)"},
        {"\t_cell_length_a\t\t5.43\t(2) x ", "5.43 (2) x "},
        {"   _CELL_Length_A    7  8", "7  8"},
        {"_cell_length_a", ""},
        {"  _cell_length_a   ", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const std::vector<std::string> lines{"data_x", c.line};
        // The old text shows that the rest is overwritten even when the item has no value: it then
        // becomes blanks, not the text of an earlier search.
        std::string rest = "old";
        int i = 1;
        ASSERT_TRUE(Find_Cif_Item(lines, i, 2, "_cell_length_a", rest));
        EXPECT_EQ(i, 2);
        // The rest is padded to the length of the whole line. For "_cell_length_a 5.43(2)", 22
        // characters long, the seven characters of the value are followed by 15 blanks.
        EXPECT_EQ(rest, c.rest + std::string(c.line.size() - c.rest.size(), ' '));
    }
}

TEST(CifItems, NumbersOfTheDiffractionItems)
{
    // Each line sets one quantity, and the others show their defaults: wavelength 0.71073,
    // pressure 0 with uncertainty 1e-5, temperature 298 with uncertainty 1, and Z 0. A wavelength
    // with an uncertainty also gives the default. Pressure is converted from kPa to GPa, so
    // 101.325(5) becomes 1.01325e-4 with uncertainty 5e-9. A temperature given without an
    // uncertainty has 0, not the default 1.
    const struct {
        const char* line;
        float wave, pressure, pressure_sigma, temperature, temperature_sigma;
        int z;
    } cases[] = {
        {"_diffrn_radiation_wavelength 1.5406", 1.5406f, 0, 1e-5f, 298, 1, 0},
        {"_diffrn_radiation_wavelength 1.5406(1)", 0.71073f, 0, 1e-5f, 298, 1, 0},
        {"_diffrn_ambient_pressure 101.325(5)", 0.71073f, 1.01325e-4f, 5e-9f, 298, 1, 0},
        {"_diffrn_ambient_temperature 100", 0.71073f, 0, 1e-5f, 100, 0, 0},
        {"_diffrn_ambient_temperature 100(2)", 0.71073f, 0, 1e-5f, 100, 2, 0},
        {"_cell_formula_units_Z 4", 0.71073f, 0, 1e-5f, 298, 1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const auto lines = Padded_Lines({"data_x", c.line});
        float w = 0, p = 0, ps = 0, t = 0, ts = 0;
        // The cursor goes back to 1 before each reader, since each takes it by reference and may
        // move it to the line it found. The -1 for Z shows that 0 is written when the item is
        // absent.
        int z = -1, i = 1;
        Get_Cif_Wave(lines, i, 2, w);
        i = 1;
        Get_Cif_Pressure(lines, i, 2, p, ps);
        i = 1;
        Get_Cif_Temp(lines, i, 2, t, ts);
        i = 1;
        Get_Cif_Z(lines, i, 2, z);
        EXPECT_FLOAT_EQ(w, c.wave);
        EXPECT_FLOAT_EQ(p, c.pressure);
        EXPECT_FLOAT_EQ(ps, c.pressure_sigma);
        EXPECT_FLOAT_EQ(t, c.temperature);
        EXPECT_FLOAT_EQ(ts, c.temperature_sigma);
        EXPECT_EQ(z, c.z);
    }
}

TEST(CifItems, Formulas)
{
    // An element without a number counts once, like Ti and Ru, and fractions are kept. The value
    // may stand on the next line but must be in single quotes: double-quoted, bare and unknown
    // values give no elements. Sixteen terms are more than the eight elements of the arrays and
    // give none either.
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> symbols;
        std::vector<float> counts;
    } cases[] = {
        {{"_chemical_formula_sum 'C6 H12 O6'"}, {"C", "H", "O"}, {6, 12, 6}},
        {{"_chemical_formula_sum 'Ca0.5 Sr0.5 Ti O3'"}, {"Ca", "Sr", "Ti", "O"}, {0.5f, 0.5f, 1, 3}},
        {{"_chemical_formula_sum", "  'Fe2 O3'"}, {"Fe", "O"}, {2, 3}},
        {{"_chemical_formula_sum 'C73 H61.5 N3.5 P6 Ru S6'"}, {"C", "H", "N", "P", "Ru", "S"}, {73, 61.5f, 3.5f, 6, 1, 6}},
        {{"_chemical_formula_sum \"Fe2 O3\""}, {}, {}},
        {{"_chemical_formula_sum Fe2O3"}, {}, {}},
        {{"_chemical_formula_sum ?"}, {}, {}},
        {{"_chemical_formula_sum 'H1 H2 H3 H4 H5 H6 H7 H8 H9 H10 H11 H12 H13 H14 H15 H16'"}, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lines[0]);
        int n = -1, i = 1;
        std::vector<std::string> symbols(8, "  ");
        std::vector<float> counts(8, 9.0f);
        Get_Cif_Formula(c.lines, i, Count(c.lines), n, symbols, counts);
        ASSERT_EQ(n, static_cast<int>(c.symbols.size()));
        for (std::size_t k = 0; k < c.symbols.size(); ++k) {
            EXPECT_EQ(std::string(text::Trimmed(symbols[k])), c.symbols[k]);
            EXPECT_FLOAT_EQ(counts[k], c.counts[k]);
        }
        // The element after the last one read keeps its blanks, so the reader writes only as many
        // symbols as it counts. Where no element is read, this checks the first one.
        EXPECT_EQ(symbols[c.symbols.size()], "  ");
    }
    // More kinds than the caller's arrays hold: no elements.
    const std::vector<std::string> lines = {"_chemical_formula_sum 'C6 H12 O6'"};
    // Three kinds of atom for two places: the count is 0, not the first two elements, so a cut
    // formula cannot pass for a whole one. The counts are optional and are left out here.
    std::vector<std::string> two(2, "  ");
    int n = -1, i = 1;
    Get_Cif_Formula(lines, i, 1, n, two);
    EXPECT_EQ(n, 0);
}

TEST(CifItems, HallNameAndTitle)
{
    // The older item name is tried first. If it has no value at all, the newer name is read, but a
    // "?" counts as an answer: the symbol is then blank and the 'P 1' of the newer name is not
    // used.
    const struct {
        std::vector<std::string> lines;
        const char* hall;
    } halls[] = {
        {{"_symmetry_space_group_name_Hall -P 2ybc"}, "-P 2ybc"},  // without quotes, read to the end
        {{"_symmetry_space_group_name_Hall '-P 2ybc'"}, "-P 2ybc"},
        {{"_space_group_name_Hall", "  '-P 2yn'"}, "-P 2yn"},
        {{"_symmetry_space_group_name_Hall ?", "_space_group_name_Hall 'P 1'"}, ""},
        {{"_symmetry_space_group_name_Hall", "", "_space_group_name_Hall 'P 1'"}, "P 1"},
    };
    for (const auto& h : halls) {
        // The reader must fill the caller's string to its fixed width of 16. The question marks
        // would show any character left unwritten.
        std::string hall(16, '?');
        int i = 1;
        Get_Cif_Hall(h.lines, i, Count(h.lines), hall);
        EXPECT_EQ(std::string(text::Trimmed(hall)), h.hall) << h.lines[0];
        EXPECT_EQ(hall.size(), 16u);
    }

    // The common name falls back to the systematic one only when it has no value. Unlike the Hall
    // symbol, a "?" is returned as it stands, while a value starting with a semicolon gives a
    // blank name.
    const struct {
        std::vector<std::string> lines;
        const char* name;
    } names[] = {
        {{"_chemical_name_common 'Salt'"}, "Salt"},
        {{"_chemical_name_common", "_chemical_name_systematic 'Sodium chloride'"}, "Sodium chloride"},
        {{"_chemical_name_common ?"}, "?"},
        {{"_chemical_name_common ; ?"}, ""},
        {{"_chemical_name_common Grossular"}, "Grossular"},
    };
    for (const auto& c : names) {
        std::string name(40, ' ');
        int i = 1;
        Get_Cif_ChemName(c.lines, i, Count(c.lines), name);
        EXPECT_EQ(std::string(text::Trimmed(name)), c.name) << c.lines[0];
    }

    // A title on the tag's own line is used without its quotes. Otherwise it is taken from the
    // second line below the tag, which is where the text begins after an opening semicolon. The
    // "?" case shows that this goes by position: the "x" in between is ignored. Without the item
    // the title is blank.
    const struct {
        std::vector<std::string> lines;
        const char* title;
    } titles[] = {
        {{"_publ_section_title", ";", " The structure of salt", ";"}, "The structure of salt"},
        {{"_publ_section_title ?", "x", "  line two below"}, "line two below"},
        {{"_publ_section_title 'A short title'"}, "A short title"},
        {{"_journal_name 'x'", "", "z"}, ""},
    };
    for (const auto& t : titles) {
        std::string title(60, '?');
        int i = 1;
        Get_Cif_Title(t.lines, i, Count(t.lines), title);
        EXPECT_EQ(std::string(text::Trimmed(title)), t.title) << t.lines[0];
    }
}

// The end cursor is the line of the operator tag, not the end of the loop. It is 3 when an id
// column comes first and stays at the start line when no operator item is found.
TEST(CifItems, SymmetryOperators)
{
    const struct {
        std::vector<std::string> lines;
        std::vector<std::string> ops;
        int end_cursor;
    } cases[] = {
        // A blank line does not end a loop; an id written without its column is passed over.
        {{"loop_", "_symmetry_equiv_pos_as_xyz", "1 'x, y, z'", "2 '-x, -y, -z'", "", "3 'x, -y, z'"},
         {"x, y, z", "-x, -y, -z", "x, -y, z"}, 2},
        // Every form of a value: quoted, double-quoted, bare, a text field.
        {{"loop_", "_space_group_symop_operation_xyz", "  'x,y,z'", "  \"-x,y,-z\"", "# note", "x,-y,z", ";", "-x,-y,z",
          ";", "loop_", "_atom_site_label", "'O1'"},
         {"x,y,z", "-x,y,-z", "x,-y,z", "-x,-y,z"}, 2},
        // With an id column before or after; "?" passed over; comments after a value.
        {{"loop_", "_symmetry_equiv_pos_site_id", "_symmetry_equiv_pos_as_xyz", "1 x,y,z", "2 -x,-y,-z # inversion", "3 ?"},
         {"x,y,z", "-x,-y,-z"}, 3},
        {{"loop_", "_space_group_symop_operation_xyz", "_space_group_symop_id", "x,y,z 1", "-x,y,-z 2", "_cell_length_a 5"},
         {"x,y,z", "-x,y,-z"}, 2},
        {{"_symmetry_equiv_pos_as_xyz 'x,y,z'", "_cell_length_a 5 'a'"}, {"x,y,z"}, 1},
        {{"_symmetry_equiv_pos_as_xyz x,y,z", "_cell_length_a 5"}, {"x,y,z"}, 1},
        {{"_symmetry_equiv_pos_as_xyz x, y, z", "_cell_length_a 5"}, {"x, y, z"}, 1},
        {{"_symmetry_equiv_pos_as_xyz", "1 'x,y,z'", "2 -x, -y, -z", "_cell_length_a 5"}, {"x,y,z", "-x, -y, -z"}, 1},
        {{"_cell_length_a 5"}, {}, 1},
        // Names inside a text field or a comment are no items.
        {{"_publ_section_comment", ";", "_symmetry_equiv_pos_as_xyz 'x,y,z'", ";", "# _symmetry_equiv_pos_as_xyz -x,y,z"},
         {}, 1},
    };
    for (const auto& c : cases) {
        // The remainder keeps the index inside a case of one line: 1 % 1 is 0, so the first line
        // is shown twice instead of reading past the end.
        SCOPED_TRACE(c.lines[0] + " " + c.lines[1 % c.lines.size()]);
        std::vector<std::string> ops(4, std::string(40, '?'));
        int n = -1, i = 1;
        Get_Cif_Symops(c.lines, i, Count(c.lines), n, ops);
        ASSERT_EQ(n, static_cast<int>(c.ops.size()));
        // The check runs over all four elements, not just those counted. The ones past the count
        // must have been blanked, since they start as question marks.
        for (std::size_t k = 0; k < ops.size(); ++k)
            EXPECT_EQ(std::string(text::Trimmed(ops[k])), k < c.ops.size() ? c.ops[k] : "");
        EXPECT_EQ(i, c.end_cursor);
    }
    // More operators than the array holds: count one larger, every element filled.
    const std::vector<std::string> lines = {"_symmetry_equiv_pos_as_xyz", "'x,y,z'", "'-x,y,z'", "'x,-y,z'"};
    // Three operators for two places give a count of 3, one more than the array holds. A caller
    // must compare the count with its array size before using it as a loop bound.
    std::vector<std::string> two(2, std::string(10, ' '));
    int n = 0, i = 1;
    Get_Cif_Symops(lines, i, Count(lines), n, two);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(std::string(text::Trimmed(two[1])), "-x,y,z");
}

TEST(CifItems, CellLineOfTheGeneralInputFile)
{
    // The keyword is read in any case and may be longer than CELL, as in CELLPAR, but not shorter.
    // Exactly six numbers must follow: five and seven are both refused.
    const struct {
        const char* line;
        bool error;
        const char* message;
    } cases[] = {
        {"cell 5.0 5.0 5.0 90 90 120", false, ""},
        {"CELLPAR 1 2 3 90 90 90", false, ""},
        {"CEL 1 2 3 90 90 90", true, " Error reading the CELL keyword"},
        {"CELL 1 2 3 90 90", true, " Error reading the Cell Parameters"},
        {"CELL 1 2 3 90 90 90 90", true, " Error reading the Cell Parameters"},
    };
    for (const auto& c : cases) {
        std::string line = text::Pad(c.line, 80);
        std::array<float, 6> cell{7, 7, 7, 7, 7, 7};
        Read_Cell_Line(line, cell);
        EXPECT_EQ(Structure_File_Error, c.error) << c.line;
        EXPECT_EQ(std::string(Structure_File_Message.trimmed()), c.message) << c.line;
        // The sevens show that a refused line leaves the caller's cell unchanged. For an accepted
        // line, the fifth character tells the two apart: the P of CELLPAR goes with a = 1, the
        // blank after "cell" with a = 5.
        EXPECT_EQ(cell[0], c.error ? 7.0f : (c.line[4] == 'P' ? 1.0f : 5.0f)) << c.line;
    }
}
