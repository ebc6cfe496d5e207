// Sgprobe's reflection files: the powder list, fixed columns, free format and CIF loops, and the
// CIF look-ups of Browse, against their layouts and against gemmi's reading.
#include <gtest/gtest.h>

#include <array>

#include "sgprobe_session.h"
#include "tools/sgprobe/reflection_files.h"

namespace {

using namespace bremtok::sgprobe;
using sgprobe_test::Fixture_Lines;
using sgprobe_test::Fixture_Rows;

// Turns a case's literal text into the vector of lines that Read_Reflections and Read_CIF_Item
// take, so these tests need no file on disk.
std::vector<std::string> Split(const std::string& text)
{
    return bremtok_test::Lines_Of(text);
}

// One text with the outcome of reading it. The error is the whole returned message, and an empty
// one means success.
struct Reading_Case {
    const char* name;
    bool powder;
    // In the rows below 0 is fixed columns, 1 free format and 2 a CIF loop; the powder rows leave
    // it at 0.
    int format;
    const char* text;
    int n_refl;
    // Largest intensity counted, which can belong to a reflection that is not kept: the powder
    // list cut at its angle keeps 2 but gives 90.
    float i_max;
    const char* error;
};

// A line that does not read ends the list if no reflection follows it, and refuses the whole file
// if one does: "1 2 3 4 5", "end" gives 1 reflection, but with "1 1 1 9 9" after it gives 0 and an
// error. A line that merely runs short is refused even at the end. In a CIF loop 0 0 0 ends the
// list whatever follows, and columns are found by their names, so 10.5 is the intensity although
// sigma stands before it.
const Reading_Case Reading_Cases[] = {
    {"powder count with text after it", true, 0,
     "Pattern x\n5 SPGr: P m m m <-\n1 0 0 2 10 1 10 0.1\n0 1 0 2 20 1 12 0.1\n0 0 1 2 30 1 14 0.1\n"
     "1 1 0 2 40 1 16 0.1\n1 0 1 2 50 1 18 0.1\n", 5, 50, ""},
    {"powder of four reflections", true, 0, "Pattern x\n4\n1 0 0 2 10 1 10 0.1\n", 0, 0,
     "The number of reflections read  4 is too low!"},
    {"powder count unreadable", true, 0, "Pattern x\nfive\n", 0, 0,
     "Error reading the number of reflections in file f.hkl: f.hkl, line 2, item 1 (number of reflections): \"five\" is not a number"},
    {"powder of one line", true, 0, "Pattern x\n", 0, 0, "Error reading the number of reflections in file f.hkl: it ends in line 1"},
    // The third lies beyond 40 + 1.5 x 0.1 and ends the list, its intensity already counted.
    {"powder cut at the largest angle", true, 0,
     "Pattern x\n6\n1 0 0 2 10 1 10 0.1\n0 1 0 2 20 1 12 0.1\n0 0 1 2 90 1 40.2 0.1\n1 1 0 2 40 1 16 0.1\n"
     "1 1 0 2 40 1 16 0.1\n1 1 0 2 40 1 16 0.1\n", 2, 90, ""},
    // One reflection a line: a line short of its values is refused, never filled from the next.
    {"powder values across lines", true, 0,
     "Pattern x\n5\n1 0 0 2\n 10 1 10 0.1\n0,1,0,2,20,1,12,0.1\n0 0 1 2 30 1 14 0.1\n1 1 0 2 40 1 16 0.1\n"
     "1 0 1 2 50 1 18 0.1\n", 0, 0, "Error in reflection file f.hkl, line 3: \"1 0 0 2\" ends before item 5 (intensity)"},
    {"powder values separated by commas", true, 0,
     "Pattern x\n5\n1,0,0,2,10,1,10,0.1\n0,1,0,2,20,1,12,0.1\n0 0 1 2 30 1 14 0.1\n1 1 0 2 40 1 16 0.1\n"
     "1 0 1 2 50 1 18 0.1\n", 5, 50, ""},
    {"powder stops at a bad line", true, 0,
     "Pattern x\n5\n1 0 0 2 10 1 10 0.1\n0 1 0 2 20 1 12 0.1\nnone\n", 2, 20, ""},
    {"fixed columns with implied decimals", false, 0, "   1   2   3   12345    1.5\n   0   0   0    2.00    1.0\n",
     2, 123.45f, ""},
    // A line that does not read before more reflections is no end of the list.
    {"fixed columns with a bad line", false, 0, "   1   2   3   12345    1.5\nxxxx\n   1   1   1    1.00    1.0\n", 0, 0,
     "Error in reflection file f.hkl, line 2, item 1 (h): \"xxxx\" is not a number (h, k, l in 3i4, intensity and sigma in 2f8.2)"},
    {"fixed columns end at a note", false, 0, "   1   2   3   12345    1.5\nend of list\n", 1, 123.45f, ""},
    {"free format across lines", false, 1, "1 2 3\n 40.5 2\n2,0,0,7,1, 9 9\n", 0, 0,
     "Error in reflection file f.hkl, line 1: \"1 2 3\" ends before item 4 (intensity)"},
    {"free format with more columns", false, 1, "1 2 3 40.5 2 7\n2,0,0,7,1, 9 9\n", 2, 40.5f, ""},
    {"free format ends at a word", false, 1, "1 2 3 4 5\nend\n", 1, 4, ""},
    {"free format with a word before more reflections", false, 1, "1 2 3 4 5\nend\n1 1 1 9 9\n", 0, 0,
     "Error in reflection file f.hkl, line 2, item 1 (h): \"end\" is not a number"},
    // A two-line loop: its second line is the rest of the row's items.
    {"CIF two-line loop then a blank line", false, 2,
     "data_x\nloop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_meas\n"
     "_refln_F_squared_sigma\n_refln_nonius_diffracted_cos_cstar\n"
     "1 0 0 10.5 1.0\n0.1\n2 0 0 11.5 1.0\n0.2\n3 0 0 12.5 1.0\n0.3\n\n_other 1\n", 3, 12.5f, ""},
    {"CIF loop ends at 0 0 0", false, 2,
     "loop_\n_refln_index_h\n_refln_index_k\n_refln_index_l\n_refln_F_squared_sigma\n_refln_F_squared_meas\n"
     "1 0 0 1.0 10.5\n0 0 0 1.0 11.5\n3 0 0 1.0 12.5\n", 1, 10.5f, ""},
    // A file that gives no reflection says so, naming the line it stopped at.
    {"CIF without the loop", false, 2, "data_x\n_cell_length_a 5\n", 0, 0,
     "No reflection could be read from f.hkl: it holds no loop of _refln_index_h, _k, _l, _refln_F_squared_meas and "
     "_refln_F_squared_sigma"},
    {"fixed columns of no number", false, 0, "h k l I sigma\n   1   1   1    1.00    1.0\n", 0, 0,
     "Error in reflection file f.hkl, line 1, item 1 (h): \"h\" is not a number (h, k, l in 3i4, intensity and sigma in 2f8.2)"},
    {"fixed columns of no number alone", false, 0, "h k l I sigma\n", 0, 0, "No reflection could be read from f.hkl (line 1)"},
    {"free format of words", false, 1, "\n\nno reflections here\n", 0, 0, "No reflection could be read from f.hkl (line 3)"},
    {"an empty file", false, 1, "", 0, 0, "No reflection could be read from f.hkl: the file is empty"},
    {"powder of no reflection", true, 0, "Pattern x\n5\nnone\n", 0, 0, "No reflection could be read from f.hkl (line 3)"},
};

// Settings and data are made anew for each row, so no format, title or count carries over from the
// row before.
TEST(Sgprobe_Reading, Layouts)
{
    for (const Reading_Case& c : Reading_Cases) {
        SCOPED_TRACE(c.name);
        Sgprobe_Settings s;
        s.Powder_Data = c.powder;
        s.Hkl_Format = c.format;
        Reflection_Data d;
        const std::vector<std::string> lines = Split(c.text);
        EXPECT_EQ(Read_Reflections(lines, "f.hkl", s, d), c.error);
        EXPECT_EQ(d.N_Refl, c.n_refl);
        EXPECT_FLOAT_EQ(d.I_Max, c.i_max);
        // The title is the first line of a powder list and is taken before the count is checked,
        // so it is expected in the refused rows too. An empty text would have no title to compare.
        if (c.powder && !lines.empty()) { EXPECT_EQ(s.Title, "Pattern x"); }
    }
}

TEST(Sgprobe_Reading, FixedColumnsKeepTheirValues)
{
    Sgprobe_Settings s;
    Reflection_Data d;
    // Fields are cut by width, not at blanks. In the first line "   2" and "10794.62" touch, and
    // splitting at blanks would give 210794.62; in the third "   1" and "-100" touch likewise. In
    // the second, numbers without a point take two implied decimals: 12345 reads as 123.45 and 150
    // as 1.5.
    EXPECT_EQ(Read_Reflections(Split("  -5   0   210794.62  216.89\n   1   2   3   12345     150\n   1-100   3    1.00    2.00\n"), "f", s, d), "");
    ASSERT_EQ(d.N_Refl, 3);
    EXPECT_EQ(d.Hkl[0], (std::array<int, 3>{-5, 0, 2}));
    EXPECT_FLOAT_EQ(d.Intensity[0], 10794.62f);
    EXPECT_FLOAT_EQ(d.Sigma[0], 216.89f);
    EXPECT_FLOAT_EQ(d.Intensity[1], 123.45f);
    EXPECT_FLOAT_EQ(d.Sigma[1], 1.5f);
    EXPECT_EQ(d.Hkl[2], (std::array<int, 3>{1, -100, 3}));
    // A field left blank is no 0: the line is refused by its field.
    EXPECT_EQ(Read_Reflections(Split("   1   2   3   12345\n"), "f", s, d),
              "Error in reflection file f, line 1: \"1   2   3   12345\" ends before item 5 (sigma) (h, k, l in 3i4, intensity and sigma in 2f8.2)");
    // The same d held three reflections from the read above, so this shows that a refused read
    // also drops the earlier count.
    EXPECT_EQ(d.N_Refl, 0);
}

// The expected values come from a separate text of the same loop, one reflection a row: h, k, l,
// intensity, sigma.
TEST(Sgprobe_Reading, CifLoopEqualsGemmi)
{
    Sgprobe_Settings s;
    s.Hkl_Format = 2;
    Reflection_Data d;
    const std::vector<std::string> lines = Fixture_Lines("cu3182Isup2.hkl");
    EXPECT_EQ(Read_Reflections(lines, "cu3182Isup2.hkl", s, d), "");
    const auto rows = Fixture_Rows("cu3182_loop.txt");
    // Both counts are asserted before the loop, which indexes the two lists with one k. The fixed
    // number also keeps an empty fixture from passing with nothing compared.
    ASSERT_EQ(rows.size(), 867u);
    ASSERT_EQ(d.N_Refl, 867);
    float i_max = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(d.Hkl[k], (std::array<int, 3>{std::stoi(rows[k][0]), std::stoi(rows[k][1]), std::stoi(rows[k][2])}));
        EXPECT_FLOAT_EQ(d.Intensity[k], std::stof(rows[k][3]));
        EXPECT_FLOAT_EQ(d.Sigma[k], std::stof(rows[k][4]));
        // The maximum is built from the expected rows, not from d, so it checks I_Max
        // independently of the reader's intensities.
        i_max = std::max(i_max, std::stof(rows[k][3]));
    }
    EXPECT_FLOAT_EQ(d.I_Max, i_max);
}

