// The reading layer: whole-word numbers held to their field, records refused for a missing
// item rather than filled from the words after it, keywords as whole first words, text told
// from bytes, and one wording for every refusal.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "common/work_dir.h"
#include "halvane/base/reading.h"

namespace reading = halvane::reading;
using bremtok_test::Work_Dir;
using bremtok_test::Write_File;

namespace {

struct Number_Case {
    const char* word;
    const char* why;  // "" when it reads
    double value;
};

TEST(Reading, RealsAreReadFromTheWholeWordAndRefusedWithTheirReason)
{
    const Number_Case cases[] = {
        {"1.5", "", 1.5},         {"-2.", "", -2.0},      {".5e-3", "", 0.5e-3},    {"1.0D+02", "", 100.0},
        {" 7 ", "", 7.0},         {"+3E2", "", 300.0},    {"0.25q0", "", 0.25},
        {"NaN", "is not a finite number", 0},              {"-Inf", "is not a finite number", 0},
        {"infinity", "is not a finite number", 0},         {"nan(0x1)", "is not a finite number", 0},
        {"1.0E39", "is past the range of a real", 0},      {"1e308", "is past the range of a real", 0},
        {"2147483648", "is too large to be a value of this field", 0},
        {"x", "is not a number", 0},    {"half", "is not a number", 0}, {".6.0", "is not a number", 0},
        {"5.64x197", "is not a number", 0}, {"0.5x", "is not a number", 0}, {"", "is not a number", 0},
        {"1e", "is not a number", 0},   {"-", "is not a number", 0},    {"1.0+05", "is not a number", 0},
        {"e5", "is not a number", 0},
    };
    for (const Number_Case& c : cases) {
        SCOPED_TRACE(c.word);
        float f = -99;
        EXPECT_EQ(reading::Number_Problem(c.word, f), c.why);
        if (*c.why == 0) EXPECT_FLOAT_EQ(f, static_cast<float>(c.value));
        else EXPECT_EQ(f, -99);  // a refused word leaves the value as it was
    }
    // Past the single precision but a double: only the default bound refuses it.
    double d = 0;
    EXPECT_EQ(reading::Number_Problem("1.0E39", d), "is too large to be a value of this field");
    EXPECT_EQ(reading::Number_Problem("1.0E39", d, {-DBL_MAX, DBL_MAX}), "");
    EXPECT_EQ(d, 1.0e39);
}

TEST(Reading, IntegersAndRangesAreHeld)
{
    int n = 0;
    EXPECT_EQ(reading::Number_Problem("-12", n), "");
    EXPECT_EQ(n, -12);
    EXPECT_EQ(reading::Number_Problem("1.5", n), "is not a whole number");
    EXPECT_EQ(reading::Number_Problem("2147483648", n), "is too large for an integer");
    EXPECT_EQ(reading::Number_Problem("2147483647", n), "");
    EXPECT_EQ(reading::Number_Problem("NaN", n), "is not a finite number");

    float f = 0;
    EXPECT_EQ(reading::Number_Problem("1.5", f, {0, 1}), "is outside its range 0 to 1");
    EXPECT_EQ(reading::Number_Problem("-5", f, reading::Non_Negative_Range), "is outside its range 0 or above");
    EXPECT_EQ(reading::Number_Problem("0", f, reading::Positive_Range), "is outside its range above 0");
    EXPECT_EQ(reading::Number_Problem("1e9", f, {1, 1e6, "1 to a million"}), "is outside its range 1 to a million");
    EXPECT_EQ(reading::Number_Problem("1", f, {0, 1}), "");
}

TEST(Reading, DeviationsInBracketsCountInTheLastDigit)
{
    struct Case {
        const char* word;
        double value, sigma;
    } const cases[] = {{"1.234(5)", 1.234, 0.005}, {"123(4)", 123, 4}, {"0.5", 0.5, 0}, {"-0.0231(15)", -0.0231, 0.0015},
                       {"1.5e2(3)", 150, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        double v = 0, s = -1;
        EXPECT_EQ(reading::Number_Sigma_Problem(c.word, v, s), "");
        EXPECT_DOUBLE_EQ(v, c.value);
        EXPECT_NEAR(s, c.sigma, 1e-12);
    }
    double v = 0, s = 0;
    for (const char* bad : {"1.2(x)", "1.2(", "1.2()", "NaN(3)", "x(3)", "1.2(3)4"})
        EXPECT_FALSE(reading::Number_Sigma_Problem(bad, v, s).empty()) << bad;
}

TEST(Reading, ARecordShortOfARequiredItemIsRefusedNamingItAndNothingIsShifted)
{
    // An atom line with its x left out: y, z and B must not move up into x, y and z.
    float x = -1, y = -1, z = -1, b = -1, occ = -1;
    std::string label;
    const reading::Record r{"job.pcr", 12, "Fe1 0.25 0.125 0.5"};
    const std::string refusal = reading::Read_Items(
        r, {{label, "label"}, {x, "x"}, {y, "y"}, {z, "z"}, {b, "Biso"}, {occ, "Occ"}});
    EXPECT_EQ(refusal, "job.pcr, line 12: \"Fe1 0.25 0.125 0.5\" ends before item 5 (Biso)");

    // The format's last items may be left out where it says so: they keep their values.
    float sigma = 7;
    float t = 0, c = 0;
    EXPECT_EQ(reading::Read_Items({"d.xy", 3, "20.0 150"}, {{t, "2theta"}, {c, "count"}, {sigma, "sigma", {}, true}}), "");
    EXPECT_EQ(c, 150);
    EXPECT_EQ(sigma, 7);

    // A damaged word names its item and is quoted as written.
    EXPECT_EQ(reading::Read_Items({"d.xy", 4, "20.0 1.5.0 3"}, {{t, "2theta"}, {c, "count"}}),
              "d.xy, line 4, item 2 (count): \"1.5.0\" is not a number");
    // A line of columns refuses a word past its last one.
    EXPECT_EQ(reading::Read_Items({"d.xy", 5, "20.0 150 12 9"}, {{t, "2theta"}, {c, "count"}, {sigma, "sigma"}}, {}, true),
              "d.xy, line 5, item 4: \"9\" stands past the 3 values the line holds");
    std::size_t taken = 0;
    EXPECT_EQ(reading::Read_Items({"d.xy", 5, "20.0 150 12 9"}, {{t, "2theta"}, {c, "count"}}, {}, false, &taken), "");
    EXPECT_EQ(taken, 2u);
}

TEST(Reading, WordsFollowTheFormatsSeparators)
{
    auto texts = [](std::string_view line, const reading::Word_Rules& rules) {
        std::string joined;
        for (const reading::Word& w : reading::Words(line, rules)) joined += "[" + std::string(w.text) + "]";
        return joined;
    };
    EXPECT_EQ(texts("  1.5\t2 ,3,,4 ! note", {.comment = "!"}), "[1.5][2][3][][4]");
    EXPECT_EQ(texts(",1", {}), "[][1]");
    EXPECT_EQ(texts("x,y,z  -x,y", {.commas = false}), "[x,y,z][-x,y]");
    EXPECT_EQ(texts("FILE \"my data.dat\" 'a b'", {.quotes = true}), "[FILE][my data.dat][a b]");
    const std::vector<reading::Word> w = reading::Words("  ab  cd");
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1].column, 7);
}

