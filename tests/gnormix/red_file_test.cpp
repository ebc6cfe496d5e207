// gnormix's .red reader and writer: the keyword and twin-block cases, the SCALE field, the
// writer's layout, open-save-open on generated files, and Normix's own reader on what is saved.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>

#include "gnormix_session.h"
#include "halvane/base/string_basics.h"
#include "tools/normix/control_file.h"

namespace {

using namespace bremtok::gnormix;
using gnormix_test::Box_Texts;
using gnormix_test::Session;

using Check = std::function<void(const Red_Input_Type&)>;

// One text to read and what must come of it; the tables below hold these and ReadCases runs them
// all.
struct Read_Case {
    const char* name;
    // In Read_Cases these are only the lines after the first three, which With_Head adds; in
    // Head_Cases they are the file from its first line.
    std::vector<std::string> lines;
    const char* error;  // "" when the read succeeds
    // May be empty, and is then skipped. It also runs after a failed read, as the case of twin
    // type 4 uses to see that Twin was not set.
    Check check;
};

// Row by row, like every Matrix here: element 3 * i + j is row i, column j.
Matrix Identity() { return {1, 0, 0, 0, 1, 0, 0, 0, 1}; }

// 158 characters in all (6 + 140 + 12), to show that a path is neither cut when read nor when
// saved.
const std::string Long_Path = "/data/" + std::string(140, 'p') + "/crystal.hkl";

const std::vector<Read_Case>& Read_Cases()
{
    static const std::vector<Read_Case> cases = {
        {"leading blanks and lower case", {"   cell 5 5 5 90 90 90"}, "",
         [](const Red_Input_Type& d) {
             // The main keywords are found after leading blanks and in either case, unlike the
             // keys inside a twin block.
             EXPECT_TRUE(d.Cell_Given);
             EXPECT_EQ(d.Cell, (std::array<float, 6>{5, 5, 5, 90, 90, 90}));
         }},
        {"TRANSFORM is TRANS", {"TRANSFORM 1 0 0 0 1 0 0 0 1"}, "",
         [](const Red_Input_Type& d) {
             // Five letters are enough for this key, so TRANSFORM and the writer's own TRANSF are
             // both read. KVEC is stricter: a longer word beginning with it is passed over.
             EXPECT_TRUE(d.Transformation_Given);
             EXPECT_EQ(d.Transformation, Identity());
         }},
        {"TRANS with commas and a comment", {"TRANS 0,1,0, 1 0 0 0 0 -1 rotated"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Transformation, (Matrix{0, 1, 0, 1, 0, 0, 0, 0, -1})); }},
        {"k-vector", {"KVEC 0.5 0 0.25"}, "",
         [](const Red_Input_Type& d) {
             // The values are exact in binary, so the arrays can be compared with ==; 0.02 or 0.8
             // would call for EXPECT_FLOAT_EQ.
             EXPECT_TRUE(d.K_Vector_Given);
             EXPECT_EQ(d.K_Vector, (std::array<float, 3>{0.5f, 0, 0.25f}));
         }},
        {"k-vector with a word", {"KVEC 0.5 0 x"}, "Error reading the propagation vector!", {}},
        {"KVECTOR is no key", {"KVECTOR 0.5 0 0"}, "",
         [](const Red_Input_Type& d) { EXPECT_FALSE(d.K_Vector_Given); }},
        {"scale and epsilon from column 7", {"SCALE 2.5", "EPSIL 0.02"}, "",
         [](const Red_Input_Type& d) {
             EXPECT_TRUE(d.Scale_Factor_Given && d.Epsilon_Given);
             EXPECT_FLOAT_EQ(d.Scale_Factor, 2.5f);
             EXPECT_FLOAT_EQ(d.Epsilon, 0.02f);
         }},
        {"flags", {"NFRDL", "POWDER", "DOMAIN", "! a comment", "", "HKL_T 3", "SPGR  P 21/c", "WAVE 0.8"}, "",
         [](const Red_Input_Type& d) {
             // NFRDL is a flag that switches off: its presence makes Friedel false, where the
             // other flags set theirs to true. The comment line and the empty line among them must
             // change nothing.
             EXPECT_FALSE(d.Friedel);
             EXPECT_TRUE(d.Powder_Output && d.Domain_Average && d.Wavelength_Given);
             EXPECT_EQ(d.Data_Type, 3);
             // The symbol loses the extra blank before it but keeps the one inside.
             EXPECT_EQ(d.Space_Group, "P 21/c");
             EXPECT_FLOAT_EQ(d.Wavelength, 0.8f);
         }},
        {"STATI and WARN kept as read", {"  STATI", "WARN  0.3"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Kept, (std::vector<std::string>{"STATI", "WARN  0.3"})); }},
        {"cell of five numbers", {"CELL 5 5 5 90 90"}, "Error reading the Input Normix File, item: CELL", {}},
        {"scale a word", {"SCALE big"}, "Error reading the Input Normix File, item: SCALE", {}},
        {"epsilon missing", {"EPSIL"}, "Error reading the Input Normix File, item: EPSIL", {}},
        {"wave a word", {"WAVE x"}, "Error reading the Input Normix File, item: WAVE", {}},
        {"epsilon infinite", {"EPSIL inf"}, "Error reading the Input Normix File, item: EPSIL", {}},
        {"twin matrix NaN", {"TWIN", "TWIN_mat 1 0 0 0 nan 0 0 0 1"}, "Error reading the TWIN law file, item: TWIN_mat", {}},
        {"transformation of eight", {"TRANS 1 0 0 0 1 0 0 0"}, "Error reading the Input Normix File, item: TRANS", {}},
        {"data type a word", {"HKL_T x"}, "Error reading the Input Normix File, item: HKL_T", {}},
        {"data type beyond the list", {"HKL_T 10"}, "Error reading the Input Normix File, item: HKL_T", {}},
        {"twin block", {"TWIN", "# note", "TWIN_nam law one ! kept", "TWIN_typ 2", "TWIN_mac D19 ! machine",
                        "TWIN_spg P 1 ! group", "TWIN_mat 1 0 0 0 1 0 0 0 1", "TWIN_rot 0 0 1 180",
                        "TWIN_mat -1 0 0 0 -1 0 0 0 1", "TWIN_ubm 1 2 3 4 5 6 7 8 9", "TWIN_trf 1 0 0 0 1 0 0 0 1",
                        "TWIN_end", "SCALE 3"}, "",
         [](const Red_Input_Type& d) {
             const Twin_Law_Input& t = d.Twin_Law;
             EXPECT_TRUE(d.Twin && t.UB_Matrix_Given && t.UB_Transformation_Given && t.Twin_Space_Group_Given);
             // The name takes the rest of its line, exclamation mark included, while the machine
             // and the space group below end before theirs.
             EXPECT_EQ(t.Twin_Name, "law one ! kept");
             EXPECT_EQ(t.Twin_Type, 2);
             EXPECT_EQ(t.Twin_Diffractometer, "D19");
             EXPECT_EQ(t.Twin_Space_Group, "P 1");
             // Only TWIN_mat lines count as domains here; the TWIN_rot line between the two is
             // kept as text and leaves the second matrix at index 1.
             EXPECT_EQ(t.Domain_Count, 2);
             EXPECT_EQ(t.Domain_Matrices[1], (Matrix{-1, 0, 0, 0, -1, 0, 0, 0, 1}));
             EXPECT_EQ(t.UB_Matrix, (Matrix{1, 2, 3, 4, 5, 6, 7, 8, 9}));
             ASSERT_EQ(t.Kept.size(), 1u);
             // The kept line remembers how many matrices stood before it. Written back after
             // domain 1, it keeps its place in the order of domains that Normix reads.
             EXPECT_EQ(t.Kept[0].after_domain, 1);
             EXPECT_TRUE(d.Scale_Factor_Given);  // read after the block
         }},
        {"twin block to the end", {"TWIN", "TWIN_typ 1", "TWIN_mat 1 0 0 0 1 0 0 0 1"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Twin_Law.Domain_Count, 1); }},
        {"twin keys are case-sensitive", {"TWIN", "twin_typ 4", "TWIN_end"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Twin_Law.Twin_Type, 0); }},
        {"twin type 4", {"TWIN", "TWIN_typ 4"}, "Illegal TWIN_typ: It should be 1,2 or 3!",
         [](const Red_Input_Type& d) { EXPECT_FALSE(d.Twin); }},
        {"twin type a word", {"TWIN", "TWIN_typ one"}, "Error reading the TWIN law file, item: TWIN_typ", {}},
        {"twin type ends at its comment", {"TWIN", "TWIN_typ ! 2"}, "Error reading the TWIN law file, item: TWIN_typ", {}},
        {"twin matrix short", {"TWIN", "TWIN_mat 1 0 0"}, "Error reading the TWIN law file, item: TWIN_mat", {}},
        {"twin UB short", {"TWIN", "TWIN_ubm 1 0 0"}, "Error reading the TWIN law file, item: TWIN_ubm", {}},
        {"twin transformation short", {"TWIN", "TWIN_trf 1"}, "Error reading the TWIN law file, item: TWIN_trf", {}},
    };
    return cases;
}