// Each row of the fixture gives a CIF file name, its wavelength and its cell setting.
TEST(Sgprobe_Reading, CifLookUpsEqualGemmi)
{
    for (const auto& row : Fixture_Rows("cif_lookups.txt")) {
        SCOPED_TRACE(row[0]);
        std::vector<std::string> lines;
        ASSERT_TRUE(Read_Text_Lines(std::string(BREMTOK_SOURCE) + "/tests/structure/fixtures/" + row[0], lines));
        // "x" marks a value the look-up never touched; a look-up that finds nothing is expected to
        // blank it, and the two must not be confused.
        std::string wave = "x", setting = "x";
        // The key is in capitals here and in small letters in Lookup_Cases, and both must find the
        // wavelength.
        Read_CIF_Item(lines, "WAVE", wave);
        Read_CIF_Item(lines, "symmetry", setting);
        EXPECT_EQ(wave, row[1]);
        EXPECT_EQ(setting, row[2]);
    }
}

// A text, the key looked up in it and what the caller's string must hold afterwards.
struct Lookup_Case {
    const char* name;
    const char* text;
    const char* key;
    const char* value;
};

// Three outcomes are told apart: the item's value, a blank when a known key finds no usable value
// (absent, or given as ?), and "kept" when the key is not one the look-up knows. The last row has
// a cell length in its text, yet "cell" changes nothing.
const Lookup_Case Lookup_Cases[] = {
    {"setting in apostrophes", "_symmetry_cell_setting 'monoclinic'\n", "symmetry", "monoclinic"},
    {"setting unknown", "_symmetry_cell_setting ?\n", "symmetry", ""},
    {"setting in a text field is not an item", ";\n_symmetry_cell_setting cubic\n;\n", "symmetry", ""},
    {"indented wavelength", "   _diffrn_radiation_wavelength  1.5406\n", "wave", "1.5406"},
    {"wavelength loop, identifier second",
     "loop_\n_diffrn_radiation_wavelength\n_diffrn_radiation_wavelength_id\n0.71073 1\n", "wave", "0.71073"},
    // The identifier first gives no wavelength: the value is blank and Browse keeps its own.
    {"wavelength loop, identifier first",
     "loop_\n_diffrn_radiation_wavelength_id\n_diffrn_radiation_wavelength\n1 0.71073\n", "wave", ""},
    {"wavelength absent", "data_x\n", "wave", ""},
    {"another key leaves the value", "_cell_length_a 5\n", "cell", "kept"},
};