TEST(Reading, AKeywordIsTheLinesFirstWholeWord)
{
    std::string_view rest;
    EXPECT_TRUE(reading::Is_Keyword("  cell 5.4 5.4 5.4 90 90 90", "CELL", &rest));
    EXPECT_EQ(rest, "5.4 5.4 5.4 90 90 90");
    EXPECT_FALSE(reading::Is_Keyword("TITLE barite cell 7.0 8.7 5.3 90 90 90", "CELL"));
    EXPECT_FALSE(reading::Is_Keyword("TITLE an excellent NaCl sample", "CELL"));
    EXPECT_FALSE(reading::Is_Keyword("CELLS 1 2 3", "CELL"));
    EXPECT_TRUE(reading::Is_Keyword("TITLE NaCl as spgr P 1", "title", &rest));
    EXPECT_EQ(rest, "NaCl as spgr P 1");
    EXPECT_TRUE(reading::Is_Keyword_Abbreviated("SPGR P 1", "SPGROUP", 4, &rest));
    EXPECT_EQ(rest, "P 1");
    EXPECT_FALSE(reading::Is_Keyword_Abbreviated("SP P 1", "SPGROUP", 4));
    EXPECT_FALSE(reading::Is_Keyword_Abbreviated("SPGROUPS P 1", "SPGROUP", 4));
    EXPECT_TRUE(reading::Meant_As_Number("-.5"));
    EXPECT_TRUE(reading::Meant_As_Number("NaN"));
    EXPECT_FALSE(reading::Meant_As_Number("half"));
}