// The title, reflection file and output code stand in the first three lines, whatever their words,
// as Normix reads them.
const std::vector<Read_Case>& Head_Cases()
{
    // These cases are run as they stand, without With_Head, because the position of a line in the
    // file is what they test.
    static const std::vector<Read_Case> cases = {
        {"title without its blank", {"TITLE My crystal", "INPFIL x.hkl", "OUTFIL x"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Title, "My crystal"); }},
        {"input path after blanks", {"TITLE", "INPFIL   /x/y.hkl  ", "OUTFIL  out1"}, "",
         [](const Red_Input_Type& d) {
             // The path is trimmed at both ends, the blanks after it included.
             EXPECT_EQ(d.Reflection_File, "/x/y.hkl");
             EXPECT_EQ(d.Output_Name, "out1");
         }},
        {"input line without a blank", {"TITLE", "INPFIL", "OUTFIL"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Reflection_File, ""); }},
        {"long path read whole", {"TITLE", "INPFIL " + Long_Path}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Reflection_File, Long_Path); }},
        {"Normix's own words", {"Rutile TiO2, neutrons", "INPUT rutile.hkl", "OUTPT rutile_merged", "HKL_T 2"}, "",
         [](const Red_Input_Type& d) {
             EXPECT_EQ(d.Title, "Rutile TiO2, neutrons");
             EXPECT_EQ(d.Reflection_File, "rutile.hkl");
             EXPECT_EQ(d.Output_Name, "rutile_merged");
             EXPECT_EQ(d.Data_Type, 2);
         }},
        {"no HKL_T line reads Normix's format 1", {"t", "INPUT a.hkl", "OUTPT a"}, "",
         [](const Red_Input_Type& d) { EXPECT_EQ(d.Data_Type, 1); }},
        {"a keyword in the first lines is its value", {"SPGR P 1", "CELL  a.hkl", "WAVE  out"}, "",
         [](const Red_Input_Type& d) {
             // Only a leading TITLE is taken off, so this line stays whole and sets no space
             // group. In the next two lines CELL and WAVE are dropped as first words and the rest
             // is the file name and the code.
             EXPECT_EQ(d.Title, "SPGR P 1");
             EXPECT_EQ(d.Space_Group, "");
             EXPECT_FALSE(d.Cell_Given);
             EXPECT_EQ(d.Reflection_File, "a.hkl");
             EXPECT_EQ(d.Output_Name, "out");
         }},
        {"head keywords later are no keys", {"T", "INPFIL a.hkl", "OUTFIL a", "TITLE b", "INPFIL b.hkl", "OUTFIL b"}, "",
         [](const Red_Input_Type& d) {
             EXPECT_EQ(d.Title, "T");
             EXPECT_EQ(d.Reflection_File, "a.hkl");
             EXPECT_EQ(d.Output_Name, "a");
         }},
    };
    return cases;
}