TEST(Sgprobe_Reading, CifLookUps)
{
    for (const Lookup_Case& c : Lookup_Cases) {
        SCOPED_TRACE(c.name);
        // A start value that is not blank is needed to tell a blanked string from an untouched
        // one.
        std::string value = "kept";
        Read_CIF_Item(Split(c.text), c.key, value);
        EXPECT_EQ(value, c.value);
    }
}

TEST(Sgprobe_Reading, FileNameGetsItsExtension)
{
    Sgprobe_Settings s;
    s.Hkl_File = "dir.x/data";
    EXPECT_EQ(Reflection_File_Name(s), "dir.x/data");
    s.Hkl_File = "data";
    EXPECT_EQ(Reflection_File_Name(s), "data.hkl");
    // Only this flag changes between the last two checks: the same name "data" gains .hkl without
    // it and stays bare with it.
    s.Cif_Input = true;
    EXPECT_EQ(Reflection_File_Name(s), "data");
}

}  // namespace

namespace {

// A free-format list of six reflections, one a line: each value damaged (NaN, Inf, +-1e308,
// 2147483648, a word, nothing) and the file cut in the middle of each line.
const std::vector<std::string> Good_Free = {"1 0 0 105.5 2.5", "0 1 0 98.25 2.0",  "0 0 1 77.0 1.5",
                                            "1 1 0 64.5 1.25", "1 0 1 50.75 1.0", "0 1 1 33.5 0.75"};
// Indexed by a word's place from 0, while messages count items from 1: place 3 is "item 4
// (intensity)". The names must match those the reader prints.
const std::array<const char*, 5> Free_Field_Names = {"h", "k", "l", "intensity", "sigma"};

// Reads lines as free format with new settings each time. The file name serves only the messages,
// since the lines are handed over directly; d belongs to the caller, who checks the count left in
// it.
std::string Read_Free_Lines(const std::vector<std::string>& lines, Reflection_Data& d)
{
    Sgprobe_Settings s;
    s.Hkl_Format = 1;
    return Read_Reflections(lines, "damaged.hkl", s, d);
}

// The control for the two tests below: if the undamaged list were refused, their errors would
// prove nothing about the damage.
TEST(Sgprobe_Damaged_Free_Format, TheGoodListReadsWhole)
{
    Reflection_Data d;
    EXPECT_EQ(Read_Free_Lines(Good_Free, d), "");
    EXPECT_EQ(d.N_Refl, 6);
    EXPECT_FLOAT_EQ(d.Sigma[5], 0.75f);
}

// Five values in each of six lines are damaged one at a time, and the message must point at that
// very value.
TEST(Sgprobe_Damaged_Free_Format, EachValueDamagedIsRefusedWithItsLineFieldAndValue)
{
    for (std::size_t l = 0; l < Good_Free.size(); ++l) {
        const std::vector<std::string> words = sgprobe_test::Words_Of(Good_Free[l]);
        for (std::size_t k = 0; k < words.size(); ++k) {
            // As h, k or l, 2147483648 is one above the largest 32-bit int and must be refused, so
            // it is skipped for the two real values only.
            for (const std::string& value : sgprobe_test::Damage_Values) {
                // A count of 2147483648 is a finite intensity or sigma.
                if (value == "2147483648" && k >= 3) continue;
                // A new copy for each value keeps the damage to a single word.
                std::vector<std::string> lines = Good_Free;
                lines[l] = sgprobe_test::With_Word(words, k, value);
                SCOPED_TRACE(lines[l]);
                Reflection_Data d;
                const std::string error = Read_Free_Lines(lines, d);
                EXPECT_EQ(d.N_Refl, 0);
                const std::string line = "Error in reflection file damaged.hkl, line " + std::to_string(l + 1);
                // With a word gone the later ones move up: "1 0 0 105.5 2.5" without its k leaves
                // 105.5 in the place of l. The reader may report that item or the short line, so
                // either opening passes as long as it names this line.
                if (value.empty()) {
                    // The line is refused by itself: the next line's h is never taken.
                    EXPECT_EQ(error.rfind(line + ":", 0) == 0 || error.rfind(line + ", item", 0) == 0, true) << error;
                    continue;
                }
                EXPECT_EQ(error.rfind(line + ", item " + std::to_string(k + 1) + " (" + Free_Field_Names[k] + "): \"" + value + "\" ", 0), 0u)
                    << error;
            }
        }
    }
}

TEST(Sgprobe_Damaged_Free_Format, TheListCutInTheMiddleOfEachLineIsRefused)
{
    for (std::size_t l = 0; l < Good_Free.size(); ++l) {
        // Lines up to and including l are kept, so the cut line is the last one, as in a file that
        // stops there.
        std::vector<std::string> lines(Good_Free.begin(), Good_Free.begin() + static_cast<std::ptrdiff_t>(l + 1));
        // Half of "1 0 0 105.5 2.5" is 7 characters, "1 0 0 1": the cut intensity still reads as a
        // number, and only the missing sigma gives the damage away. The other five lines are cut
        // to four items in the same way.
        lines[l] = lines[l].substr(0, lines[l].size() / 2);
        SCOPED_TRACE(lines[l]);
        Reflection_Data d;
        const std::string error = Read_Free_Lines(lines, d);
        EXPECT_EQ(error.rfind("Error in reflection file damaged.hkl, line " + std::to_string(l + 1) + ": ", 0), 0u) << error;
        EXPECT_NE(error.find("\" ends before item "), std::string::npos) << error;
        EXPECT_EQ(d.N_Refl, 0);
    }
    // The last reflection cut before its sigma.
    std::vector<std::string> lines = Good_Free;
    // Here the intensity is whole and only sigma is missing, so the exact message can be compared.
    lines.back() = "0 1 1 33.5";
    Reflection_Data d;
    EXPECT_EQ(Read_Free_Lines(lines, d), "Error in reflection file damaged.hkl, line 6: \"0 1 1 33.5\" ends before item 5 (sigma)");
    // The same without its line end: the file was cut.
    Sgprobe_Settings s;
    s.Hkl_Format = 1;
    // The last argument says that the final line had no line end. The first message stays as it
    // was and a second line is added to it; the call above leaves the argument out and gets the
    // first alone.
    EXPECT_EQ(Read_Reflections(lines, "damaged.hkl", s, d, true),
              "Error in reflection file damaged.hkl, line 6: \"0 1 1 33.5\" ends before item 5 (sigma)\n"
              "The file damaged.hkl ends inside its line 6, \"0 1 1 33.5\", which has no line end: the file was cut");
}

}  // namespace