TEST(Reading, TextIsToldFromBytesOnceAndLineEndsAreOneRule)
{
    reading::Text_File f;
    EXPECT_EQ(reading::Take_Text("a.kvf", "TITLE x\r\nCELL 1 2 3\nEND", f), "");
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines[0], "TITLE x");
    EXPECT_TRUE(f.unended);
    EXPECT_EQ(reading::Take_Text("a.kvf", "A\nB\n", f), "");
    EXPECT_FALSE(f.unended);
    EXPECT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(reading::Take_Text("b.dat", std::string("1 2\n3 \0 4\n", 10), f),
              "The file b.dat is not a text file (line 2 holds the byte 0x00, of no text)");
    EXPECT_TRUE(f.lines.empty());
    EXPECT_EQ(reading::Take_Text("c.cif", "_chemical_name_common 'Fe\xc3\xa9'\n", f), "");  // UTF-8 is text

    Work_Dir dir("reading_text_files");
    Write_File("bin.dat", std::string(70000, 'a') + "\n\x7f");
    EXPECT_EQ(reading::Text_File_Problem("bin.dat"), "The file bin.dat is not a text file (line 2 holds the byte 0x7f, of no text)");
    EXPECT_EQ(reading::Read_Text_File("bin.dat", f), reading::Text_File_Problem("bin.dat"));
    Write_File("good.dat", "1\n2");
    EXPECT_EQ(reading::Text_File_Problem("good.dat"), "");
    EXPECT_EQ(reading::Read_Text_File("good.dat", f), "");
    EXPECT_EQ(f.lines.size(), 2u);
    // The shape of a file read by units afterwards: its lines, and a last one without its end.
    reading::Text_Ending shape;
    EXPECT_EQ(reading::Text_File_Problem("good.dat", shape), "");
    EXPECT_EQ(shape.lines, 2);
    EXPECT_TRUE(shape.unended);
    EXPECT_EQ(shape.last, "2");
    Write_File("ended.dat", "1\r\n2\r\n");
    EXPECT_EQ(reading::Text_File_Problem("ended.dat", shape), "");
    EXPECT_EQ(shape.lines, 2);
    EXPECT_FALSE(shape.unended);
    EXPECT_EQ(shape.last, "");
    std::string long_last(100000, 'x');
    Write_File("long.dat", "a\n" + long_last + "\r");
    EXPECT_EQ(reading::Text_File_Problem("long.dat", shape), "");
    EXPECT_EQ(shape.lines, 2);
    EXPECT_EQ(shape.last, long_last.substr(0, 4096));  // enough of it to show
    Write_File("empty.dat", "");
    EXPECT_EQ(reading::Text_File_Problem("empty.dat", shape), "");
    EXPECT_EQ(shape.lines, 0);
    EXPECT_FALSE(shape.unended);
    EXPECT_NE(reading::Read_Text_File("missing.dat", f).find("missing.dat"), std::string::npos);
    EXPECT_NE(reading::Read_Text_File(".", f).find("directory"), std::string::npos);
}

TEST(Reading, RefusalsNameTheFileTheLineTheItemAndTheWord)
{
    EXPECT_EQ(reading::Refusal("nacl.pcr", 14, 3, "z of Na", "NaN", "is not a finite number"),
              "nacl.pcr, line 14, item 3 (z of Na): \"NaN\" is not a finite number");
    EXPECT_EQ(reading::Refusal("nacl.pcr", 14, 0, "CELL", "abc", "is not a number"), "nacl.pcr, line 14, CELL: \"abc\" is not a number");
    EXPECT_EQ(reading::Refusal("cmd", 0, 2, "", "half", "is not a number"), "cmd, item 2: \"half\" is not a number");
    EXPECT_EQ(reading::Name_Problem({"x.kvf", 4, ""}, "atom label", "Tisit1", 5),
              "x.kvf, line 4: the atom label \"Tisit1\" is longer than the 5 characters it may have");
    EXPECT_EQ(reading::Name_Problem({"x.kvf", 4, ""}, "atom label", "Tisit1", 0), "");
    EXPECT_EQ(reading::Unended_Line_Warning("rutile.kvf", 7),
              "rutile.kvf, line 7 has no line end: read as written (a file cut there would end on a shorter value)");
    EXPECT_EQ(reading::Cut_Refusal("d.int", 9, "  1 2 "), "The file d.int ends inside its line 9, \"1 2\", which has no line end: the file was cut");
}