const std::vector<std::string> Head = {"TITLE t", "INPFIL f.hkl", "OUTFIL o"};

std::vector<std::string> With_Head(const std::vector<std::string>& body)
{
    // Works on a copy, as Head is shared by the tests.
    std::vector<std::string> lines = Head;
    lines.insert(lines.end(), body.begin(), body.end());
    return lines;
}

TEST(RedFile, ReadCases)
{
    std::vector<Read_Case> cases = Head_Cases();
    // Taken by value, since the head is added to the case's lines and the table itself is const.
    for (Read_Case c : Read_Cases()) {
        c.lines = With_Head(c.lines);
        cases.push_back(c);
    }
    for (const Read_Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh record for each case, so a value left by another case cannot satisfy a check.
        Red_Input_Type d;
        std::string message;
        const bool ok = Read_Red_Lines(c.lines, d, message, "t.red");
        EXPECT_EQ(ok, std::string(c.error).empty());
        // The box's own words, then the file's line and what is wrong in it.
        if (!ok) {
            // rfind with position 0 tests for a beginning: the message must start with the box's
            // words, a line break and the file's name. The line number and the details after it
            // are left open.
            EXPECT_EQ(message.rfind(std::string(c.error) + "\nt.red, line ", 0), 0u) << message;
        }
        if (c.check) c.check(d);
    }
}