// A settings file's damaged lines keep their defaults: the user reads each note, what became of
// their lines, and the warning of an unended last line after them.
TEST(Reading, DefaultsKeptTextTellsTheNotesThenTheWarning)
{
    const std::vector<std::string> notes = {"s.set, line 2: \"Edito\" has no \"=\"", "s.set, line 5: \"LastD\" has no \"=\""};
    EXPECT_EQ(reading::Defaults_Kept_Text(notes, ""), notes[0] + "\n" + notes[1] + "\nThe settings of these lines keep their defaults.");
    EXPECT_EQ(reading::Defaults_Kept_Text({}, "s.set, line 9 has no line end"), "s.set, line 9 has no line end");
    EXPECT_EQ(reading::Defaults_Kept_Text(std::span(notes).first(1), "w"), notes[0] + "\nThe settings of these lines keep their defaults.\nw");
    EXPECT_EQ(reading::Defaults_Kept_Text({}, ""), "");
}

}  // namespace

// Every byte value at every place of an eight-byte word and past it: refused exactly when it is a
// control byte other than tab, CR, LF and form feed, or DEL, and named at its line.
TEST(Reading, EveryByteIsToldFromText)
{
    for (int b = 0; b < 256; ++b) {
        const unsigned char c = static_cast<unsigned char>(b);
        const bool text = !((c < 0x20 && c != '\t' && c != '\r' && c != '\n' && c != '\f') || c == 0x7f);
        for (std::size_t at = 0; at < 19; ++at) {
            std::string bytes = "abc\ndefghijklmnopqrstu";
            bytes[at] = static_cast<char>(c);
            const std::string refusal = halvane::reading::Not_Text_Refusal("f", bytes);
            EXPECT_EQ(refusal.empty(), text) << b << " at " << at;
        }
    }
}