TEST(RedFile, ALawWithoutItsTypeIsWrittenWithoutOne)
{
    Red_Input_Type d, back;
    std::string message;
    // The block has a matrix but no TWIN_typ line, so the type stays 0, which is not one of the
    // allowed 1, 2 or 3.
    ASSERT_TRUE(Read_Red_Lines(With_Head({"TWIN", "TWIN_mat 1 0 0 0 1 0 0 0 1"}), d, message));
    const std::vector<std::string> saved = Red_File_Lines(d, "t");
    // Writing the 0 would put a type outside 1 to 3 into the file; the second read below shows
    // that the saved form without the line is accepted.
    EXPECT_EQ(std::count(saved.begin(), saved.end(), "TWIN_typ    0"), 0);
    EXPECT_TRUE(Read_Red_Lines(saved, back, message)) << message;
}

TEST(RedFile, MoreThan24DomainsFail)
{
    std::vector<std::string> lines = With_Head({"TWIN", "TWIN_typ 1"});
    for (int n = 0; n < 25; ++n) lines.push_back("TWIN_mat 1 0 0 0 1 0 0 0 1");
    Red_Input_Type d;
    std::string message;
    EXPECT_FALSE(Read_Red_Lines(lines, d, message, "t.red"));
    EXPECT_EQ(message, "Error reading the TWIN law file, item: TWIN_mat: more than 24 domains\nt.red, line 30");
    // The 25th matrix is refused before it is counted; the 24 before it remain in the record.
    EXPECT_EQ(d.Twin_Law.Domain_Count, 24);
}

TEST(RedFile, ScaleField)
{
    // The text is 12 columns wide with four significant digits. Zero and sizes from 0.1 up to
    // 10000 are written plainly with four blanks behind; others get an exponent, as 0.01234 gives
    // 0.1234E-01. The choice is made on the rounded value: 9999.9 rounds to 10000 in four digits
    // and so becomes 0.1000E+05.
    const std::pair<float, const char*> cases[] = {
        {1.0f, "   1.000    "}, {12.5f, "   12.50    "}, {0.0f, "   0.000    "},
        {0.01234f, "  0.1234E-01"}, {9999.9f, "  0.1000E+05"}, {1e5f, "  0.1000E+06"},
        {0.1f, "  0.1000    "}, {-2.5f, "  -2.500    "}};
    for (const auto& [value, expected] : cases) EXPECT_EQ(Scale_Text(value), expected) << value;
}

// The expected text fixes the exact columns and the order of the lines. Trailing blanks after the
// flag words count too, since whole strings are compared.
TEST(RedFile, WriterLayout)
{
    Red_Input_Type d;
    d.Title = "My crystal";
    // Output_Name is left unset on purpose of the comparison: the OUTFIL line takes the code
    // passed to Red_File_Lines, here x.
    d.Reflection_File = "y.hkl";
    d.Cell = {5.43f, 5.43f, 5.43f, 90, 90, 120};
    d.Cell_Given = true;
    d.Space_Group = "P 63/m";
    d.Wavelength = 0.8405f;
    d.Wavelength_Given = true;
    d.Data_Type = 3;
    d.Transformation = Identity();
    d.Transformation_Given = true;
    d.Friedel = false;
    d.Scale_Factor = 12.5f;
    d.Scale_Factor_Given = true;
    d.Powder_Output = true;
    d.Epsilon = 0.02f;
    d.Epsilon_Given = true;
    d.K_Vector = {0.5f, 0, 0};
    d.K_Vector_Given = true;
    d.Domain_Average = true;
    // Kept lines are written unchanged after the settings and before the twin block.
    d.Kept = {"STATI"};
    d.Twin = true;
    d.Twin_Law.Twin_Name = "law";
    d.Twin_Law.Twin_Type = 1;
    // Only the first Domain_Count matrices are written. The UB matrix and its transformation are
    // not marked as given, so the block has no lines for them.
    d.Twin_Law.Domain_Count = 1;
    d.Twin_Law.Domain_Matrices[0] = Identity();
    d.Twin_Law.Twin_Diffractometer = "D9";
    // Nine numbers of width 12 with four decimals, shared by the TRANSF and TWIN_mat lines.
    const std::string m = "      1.0000      0.0000      0.0000      0.0000      1.0000      0.0000      0.0000"
                          "      0.0000      1.0000";
    const std::vector<std::string> expected = {
        "TITLE My crystal",
        "INPFIL y.hkl",
        "OUTFIL x",
        "CELL     5.430000    5.430000    5.430000     90.0000     90.0000    120.0000",
        "SPGR P 63/m",
        "WAVE      0.84050",
        "HKL_T    3",
        "TRANSF " + m,
        "NFRDL ",
        "SCALE    12.50    ",
        "POWDER ",
        "EPSIL       0.0200",
        "KVEC       0.5000      0.0000      0.0000",
        "DOMAIN ",
        "STATI",
        "TWIN ",
        "TWIN_nam law",
        "TWIN_typ    1",
        "TWIN_mat " + m,
        "TWIN_mac D9",
        "TWIN_end ",
    };
    EXPECT_EQ(Red_File_Lines(d, "x"), expected);
}

// A file with every keyword and twin item, its values and the keys' case and order drawn.
std::vector<std::string> Generated_File(std::mt19937& rng)
{
    std::uniform_real_distribution<float> u(-3, 3);
    // Rounded to two decimals, so the four decimals of a saved matrix or k-vector, or the four
    // digits of a scale below 3, lose nothing: -1.234 is drawn as -1.23 and saved as -1.2300.
    const auto n = [&] { return std::to_string(std::round(u(rng) * 100) / 100); };
    const auto nine = [&] {
        std::string s;
        // Every number has a blank before it, so the text can follow a key directly.
        for (int i = 0; i < 9; ++i) s += " " + n();
        return s;
    };
    const auto key = [&](std::string k) {
        // About half of the keys come out in lower case. The twin keys further down do not pass
        // through here, because the reader would not know them in lower case.
        if (rng() % 2) k = halvane::strings::L_Case(k);
        return k;
    };
    // The angle drawn lies between 95 and 114. The k-vector ends in 0.5, so it is never zero,
    // whatever its first component.
    std::vector<std::string> body = {
        key("CELL ") + " 5.1 6.2 7.3 90 " + std::to_string(95 + rng() % 20) + " 90", key("SPGR ") + "P n m a", key("WAVE ") + "1.2",
        key("TRANSF") + nine(), key("NFRDL"), key("SCALE") + " " + n(), key("POWDER"), key("EPSIL") + " 0.05",
        key("KVEC ") + n() + " 0 0.5", key("DOMAIN"), "STATI", "WARN  0.4",
    };
    // Only these lines may change places. The head is read by position and the twin block by its
    // start and end, so both are added afterwards in a fixed order.
    std::shuffle(body.begin(), body.end(), rng);
    // The data type is drawn from 0 to 9, the range the reader accepts. The code old differs from
    // the gen the tests save with, so a stale code would show.
    std::vector<std::string> lines = {"TITLE  Generated " + std::to_string(rng() % 1000), "INPFIL  /d/f" +
                                      std::to_string(rng() % 100) + ".hkl", "OUTFIL old", "HKL_T " +
                                      std::to_string(rng() % 10)};
    lines.insert(lines.end(), body.begin(), body.end());
    // The rotation stands between two matrices to test that its place survives. The type is drawn
    // from 1 to 3, and the name holds an exclamation mark that must not cut it.
    lines.insert(lines.end(), {"TWIN", "TWIN_nam  Twin ! of two", "TWIN_typ " + std::to_string(1 + rng() % 3),
                               "TWIN_trf" + nine(), "TWIN_mat" + nine(), "TWIN_rot 0 0 1 90", "TWIN_mat" + nine(),
                               "TWIN_ubm" + nine(), "TWIN_mac  D19 ! comment", "TWIN_spg  P -1", "TWIN_end"});
    return lines;
}