// Lines of no file named (a command line, lines held in memory) are named by their line alone.
TEST(Reading, RecordsOfNoFileNamed)
{
    namespace rd = halvane::reading;
    EXPECT_EQ(rd::Where("", 5), "line 5");
    EXPECT_EQ(rd::Where("", 0), "");
    EXPECT_EQ(rd::Refusal("", 5, 2, "x", "half", "is not a number"), "line 5, item 2 (x): \"half\" is not a number");
    EXPECT_EQ(rd::Refusal("", 0, 2, "x", "half", "is not a number"), "item 2 (x): \"half\" is not a number");
    EXPECT_EQ(rd::Missing_Item_Refusal({"", 3, "ATOM C1 C 0.1"}, 5, "y"), "line 3: \"ATOM C1 C 0.1\" ends before item 5 (y)");
    EXPECT_EQ(rd::Name_Problem({"", 0, ""}, "label", "Label_of_twenty_one_c", 20),
              "the label \"Label_of_twenty_one_c\" is longer than the 20 characters it may have");
    double v = 0, s = 0;
    EXPECT_EQ(rd::Number_Sigma_Problem("0.1234(5)", v, s), "");
    EXPECT_DOUBLE_EQ(s, 0.0005);
    EXPECT_EQ(rd::Number_Sigma_Problem("1.5e-3(2)", v, s), "");
    EXPECT_DOUBLE_EQ(s, 0.0002);  // the last digit of 1.5e-3 counts 1e-4
}
namespace {

struct Field_Case {
    const char* field;
    int decimals;
    const char* why;  // "" when it reads
    double value;
};

TEST(Reading, AFixedColumnFieldIsOneNumberWithItsImpliedDecimals)
{
    const Field_Case cases[] = {
        {"   1234", 3, "", 1.234},  {"  12.5", 3, "", 12.5},      {"   120", 0, "", 120.0},
        {"  1.5e2", 2, "", 150.0}, {"     ", 0, "is blank", 0}, {"  NaN", 0, "is not a finite number", 0},
        {"12 34", 0, "is not a number", 0},
        // Digits past 2^31 are an overflow's whatever the decimals make of them (2147483.648).
        {"2147483648", 3, "is too large to be a value of this field", 0},
    };
    for (const Field_Case& c : cases) {
        SCOPED_TRACE(c.field);
        float v = -1;
        EXPECT_EQ(reading::Field_Problem(c.field, c.decimals, v), c.why);
        if (*c.why == 0) {
            EXPECT_FLOAT_EQ(v, static_cast<float>(c.value));
        }
    }
    int n = 0;
    EXPECT_EQ(reading::Field_Problem("  ", n), "is blank");
    EXPECT_EQ(reading::Field_Problem(" 7", n), "");
    EXPECT_EQ(n, 7);
}

// (i2,f6.0,1x,f5.1): a counter that may be blank, a count, a sigma held to 0 or above.
struct Columns_Case {
    const char* line;
    const char* refusal;  // "" when it reads
};

TEST(Reading, ARecordInFixedColumnsHoldsItsValuesWholeInTheirColumns)
{
    int counters = -1;
    float count = -1, sigma = -1;
    const reading::Column columns[] = {{counters, 2, 0, "counters", {0, 99}, 0, true},
                                       {count, 6, 0, "intensity"},
                                       {sigma, 5, 1, "sigma", reading::Non_Negative_Range, 1}};
    const Columns_Case cases[] = {
        {" 3   120  11.0", ""},
        {"     120  11.0", ""},   // a blank counter is a 0
        {" 3100000  11.0", ""},   // a count that fills its columns touches the counter's
        {" 3   120   110", ""},   // the sigma's implied decimal: 11.0
        {" 3   120  11.0  7", "d.dat, line 4, item 4: \"7\" stands past the 3 values the line holds"},
        {" 3        11.0", "d.dat, line 4, item 2 (intensity): its columns 3-8 are blank"},
        {" 3   120", "d.dat, line 4: \"3   120\" ends before item 3 (sigma)"},
        {" 3   120  -5.0", "d.dat, line 4, item 3 (sigma): \"-5.0\" is outside its range 0 or above"},
        {" 3   NaN  11.0", "d.dat, line 4, item 2 (intensity): \"NaN\" is not a finite number"},
        // A value left out moves the ones after it off their columns; one too wide pushes them on.
        {"    120  11.0", "d.dat, line 4, item 2 (intensity): \"120\" stands off its columns 3-8"},
        {" 3   12  11.0", "d.dat, line 4, item 2 (intensity): \"12\" stands off its columns 3-8"},
        {" 3  1e308 11.0", "d.dat, line 4, item 2 (intensity): \"1e308\" is wider than its columns 3-8"},
        {" 3 2147483648  11.0", "d.dat, line 4, item 2 (intensity): \"2147483648\" is wider than its columns 3-8"},
        {" 3   x 3  11.0", "d.dat, line 4, item 2 (intensity): \"x\" is not a number"},
        {" 3   120  11", "d.dat, line 4, item 3 (sigma): \"11\" ends short of its columns 10-14"},
    };
    for (const Columns_Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::string r = reading::Read_Columns({"d.dat", 4, c.line}, columns, true);
        if (*c.refusal == 0) {
            EXPECT_EQ(r, "");
        } else {
            EXPECT_EQ(r.substr(0, std::string(c.refusal).size()), c.refusal);
        }
    }
    EXPECT_EQ(reading::Read_Columns({"d.dat", 4, " 3   120   110"}, columns, true), "");
    EXPECT_EQ(counters, 3);
    EXPECT_FLOAT_EQ(sigma, 11.0f);
    // A text column takes its columns as they stand.
    std::string code(5, ' ');
    int sets = 0;
    const reading::Column header[] = {{code, 5}, {sets, 3}};
    EXPECT_EQ(reading::Read_Columns({"d.dat", 1, "AUG86  2"}, header, true), "");
    EXPECT_EQ(code, "AUG86");
    EXPECT_EQ(sets, 2);
    // A logical column (Lw) holds T or F; a word past them is no flag, a number pushed on is named.
    int colour = 0;
    bool shown = false, live = true;
    const reading::Column flags[] = {{colour, 10, 0, "colour"}, {shown, 3, 0, "shown"}, {live, 3, 0, "live"}};
    EXPECT_EQ(reading::Read_Columns({"p.set", 43, "        -7  T .F"}, flags, true), "");
    EXPECT_EQ(colour, -7);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(live);
    EXPECT_EQ(reading::Read_Columns({"p.set", 43, "        -7  T  x"}, flags, true),
              "p.set, line 43, item 3 (live): \"x\" is neither true (T) nor false (F)");
    const std::string wide = "p.set, line 43, item 1 (colour): \"1e308\" is wider";
    EXPECT_EQ(reading::Read_Columns({"p.set", 43, "        1e308  T  F"}, flags, true).substr(0, wide.size()), wide);
}

TEST(Reading, AFileReadByUnitsIsToldHowItEnds)
{
    Work_Dir dir("reading_text_ending");
    reading::Text_Ending e;
    Write_File("whole.dat", "1\n2\n");
    EXPECT_EQ(reading::Text_File_Problem("whole.dat", e), "");
    EXPECT_EQ(e.lines, 2);
    EXPECT_FALSE(e.unended);
    Write_File("cut.dat", std::string(70000, 'a') + "\n2 3\r\n4 5");
    EXPECT_EQ(reading::Text_File_Problem("cut.dat", e), "");
    EXPECT_EQ(e.lines, 3);
    EXPECT_TRUE(e.unended);
    EXPECT_EQ(e.last, "4 5");
    Write_File("bin.dat", "1\n\x01");
    EXPECT_NE(reading::Text_File_Problem("bin.dat", e), "");
}

// The plain words of a data file are read in one pass of their own: each value must be the one a
// correctly rounded reading gives (from_chars here), in single and double precision alike.
TEST(Reading, PlainDecimalsReadAsTheCorrectlyRoundedValue)
{
    std::mt19937 random(220);
    std::vector<std::string> words = {"0", "-0", "+7", "16777217", "16777216.5", "999999999999999", "-0.000001",
                                      "0.1", "123456789.0", "3.4028235e38", "00012.50", "5.", ".5"};
    for (int k = 0; k < 4000; ++k) {
        const int digits = 1 + static_cast<int>(random() % 15);
        std::string w = random() % 3 == 0 ? "-" : "";
        for (int d = 0; d < digits; ++d) w += static_cast<char>('0' + random() % 10);
        if (random() % 4 != 0) w.insert(w.size() - random() % static_cast<unsigned>(digits), ".");
        words.push_back(w);
    }
    for (const std::string& w : words) {
        SCOPED_TRACE(w);
        float f = 0, expected_f = 0;
        double d = 0, expected_d = 0;
        const std::string_view word = w[0] == '+' ? std::string_view(w).substr(1) : std::string_view(w);
        std::from_chars(word.data(), word.data() + word.size(), expected_f);
        std::from_chars(word.data(), word.data() + word.size(), expected_d);
        ASSERT_EQ(reading::Number_Problem(w, f, {-FLT_MAX, FLT_MAX}), "");
        ASSERT_EQ(reading::Number_Problem(w, d, {-DBL_MAX, DBL_MAX}), "");
        EXPECT_EQ(f, expected_f);
        EXPECT_EQ(d, expected_d);
        EXPECT_EQ(std::signbit(f), std::signbit(expected_f));
    }
}

// The byte of no text is found wherever it stands in the file (the text is looked at eight bytes
// at a time), and the lines before it counted.
TEST(Reading, AByteOfNoTextIsFoundAtAnyPlace)
{
    reading::Text_File f;
    for (std::size_t at = 0; at < 40; ++at) {
        for (const char bad : {'\x00', '\x01', '\x1b', '\x7f'}) {
            std::string bytes(48, 'a');
            for (std::size_t k = 5; k < bytes.size(); k += 11) bytes[k] = '\n';
            bytes[at] = bad;
            const long long line = 1 + std::count(bytes.begin(), bytes.begin() + static_cast<long>(at), '\n');
            SCOPED_TRACE(std::to_string(at) + " " + std::to_string(static_cast<int>(bad)));
            const std::string refusal = reading::Take_Text("t.dat", bytes, f);
            EXPECT_NE(refusal.find("(line " + std::to_string(line) + " holds the byte"), std::string::npos) << refusal;
        }
    }
    EXPECT_EQ(reading::Take_Text("t.dat", "1\t2\f\r\n\xc3\xa9\xff 3\n", f), "");  // tabs, form feeds, bytes above 127
}

TEST(Reading, ALineOfValuesIsToldFromARemark)
{
    EXPECT_TRUE(reading::Line_Of_Values("10.0 0.05 80.0"));
    EXPECT_TRUE(reading::Line_Of_Values("10.0 0.O5 80.0"));          // one damaged value is still a line of values
    EXPECT_FALSE(reading::Line_Of_Values("scan of 12 May, 10 K"));    // words of a remark
    EXPECT_FALSE(reading::Line_Of_Values("12"));                      // one word is no line of values
    EXPECT_TRUE(reading::Line_Of_Values("10 0.05 80 TSAMP 300 K", 3)); // words past the first three count not
    EXPECT_FALSE(reading::Line_Of_Values("! 1 2 3", std::string_view::npos, {.comment = "!"}));

    EXPECT_TRUE(reading::Starts_With_Numbers("20.0 101 x", 2));
    EXPECT_FALSE(reading::Starts_With_Numbers("20.0 1O1", 2));
    EXPECT_FALSE(reading::Starts_With_Numbers("20.0", 2));
    constexpr std::string_view names[] = {"x", "intensity"};
    EXPECT_EQ(reading::First_Word_Refusal({"a.xy", 7, "20.0 1O1 5"}, names), "a.xy, line 7, item 2 (intensity): \"1O1\" is not a number");
    EXPECT_EQ(reading::First_Word_Refusal({"a.xy", 7, "20.0 101 5"}, names), "");
}

// A list read over lines: words from line to line, blank lines passed, a damaged word or the
// file's end refused naming the line and the value's place in the list.
TEST(Reading, AListOverLinesIsReadWordByWordAndRefusedWhereItFails)
{
    auto lines_of = [](std::vector<std::string> lines) {
        return [lines, k = std::size_t{0}](std::string& text) mutable {
            if (k >= lines.size()) return false;
            text = lines[k++];
            return true;
        };
    };
    std::vector<float> y(5);
    int line = 1;
    EXPECT_EQ(reading::Read_Reals_Over_Lines("p.dat", line, y, "intensity", {}, lines_of({"1 2, 3", "", "4 5 6 ! rest"}),
                                             {.comment = "!"}),
              "");
    EXPECT_EQ(y, (std::vector<float>{1, 2, 3, 4, 5}));
    EXPECT_EQ(line, 4);
    line = 1;
    EXPECT_EQ(reading::Read_Reals_Over_Lines("p.dat", line, y, "intensity", reading::Non_Negative_Range, lines_of({"1 2", "3 -4 5"})),
              "p.dat, line 3, item 4 (intensity): \"-4\" is outside its range 0 or above");
    line = 1;
    EXPECT_EQ(reading::Read_Reals_Over_Lines("p.dat", line, y, "intensity", {}, lines_of({"1 2", "3"})),
              "p.dat, line 4: the file ends before this line and value 4 of 5 (intensity) of the list begun at line 2");

    int points = 0;
    float t = 0;
    const reading::Item items[] = {{points, "points", {1, 100}}, {t, "temperature"}};
    line = 0;
    EXPECT_EQ(reading::Read_Items_Over_Lines("h.dat", line, items, lines_of({"  ", "12", "295.5 7"})), "");
    EXPECT_EQ(points, 12);
    EXPECT_EQ(t, 295.5f);
    line = 0;
    EXPECT_EQ(reading::Read_Items_Over_Lines("h.dat", line, items, lines_of({"0 1"})),
              "h.dat, line 1, item 1 (points): \"0\" is outside its range 1 to 100");
    line = 0;
    EXPECT_EQ(reading::Read_Items_Over_Lines("h.dat", line, items, lines_of({"12"})),
              "h.dat, line 2: the file ends before this line and value 2 of 2 (temperature) of the list begun at line 1");
}

}  // namespace