TEST(RedFile, OpenSaveOpenIsIdempotent)
{
    // A fixed seed, so that a failing round can be run again with the same standard library; the
    // trace gives its number.
    std::mt19937 rng(172);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Red_Input_Type first, second;
        std::string message;
        ASSERT_TRUE(Read_Red_Lines(Generated_File(rng), first, message)) << message;
        const std::vector<std::string> saved = Red_File_Lines(first, "gen");
        ASSERT_TRUE(Read_Red_Lines(saved, second, message)) << message;
        // The two saved texts are compared, not the two records: the first save may round a value,
        // but a second one must change nothing more.
        EXPECT_EQ(Red_File_Lines(second, "gen"), saved);
        EXPECT_EQ(second.Twin_Law.Twin_Name, "Twin ! of two");
        EXPECT_EQ(second.Twin_Law.Twin_Diffractometer, "D19");
        // The shuffle can put STATI and WARN in either order and the record keeps them as they
        // came, so they are sorted before the comparison.
        std::vector<std::string> kept = second.Kept;
        std::sort(kept.begin(), kept.end());
        EXPECT_EQ(kept, (std::vector<std::string>{"STATI", "WARN  0.4"}));
    }
}

// Normix's reader on the saved file: the settings the front end held, field by field.
TEST(RedFile, NormixReadsTheSavedSettings)
{
    namespace nx = bremtok::normix;
    std::mt19937 rng(48);
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Red_Input_Type d;
        std::string message;
        ASSERT_TRUE(Read_Red_Lines(Generated_File(rng), d, message)) << message;
        const std::vector<std::string> saved = Red_File_Lines(d, "gen");
        nx::Normix_Settings s;
        // Normix's own reader takes the saved lines directly, so a keyword or column that only
        // gnormix understands would fail here.
        ASSERT_TRUE(nx::Read_Control_Lines(saved, s, message)) << message;
        EXPECT_EQ(s.input_file, d.Reflection_File);
        // The code given to the save, not the old one of the generated file.
        EXPECT_EQ(s.output_code, "gen");
        EXPECT_EQ(s.hkl_type, d.Data_Type);
        EXPECT_TRUE(s.cell_given && s.wave_given && s.trans_given && s.scale_given && s.eps_given && s.kvec_given);
        // gnormix holds the cell as six numbers in a row, lengths at 0 to 2 and angles at 3 to 5;
        // Normix has two arrays of three. The tolerances follow the decimals written, six for
        // lengths and four for angles.
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(s.cell.Cell_Lengths[i], d.Cell[i], 1e-5);
            EXPECT_NEAR(s.cell.Cell_Angles[i], d.Cell[i + 3], 1e-4);
            EXPECT_NEAR(s.kvec[i], d.K_Vector[i], 1e-4);
            // A flat matrix against rows and columns: i = 1, j = 2 is element 5. A transposed
            // matrix would fail here, as the nine values are drawn separately.
            for (int j = 0; j < 3; ++j) EXPECT_NEAR(s.trans[i][j], d.Transformation[3 * i + j], 1e-4);
        }
        // Four significant digits are written, so the tolerance grows with the value; the small
        // constant covers a scale drawn as 0.
        EXPECT_NEAR(s.scale, d.Scale_Factor, 1e-3 * std::fabs(d.Scale_Factor) + 1e-6);
        EXPECT_NEAR(s.eps, d.Epsilon, 1e-4);
        EXPECT_NEAR(s.wavelength, d.Wavelength, 1e-5);
        EXPECT_EQ(s.friedel, d.Friedel);
        EXPECT_EQ(s.powder, d.Powder_Output);
        EXPECT_EQ(s.domains, d.Domain_Average);
        // gnormix only carries STATI and WARN along as text; Normix reads them as settings, which
        // shows that they were kept in a form it understands.
        EXPECT_TRUE(s.stati);
        EXPECT_FLOAT_EQ(s.warn_frac, 0.4f);
        EXPECT_EQ(s.spg_symbol, d.Space_Group);
        ASSERT_TRUE(s.twin);
        const Twin_Law_Input& t = d.Twin_Law;
        EXPECT_EQ(s.twin_law.type, t.Twin_Type);
        // Two matrices and one rotation make three domains for Normix, while gnormix counts two.
        EXPECT_EQ(s.twin_law.nd, t.Domain_Count + 1);  // the TWIN_rot domain too, in its place
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                // The rotation takes index 1 in Normix, so gnormix's matrices 0 and 1 are found at
                // 0 and 2. Had the kept line been written at the end of the block, the second
                // matrix would be at 1.
                EXPECT_NEAR(s.twin_law.mat[0][i][j], t.Domain_Matrices[0][3 * i + j], 1e-4);
                EXPECT_NEAR(s.twin_law.mat[2][i][j], t.Domain_Matrices[1][3 * i + j], 1e-4);
                EXPECT_NEAR(s.twin_law.ub[i][j], t.UB_Matrix[3 * i + j], 1e-4);
                EXPECT_NEAR(s.twin_law.trf[i][j], t.UB_Transformation[3 * i + j], 1e-4);
            }
        // The 90 of the TWIN_rot line, at the index between the two matrices.
        EXPECT_NEAR(s.twin_law.rot_angle[1], 90.0f, 1e-5);
        EXPECT_EQ(s.twin_law.spg_symbol, t.Twin_Space_Group);
    }
}

TEST(RedFile, FileErrorsShowTheirBoxes)
{
    // The session resets the list of boxes and gives the test a folder of its own, in which the
    // relative names below are looked up.
    Session session("file_errors");
    Red_Input_Type d;
    EXPECT_FALSE(Read_Red_File("none.red", d));
    bremtok_test::Write_File("bad.red", "TITLE t\nINPFIL a.hkl\nOUTFIL a\nKVEC 1 x\n");
    EXPECT_FALSE(Read_Red_File("bad.red", d));
    // Lines read before the failing one have already reached the record; a failed read does not
    // undo them.
    EXPECT_EQ(d.Title, "t");
    EXPECT_FALSE(Write_Red_File("no_such_dir/x.red", "x", d));
    std::filesystem::create_directory("folder.red");
    EXPECT_FALSE(Read_Red_File("folder.red", d));
    // A name of blanks only counts as no name and gets its own text, not that of a missing file.
    EXPECT_FALSE(Read_Red_File("  ", d));
    EXPECT_EQ(Box_Texts(), (std::vector<std::string>{"Cannot Found the Input Normix File!\nThe file none.red does not exist",
                                                     "Error reading the propagation vector!\nbad.red, line 4, item 2 (component): \"x\" is not a number",
                                                     "Save procedure was impossible for the Input Normix File!\n"
                                                     "Error writing file: no_such_dir/x.red (No such file or directory; the file is left as it was)",
                                                     "Open procedure was impossible for the Input Normix File!\n"
                                                     "folder.red is a directory, not a file",
                                                     "Cannot Found the Input Normix File!\nNo file was named"}));
    // A save into a folder that does not exist fails without creating it.
    EXPECT_FALSE(std::filesystem::exists("no_such_dir"));
}

TEST(RedFile, SaveReplacesWholeAndReadsBack)
{
    Session session("save");
    Red_Input_Type d;
    d.Title = "first";
    ASSERT_TRUE(Write_Red_File("x.red", "x", d));
    d.Title = "second";
    // The second save also sets the long path, so reading it back tests the writer and the reader
    // together on 158 characters.
    d.Reflection_File = Long_Path;
    ASSERT_TRUE(Write_Red_File("x.red", "x", d));
    Red_Input_Type back;
    ASSERT_TRUE(Read_Red_File("x.red", back));
    // The new title shows that the second save replaced the file and did not add to it.
    EXPECT_EQ(back.Title, "second");
    EXPECT_EQ(back.Reflection_File, Long_Path);
    // The record's own Output_Name was never set; this x comes from the code passed to the save.
    EXPECT_EQ(back.Output_Name, "x");
    int files = 0;
    // Every entry of the session's folder is counted, so anything beside x.red after the two saves
    // makes the test fail.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(".")) ++files;
    EXPECT_EQ(files, 1);  // no temporary left beside it
}

}  // namespace