// A plain decimal is read in one pass, not through the full reading: its value must be the
// correctly rounded one, as std::from_chars gives it, in single and double precision alike, for
// every length of mantissa up to where the full reading takes over (and past it).
TEST(Reading, PlainDecimalsReadAsCorrectlyRoundedValues)
{
    std::vector<std::string> words = {"0",          "-0",         "5.",          ".5",           "-.25",
                                      "+1.5",       "0.000",      "12",          "0.64895",      "-0.0100",
                                      "16777217",   "16777217.5", "0.1234567891", "1.00000000001", "999999999999999",
                                      "9999999999999999", "0.333333333333333", "0.3333333333333333", "123456.7890123"};
    // And many more of every shape, drawn with a fixed seed.
    std::uint64_t seed = 220;
    const auto next = [&] { return (seed = seed * 6364136223846793005ull + 1442695040888963407ull) >> 33; };
    for (int k = 0; k < 4000; ++k) {
        std::string w = next() % 4 == 0 ? "-" : "";
        const int before = static_cast<int>(next() % 9), after = static_cast<int>(next() % 12);
        for (int d = 0; d < before; ++d) w += static_cast<char>('0' + next() % 10);
        if (after > 0 || before == 0) w += '.';
        for (int d = 0; d < after || (before == 0 && d == 0); ++d) w += static_cast<char>('0' + next() % 10);
        words.push_back(w);
    }
    for (const std::string& w : words) {
        SCOPED_TRACE(w);
        const std::string_view unsigned_w = w[0] == '+' ? std::string_view(w).substr(1) : std::string_view(w);
        double d = -99, d_ref = 0;
        float f = -99, f_ref = 0;
        ASSERT_EQ(std::from_chars(unsigned_w.data(), unsigned_w.data() + unsigned_w.size(), d_ref).ec, std::errc());
        ASSERT_EQ(std::from_chars(unsigned_w.data(), unsigned_w.data() + unsigned_w.size(), f_ref).ec, std::errc());
        EXPECT_EQ(reading::Number_Problem(w, d, {-1e300, 1e300}), "");
        EXPECT_EQ(reading::Number_Problem(w, f, {-1e300, 1e300}), "");
        EXPECT_EQ(std::bit_cast<std::uint64_t>(d), std::bit_cast<std::uint64_t>(d_ref));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(f), std::bit_cast<std::uint32_t>(f_ref));
    }
    // The range is held on the quick reading too.
    double d = 7;
    EXPECT_EQ(reading::Number_Problem("0.5", d, {1, 2}), "is outside its range 1 to 2");
    EXPECT_EQ(d, 7);
    EXPECT_EQ(reading::Number_Problem("2147483648", d), "is too large to be a value of this field");
    // A deviation of more digits than a double holds whole is read as the full reading reads it.
    double v = 0, s = 0;
    EXPECT_EQ(reading::Number_Sigma_Problem("0.5(12345678901234567)", v, s), "");
    EXPECT_DOUBLE_EQ(s, 12345678901234567.0 * 0.1);
    EXPECT_EQ(reading::Number_Sigma_Problem("0.5(1x)", v, s), "is not a number");
}

// Lines padded to a width as they are read (never cut), as the readers of columns hold them, from
// bytes and from a file alike; the last line's rule unchanged.
TEST(Reading, LinesArePaddedToTheirWidthAsTheyAreRead)
{
    reading::Text_File f;
    EXPECT_EQ(reading::Take_Text("a.cif", "ab\r\n\ncdefgh", f, 4), "");
    ASSERT_EQ(f.lines.size(), 3u);
    EXPECT_EQ(f.lines[0], "ab  ");
    EXPECT_EQ(f.lines[1], "    ");
    EXPECT_EQ(f.lines[2], "cdefgh");
    EXPECT_TRUE(f.unended);
    // Fewer and shorter lines into the same record: nothing of the last file stays.
    EXPECT_EQ(reading::Take_Text("b.cif", "x\n", f, 3), "");
    ASSERT_EQ(f.lines.size(), 1u);
    EXPECT_EQ(f.lines[0], "x  ");
    EXPECT_FALSE(f.unended);
    Work_Dir dir("reading_padded_lines");
    Write_File("c.cif", std::string(70000, 'a') + "\n_cell_length_a 5\n");
    EXPECT_EQ(reading::Read_Text_File("c.cif", f, 132), "");
    ASSERT_EQ(f.lines.size(), 2u);
    EXPECT_EQ(f.lines[0].size(), 70000u);
    EXPECT_EQ(f.lines[1], "_cell_length_a 5" + std::string(116, ' '));
    EXPECT_EQ(f.name, "c.cif");
}
