// Free-format data-line reader: built formats read back through the formatter, error codes,
// report lines byte for byte, file reading with comments, echo and end of file.
#include "halvane/base/findfmt.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/units.h"
#include "common/capture.h"

using namespace halvane;
using namespace halvane::strings;

namespace {

// Blank-fills a text to a fixed length like the variables callers pass, so FindFMT has blanks to
// scan after the last value. The default 512 also holds the longest lines built below.
std::string Line(std::string_view s, std::size_t len = 512) { return text::Pad(s, len); }

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

// Collects the first Count records of the shared report without their trailing blanks. Leading
// blanks stay and belong to the expected texts, as in " 'Cu12'".
std::vector<std::string> Message_Lines()
{
    std::vector<std::string> v;
    for (int i = 0; i < FindFMT_Messages.Count; ++i)
        v.push_back(Trim(FindFMT_Messages.Lines[static_cast<std::size_t>(i)].str()));
    return v;
}

// Word width of a descriptor character (0 for I and F).
int Word_Max(char d)
{
    d = text::To_Upper(d);
    if (d >= '1' && d <= '9') return d - '0';
    // The letters continue the digits, so 'A' is 10 and 'E' is 14; lower case gives the same
    // widths.
    if (d >= 'A' && d <= 'E') return 10 + d - 'A';
    return 0;
}

// What a read of one field gave, as text: integers in decimal, reals as floats, words trimmed.
struct Read_Values {
    int status = 0;
    std::vector<int> ints;
    std::vector<float> reals;
    std::vector<std::string> words;
};

// Reads the line with the built format through the formatter, one item per descriptor character.
Read_Values Read_Back(const std::string& line, const std::string& format, std::string_view descriptor)
{
    Read_Values r;
    const std::string d(text::Trimmed(descriptor));
    // The items refer to elements of these vectors, and the read stores through them. Growing a
    // vector later would move its elements and leave earlier items dangling, so room for the whole
    // descriptor is reserved in each one first.
    r.ints.reserve(d.size());
    r.reals.reserve(d.size());
    r.words.reserve(d.size());
    std::vector<io::In_Item> items;
    for (char c : d) {
        const char u = text::To_Upper(c);
        if (u == 'I') {
            // A value no data line here uses, so a field the read never filled shows up as -777
            // and not as a plausible 0.
            r.ints.push_back(-777);
            items.emplace_back(r.ints.back());
        } else if (u == 'F') {
            r.reals.push_back(-777.f);
            items.emplace_back(r.reals.back());
        } else {
            // The string's length is the item's width, and '?' marks columns that were not stored.
            // A word shorter than its maximum comes back blank-filled: descriptor 4 with a3 on
            // "Cu1" fills four columns, which trim to "Cu1".
            r.words.push_back(std::string(static_cast<std::size_t>(Word_Max(u)), '?'));
            items.emplace_back(r.words.back());
        }
    }
    // The status is handed back unchecked, because one test expects it to be nonzero.
    r.status = io::Read_Internal(line, Trim(format), std::span<const io::In_Item>(items));
    for (auto& w : r.words) w = Trim(w);
    return r;
}

// One successful call. The line is given unpadded, the format is the exact text wanted after
// trimming, and ints, reals and words hold the values by kind, each in descriptor order.
struct Success_Case {
    const char* descriptor;
    std::string line;
    const char* format;
    std::vector<int> ints;
    std::vector<float> reals;
    std::vector<std::string> words;
    const char* line_after = nullptr;  // the caller's line after the call, when it changes
};

}  // namespace

// Checks each format twice, as text and by reading the line with it, so a width that looks right
// but covers the wrong columns still fails.
TEST(FindFMT, BuildsFormatsThatReadTheValues)
{
    // With 104 blanks in front, the digit stands in column 105 and the leading blanks count into
    // the field, giving a three-digit width, i105.
    const std::string w104(104, ' ');
    // A number's width runs from the end of the previous field to its own last column: in "Cu1  2
    // 0.2500 -0.125" that is a3, then 2+1=3, 2+6=8 and 1+6=7. A word after a number gets its
    // blanks skipped by tr, since an a field would keep them. Missing trailing values get fields
    // over blanks, which read as 0 or an empty word. A sign starts a new number, as in "5-3",
    // except right after an exponent letter.
    const std::vector<Success_Case> cases = {
        {"4iff", "Cu1  2  0.2500 -0.125", "(a3,i3,f8.0,f7.0)", {2}, {0.25f, -0.125f}, {"Cu1"}},
        {"4iff", "Cu1  2", "(a3,i3,f1.0,f1.0)", {2}, {0.f, 0.f}, {"Cu1"}},
        {"4IFF", "Cu1  2  0.2500 -0.125", "(a3,i3,f8.0,f7.0)", {2}, {0.25f, -0.125f}, {"Cu1"}},
        {"ff", "1.5-2.3", "(f3.0,f4.0)", {}, {1.5f, -2.3f}, {}},
        {"ii", "5-3", "(i1,i2)", {5, -3}, {}, {}},
        {"f", "1.0e-3", "(f6.0)", {}, {1.0e-3f}, {}},
        {"ff", "1e+5 -2.5D-1", "(f4.0,f8.0)", {}, {1.0e5f, -0.25f}, {}},
        {"ff", ".5 -.25", "(f2.0,f5.0)", {}, {0.5f, -0.25f}, {}},
        {"f", "12345", "(f5.0)", {}, {12345.f}, {}},
        {"ii", "1\t2", "(i1,i2)", {1, 2}, {}, {}, "1 2"},
        {"iii", "1\t  2\t-3", "(i1,i4,i3)", {1, 2, -3}, {}, {}, "1   2 -3"},
        {"i", w104 + "5", "(i105)", {5}, {}, {}},
        {"i", "    5", "(i5)", {5}, {}, {}},
        {"E", "abcdefghijklmnop", "(a14)", {}, {}, {"abcdefghijklmn"}},
        {"2", "abc", "(a2)", {}, {}, {"ab"}},
        {"i3", "12   xyz", "(i2,tr3,a3)", {12}, {}, {"xyz"}},
        {"i3", "12\txyz", "(i2,tr1,a3)", {12}, {}, {"xyz"}},
        {"i3fi", "7", "(i1,tr1,a3,f1.0,i1)", {7, 0}, {0.f}, {""}},
        {"3i", "", "(a3,i1)", {0}, {}, {""}},
        {"i", "5 junk that is ignored", "(i1)", {5}, {}, {}},
        {"1i", "a5", "(a1,i1)", {5}, {}, {"a"}},
        {"11", "ab", "(a1,a1)", {}, {}, {"a", "b"}},
        {"1f", "x 2.5", "(a1,f4.0)", {}, {2.5f}, {"x"}},
        {"i6cffff", "12 Cu_2+ label  0.1 0.2 0.3 0.4", "(i2,tr1,a5,tr1,a5,f5.0,f4.0,f4.0,f4.0)", {12},
         {0.1f, 0.2f, 0.3f, 0.4f}, {"Cu_2+", "label"}},
        {"8i", "LongName   42", "(a8,i5)", {42}, {}, {"LongName"}},
        {"eff", "O1-2 1 2", "(a4,f2.0,f2.0)", {}, {1.f, 2.f}, {"O1-2"}},
    };
    for (const Success_Case& c : cases) {
        SCOPED_TRACE(std::string(c.descriptor) + " | " + c.line);
        // A fresh copy for each case, because the call may change the line it is given.
        std::string line = Line(c.line);
        std::string format(512, ' ');
        // Unit 0 means that nothing is read from a file: the text already in line is scanned.
        FindFMT(0, line, c.descriptor, format);
        ASSERT_EQ(FindFMT_Error_Code, 0) << Trim(FindFMT_Messages.Lines[0].str());
        EXPECT_EQ(Trim(format), c.format);
        EXPECT_EQ(format.size(), 512u);
        // Tabs become blanks one for one, so no column moves: "1\t  2\t-3" and "1   2 -3" both
        // have 8 columns, matching i1, i4 and i3.
        if (c.line_after) {
            EXPECT_EQ(Trim(line), c.line_after);
        }
        // The line goes to the read as the call left it, since the format's columns count on that
        // text and a tab would still be in the original.
        const Read_Values r = Read_Back(line, format, c.descriptor);
        ASSERT_EQ(r.status, 0);
        EXPECT_EQ(r.ints, c.ints);
        // The sizes must agree before the loop indexes both vectors.
        ASSERT_EQ(r.reals.size(), c.reals.size());
        for (std::size_t i = 0; i < c.reals.size(); ++i) EXPECT_FLOAT_EQ(r.reals[i], c.reals[i]);
        EXPECT_EQ(r.words, c.words);
    }
}

TEST(FindFMT, SignsAndExponentsTheReadRejects)
{
    // The scan lets these through; the fixed-column read is what refuses them.
    struct Case { const char* descriptor; const char* line; const char* format; };
    // Each character here is legal in its kind of field, so the scan counts three or five columns
    // and reports code 0. A caller therefore has to check the status of the read as well as
    // FindFMT_Error_Code.
    const Case cases[] = {
        {"i", "+-5", "(i3)"},
        {"i", "1e5", "(i3)"},
        {"f", "1e5e3", "(f5.0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string line = Line(c.line);
        std::string format(64, ' ');
        FindFMT(0, line, c.descriptor, format);
        ASSERT_EQ(FindFMT_Error_Code, 0);
        EXPECT_EQ(Trim(format), c.format);
        EXPECT_NE(Read_Back(line, format, c.descriptor).status, 0);
    }
}

// Pins, for bad input, the code, the caret column and the part of the format already built.
// Surplus values are no error: "ii" on "12 3 4" stops after two fields with code 0.
TEST(FindFMT, ErrorCodesAndCaretPositions)
{
    struct Case {
        const char* descriptor;
        const char* line;
        int code;
        int position;  // column of the caret, 0 when the report has no caret line
        // Fields finished before the error stay, with their comma: "3i" on "Cu12" has written a3
        // when column 4 turns out not to be a separator, leaving "(a3,". An error in the first
        // field leaves "()".
        const char* format_so_far;
    };
    // A descriptor of nothing but blanks is empty, code 1, while a blank inside one is an invalid
    // field, code 6. For code 6 the caret marks where the scan stood in the data line, not the
    // place in the descriptor.
    const Case cases[] = {
        {"", "1 2", 1, 0, "()"},
        {"   ", "1 2", 1, 0, "()"},
        {"i i", "1 2", 6, 1, "(i1,"},
        {"ix", "1 2", 6, 1, "(i1,"},
        {"i", "1.5", 3, 2, "()"},
        {"i", ".5", 3, 1, "()"},
        {"i", "e5", 5, 1, "()"},
        {"f", "e5", 11, 1, "()"},
        {"f", "-D5", 11, 2, "()"},
        {"i", "- 5", 12, 2, "()"},
        {"i", "-\t5", 12, 2, "()"},
        {"f", "1e- 2", 12, 4, "()"},
        {"i", "5x", 7, 2, "()"},
        {"i", "x5", 7, 1, "()"},
        {"f", "1e+-5", 4, 4, "()"},
        {"f", "1..2", 4, 3, "()"},
        {"f", "1.2.", 4, 4, "()"},
        {"f", "1ee2", 4, 3, "()"},
        {"f", "1e-e", 11, 4, "()"},
        {"3i", "Cu12", 10, 4, "(a3,"},
        {"ii", "12 3 4", 0, 0, "(i2,i2)"},
        {"2i", "abc 5", 10, 3, "(a2,"},
        {"23", "abcd", 10, 3, "(a2,"},
        {"1i", "ab 5", 7, 2, "(a1,"},
        {"i3", "5 \tab", 8, 3, "(i1,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.descriptor) + " | " + c.line);
        // Sets the line counter back to 0, so the call counts this line as 1 and the closing
        // report line is the same for each case.
        Reset_FindFMT();
        std::string line = Line(c.line);
        std::string format(512, ' ');
        FindFMT(0, line, c.descriptor, format);
        EXPECT_EQ(FindFMT_Error_Code, c.code);
        EXPECT_EQ(Trim(format), c.format_so_far);
        if (c.code == 0) continue;
        const auto lines = Message_Lines();
        // A report is the error text, the data line, the caret line and the line number; position
        // 0 drops the caret line, which leaves three.
        ASSERT_EQ(lines.size(), c.position > 0 ? 4u : 3u);
        EXPECT_EQ(lines[1], " '" + Trim(line) + "'");
        if (c.position == 1) {
            EXPECT_EQ(lines[2], "   ^----");
        } else if (c.position > 1) {
            // The quoted line starts with a blank and a quote, so column p is shown at p+2. One
            // blank and p dashes put the caret there: for column 4 it is " ----^", with the caret
            // sixth, under the '2' of " 'Cu12'".
            EXPECT_EQ(lines[2], " " + std::string(static_cast<std::size_t>(c.position), '-') + "^");
        }
        EXPECT_EQ(lines.back(), " => Please check your input file at line:      1 !");
    }
}

// A blank line whose first field is a number gives code 8 without a message, so a caller can't
// rely on the report alone to notice it. A word as first field accepts a blank line, and numbers
// missing further on read as 0.
TEST(FindFMT, SilentEmptyFieldLeavesNoReport)
{
    Reset_FindFMT();
    std::string line(512, ' ');
    std::string format(512, ' ');
    FindFMT(0, line, "if", format);
    EXPECT_EQ(FindFMT_Error_Code, 8);
    EXPECT_EQ(FindFMT_Messages.Count, 0);
    EXPECT_EQ(Trim(format), "()");
}

TEST(FindFMT, FormatVariableTooShort)
{
    Reset_FindFMT();
    std::string line = Line("1 2 3");
    std::string format(8, ' ');
    FindFMT(0, line, "iii", format);
    EXPECT_EQ(FindFMT_Error_Code, 9);
    // The whole format "(i1,i2,i2)" needs 10 characters. After "(i1,i2," one column of the 8 is
    // left, too few for "i2", so it stays blank and the field is not split.
    EXPECT_EQ(format, "(i1,i2, ");
    EXPECT_EQ(Trim(FindFMT_Messages.Lines[0].str()), " FindFMT: format string length exceeded !");

    // Even the opening parenthesis has to fit: with one character only "(" is stored, and the
    // string keeps its length.
    std::string tiny(1, ' ');
    FindFMT(0, line, "i", tiny);
    EXPECT_EQ(FindFMT_Error_Code, 9);
    EXPECT_EQ(tiny, "(");
}

TEST(FindFMT, EveryErrorTextByteForByte)
{
    const char* texts[] = {
        "FindFMT: empty format descriptor (0 field) !",
        "FindFMT: data string, read error !",
        "FindFMT: integer field found real !",
        "FindFMT: begged dot, sign or 'e' character !",
        "FindFMT: invalid character in an integer field !",
        "FindFMT: invalid field in format descriptor !",
        "FindFMT: invalid character in a numeric field !",
        "FindFMT: 0 character in current field !",
        "FindFMT: format string length exceeded !",
        "FindFMT: separator missing !",
        "FindFMT: incomplete E or D format !",
        "FindFMT: incomplete number !",
    };
    // The code is set by hand because FindFMT_Error_Message takes it from the shared variable, not
    // from an argument. Position 0 asks for no caret, and the line with the input line number is
    // absent as well, since the full call adds that one; hence a count of 2.
    for (int e = 1; e <= 12; ++e) {
        Reset_FindFMT();
        FindFMT_Error_Code = e;
        FindFMT_Error_Message("abc", 0);
        ASSERT_EQ(FindFMT_Messages.Count, 2);
        // Compared untrimmed, padded to the record width of 132, so stray characters behind the
        // text would fail too.
        EXPECT_EQ(FindFMT_Messages.Lines[0].str(), text::Pad(std::string(" ") + texts[e - 1], 132));
        EXPECT_EQ(Trim(FindFMT_Messages.Lines[1].str()), " 'abc'");
    }
    struct Odd { int code; const char* first; };
    // Codes below -100 carry a read status as -(100 + status): -205 prints 105 and -101 prints 1,
    // right-adjusted in four columns. A positive code outside the table gets a generic text with
    // its number. An empty line is shown as one blank between quotes.
    const Odd odd[] = {
        {13, " FMT decode error number:13"},
        {7, " FindFMT: invalid character in a numeric field !"},
        {-205, " FindFMT: data line FORTRAN read error nber: 105"},
        {-101, " FindFMT: data line FORTRAN read error nber:   1"},
    };
    // There is no reset between the rounds, so each report has to overwrite the one before it from
    // the first line.
    for (const Odd& o : odd) {
        FindFMT_Error_Code = o.code;
        FindFMT_Error_Message("", 0);
        EXPECT_EQ(Trim(FindFMT_Messages.Lines[0].str()), o.first);
        EXPECT_EQ(Trim(FindFMT_Messages.Lines[1].str()), " ' '");
    }
    // Success and end of file produce no error report here, even when a caret position is passed.
    for (int e : {0, -1}) {
        Reset_FindFMT();
        FindFMT_Error_Code = e;
        FindFMT_Error_Message("abc", 3);
        EXPECT_EQ(FindFMT_Messages.Count, 0);
    }
}

TEST(FindFMT, ReportOfTheSeparatorExample)
{
    Reset_FindFMT();
    std::string line = Line("Cu12");
    std::string format(512, ' ');
    FindFMT(0, line, "3i", format);
    ASSERT_EQ(FindFMT_Error_Code, 10);
    const std::vector<std::string> want = {" FindFMT: separator missing !", " 'Cu12'", " ----^",
                                           " => Please check your input file at line:      1 !"};
    EXPECT_EQ(Message_Lines(), want);
    // The failed call leaves the caller's line as it was.
    EXPECT_EQ(Trim(line), "Cu12");
}

TEST(FindFMT, LongLinesAreShownUnquotedAndCut)
{
    // Error at column 100 of a 140-column line: unquoted, cut at 132, caret under column 100.
    std::string body(99, '1');
    body += 'x';
    body += std::string(40, '2');
    Reset_FindFMT();
    std::string line = Line(body);
    std::string format(512, ' ');
    FindFMT(0, line, "i", format);
    ASSERT_EQ(FindFMT_Error_Code, 7);
    const auto lines = Message_Lines();
    ASSERT_EQ(lines.size(), 4u);
    // The leading blank takes one of the 132 columns, so 131 characters of the body remain.
    EXPECT_EQ(lines[1], " " + body.substr(0, 131));
    // Without the opening quote the text sits one column further left, so the caret needs 99
    // dashes for column 100 and not 100. Both the 'x' and the caret then have index 100 in their
    // lines.
    EXPECT_EQ(lines[2], " " + std::string(99, '-') + "^");
    EXPECT_EQ(lines[1][100], 'x');

    // At 129 columns the line is still quoted.
    Reset_FindFMT();
    FindFMT_Error_Code = 3;
    // The widest line that fits quoted: a blank, two quotes and 129 characters make exactly 132.
    FindFMT_Error_Message(std::string(129, 'q'), 129);
    EXPECT_EQ(Trim(FindFMT_Messages.Lines[1].str()), " '" + std::string(129, 'q') + "'");
    EXPECT_EQ(Trim(FindFMT_Messages.Lines[2].str()), " " + std::string(129, '-') + "^");
}

// The counter and the report are shared by all calls and outlive each of them, so the steps below
// depend on their order.
TEST(FindFMT, LineCounterAndMessageRecordLifecycle)
{
    Reset_FindFMT(7);
    EXPECT_EQ(FindFMT_Line_Count, 7);
    Add_FindFMT_Lines(3);
    std::string line = Line("1");
    std::string format(512, ' ');
    FindFMT(0, line, "i", format);
    // Starting at 7, the 3 lines added by hand make 10 and the call itself counts one more.
    EXPECT_EQ(FindFMT_Line_Count, 11);
    // A negative unit behaves like 0: the line in hand is scanned and counted.
    FindFMT(-3, line, "i", format);
    EXPECT_EQ(FindFMT_Line_Count, 12);

    line = Line("x");
    FindFMT(0, line, "i", format);
    EXPECT_EQ(Message_Lines().back(), " => Please check your input file at line:     13 !");

    // A sixth line is dropped; the next report starts again at the first line.
    FindFMT_Messages.Count = 5;
    FindFMT(0, line, "i", format);
    EXPECT_EQ(FindFMT_Messages.Count, 4);
    Reset_FindFMT();
    EXPECT_EQ(FindFMT_Messages.Count, 0);
    // The reset blanks the stored lines as well as the count, so old text can't show through to
    // code that looks at Lines directly.
    for (const auto& l : FindFMT_Messages.Lines) EXPECT_TRUE(l.blank());
    EXPECT_EQ(FindFMT_Line_Count, 0);
}

namespace {

// A file with the given records, opened for reading on a free unit.
int Open_Records(const std::string& name, const std::vector<std::string>& records)
{
    const std::string path = bremtok_test::Temp_Dir() + "/" + name;
    {
        // Binary mode keeps the bytes as given, so a record ending in '\r' reaches the reader
        // unchanged. The inner block closes the stream, and so flushes it, before the unit opens
        // the same path.
        std::ofstream f(path, std::ios::binary);
        for (const auto& r : records) f << r << '\n';
    }
    const int unit = io::Lowest_Free_Unit();
    EXPECT_EQ(io::Open_Unit(unit, path, {io::Open_Status::Old, io::Open_Action::Read}), 0);
    return unit;
}

}  // namespace

TEST(FindFMT, ReadsAFileSkippingCommentsWithEchoAndEndOfFile)
{
    const int unit = Open_Records("findfmt_file.dat", {"! a comment", "", "   # hash comment  ",
                                                       "   Cu1 2  0.5  ", "\t5", "  7\r", "tail"});
    // Declared outside the block because cap ends with it, while the text is compared afterwards.
    std::string echoed;
    {
        bremtok_test::Console_Capture cap;
        Reset_FindFMT();
        std::string line(512, ' ');
        std::string format(512, ' ');

        // One call passes over the comment, the empty line and the indented comment before it
        // reaches the data, and counts all four records.
        FindFMT(unit, line, "4if", format, io::Console_Out);
        EXPECT_EQ(FindFMT_Error_Code, 0);
        EXPECT_EQ(FindFMT_Line_Count, 4);
        // The line is left-adjusted before the scan, so the a3 field starts at column 1 whatever
        // the indentation was, and its length stays 512.
        EXPECT_EQ(Trim(line), "Cu1 2  0.5");
        EXPECT_EQ(line.size(), 512u);
        EXPECT_EQ(Trim(format), "(a3,i2,f5.0)");
        const Read_Values r = Read_Back(line, format, "4if");
        EXPECT_EQ(r.words[0], "Cu1");
        EXPECT_EQ(r.ints[0], 2);
        EXPECT_FLOAT_EQ(r.reals[0], 0.5f);

        // Tabs that indent a line are blanks, as they are between its fields.
        FindFMT(unit, line, "i", format, io::Console_Out);
        EXPECT_EQ(FindFMT_Error_Code, 0);
        EXPECT_EQ(Trim(line), "5");
        EXPECT_EQ(Trim(format), "(i1)");
        EXPECT_EQ(FindFMT_Line_Count, 5);

        // Without an echo unit nothing is written.
        FindFMT(unit, line, "i", format);
        EXPECT_EQ(FindFMT_Error_Code, 0);
        EXPECT_EQ(Trim(format), "(i1)");

        // Takes the last record, "tail", so the next call meets the end of the file. An echo unit
        // of 0 also means no echo.
        FindFMT(unit, line, "4", format, 0);
        FindFMT(unit, line, "4", format, io::Console_Out);
        EXPECT_EQ(FindFMT_Error_Code, -1);
        // Seven records, and the attempt that met the end of the file counts as one more.
        EXPECT_EQ(FindFMT_Line_Count, 8);
        EXPECT_EQ(Trim(format), "()");
        ASSERT_EQ(FindFMT_Messages.Count, 1);
        EXPECT_EQ(Trim(FindFMT_Messages.Lines[0].str()),
                  " => Non FATAL End of file !,  logical unit: " + io::Format("(i4)", {unit}));
        echoed = cap.text();
    }
    // Skipped records are echoed too, left-adjusted and without trailing blanks, the empty one as
    // an empty line. The records "7" and "tail" are missing because their calls had no echo unit,
    // and the end of file adds nothing.
    EXPECT_EQ(echoed, "! a comment\n\n# hash comment\nCu1 2  0.5\n5\n");
    io::Close_Unit(unit);
}

TEST(FindFMT, EndOfFileLineIsAppendedBehindAReport)
{
    const int unit = Open_Records("findfmt_eof.dat", {"1.5"});
    Reset_FindFMT();
    std::string line(512, ' ');
    std::string format(512, ' ');
    FindFMT(unit, line, "i", format);
    ASSERT_EQ(FindFMT_Error_Code, 3);
    ASSERT_EQ(FindFMT_Messages.Count, 4);
    // Unlike an error report, which starts over at the first line, the end-of-file line goes
    // behind the four lines already there, so the earlier error can still be printed. Asking again
    // leaves the count at 5 but still advances the line counter.
    FindFMT(unit, line, "i", format);
    EXPECT_EQ(FindFMT_Error_Code, -1);
    EXPECT_EQ(FindFMT_Messages.Count, 5);
    FindFMT(unit, line, "i", format);
    EXPECT_EQ(FindFMT_Messages.Count, 5);
    EXPECT_EQ(FindFMT_Line_Count, 3);
    io::Close_Unit(unit);
}

TEST(FindFMT, ShortLineVariableCutsTheRecord)
{
    const int unit = Open_Records("findfmt_cut.dat", {"   12345 67"});
    Reset_FindFMT();
    std::string line(6, ' ');
    std::string format(32, ' ');
    FindFMT(unit, line, "ii", format);
    EXPECT_EQ(FindFMT_Error_Code, 0);
    // The record is cut to the variable first, then left-adjusted.
    EXPECT_EQ(line, "123   ");
    EXPECT_EQ(Trim(format), "(i3,i1)");
    io::Close_Unit(unit);
}

TEST(FindFMT, ReadFailureGivesNegativeCodeAndReport)
{
    const int unit = io::Lowest_Free_Unit();  // not connected: the read fails
    Reset_FindFMT();
    std::string line = Line("old content");
    std::string format(32, ' ');
    FindFMT(unit, line, "i", format);
    // The offset of 100 keeps read failures apart from -1, which means end of file.
    EXPECT_EQ(FindFMT_Error_Code, -(100 + io::Iostat_Not_Open));
    ASSERT_GE(FindFMT_Messages.Count, 2);
    // The message shows the bare status, with the offset taken off again.
    EXPECT_EQ(Trim(FindFMT_Messages.Lines[0].str()),
              " FindFMT: data line FORTRAN read error nber:" + io::Format("(i4)", {io::Iostat_Not_Open}));
}

namespace {

struct Random_Case {
    std::string descriptor;
    std::string line;
    std::vector<int> ints;
    std::vector<float> reals;
    std::vector<std::string> words;
};

// An ASSERT here leaves only this function, not the test that called it, so the caller goes on
// with its next line or record.
void Expect_Read_Back(const std::string& line, const std::string& format, const Random_Case& c)
{
    const Read_Values r = Read_Back(line, format, c.descriptor);
    ASSERT_EQ(r.status, 0) << Trim(format);
    EXPECT_EQ(r.ints, c.ints) << Trim(format);
    ASSERT_EQ(r.reals.size(), c.reals.size());
    for (std::size_t i = 0; i < c.reals.size(); ++i) EXPECT_FLOAT_EQ(r.reals[i], c.reals[i]) << Trim(format);
    EXPECT_EQ(r.words, c.words) << Trim(format);
}

}  // namespace

TEST(FindFMT, RandomLinesReadBackTheirValues)
{
    std::vector<Random_Case> cases;
    // The fixed seed makes the sequence repeatable. All choices draw from this one generator, so
    // adding or moving a pick changes every later case.
    std::mt19937 rng(20240611);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::string kinds = "IFIF123456789ABCDE";
    // No blank or tab, which would split a word, and no '!' or '#', since a line starting with one
    // would be skipped as a comment when the cases are read from the file.
    const std::string word_chars = "abcxyzABCXYZ0123456789_+-.()*/";
    for (int trial = 0; trial < 3000; ++trial) {
        const int nfields = pick(1, 10);
        std::string descriptor;
        for (int i = 0; i < nfields; ++i) {
            char d = kinds[static_cast<std::size_t>(pick(0, static_cast<int>(kinds.size()) - 1))];
            if (pick(0, 1)) d = text::To_Lower(d);
            descriptor += d;
        }
        // Only some fields get a value on the line; the rest read as 0 or blank.
        const int present = pick(0, 3) == 0 ? pick(1, nfields) : nfields;
        // At least one field is present, so the line is never blank; a blank line with a number as
        // first field would give code 8.
        std::string line_text;
        std::vector<int> want_i;
        std::vector<float> want_r;
        std::vector<std::string> want_w;
        for (int i = 0; i < nfields; ++i) {
            const char d = text::To_Upper(descriptor[static_cast<std::size_t>(i)]);
            const bool here = i < present;
            if (i > 0 && here) {
                // Separator: blanks, or a tab followed by blanks.
                // After a first field of one column a tab would not separate a word.
                if (pick(0, 3) == 0 && line_text.size() >= 2) line_text += '\t';
                else line_text += ' ';
                // The extra blanks come after the tab, not before it: "5 \tab" with descriptor i3
                // is an error, code 8.
                line_text += std::string(static_cast<std::size_t>(pick(0, 3)), ' ');
            }
            if (d == 'I') {
                const int v = pick(-99999, 99999);
                if (here) {
                    if (v >= 0 && pick(0, 2) == 0) line_text += '+';
                    line_text += std::to_string(v);
                }
                // A field without text is expected as 0, because its format item reads blanks.
                want_i.push_back(here ? v : 0);
            } else if (d == 'F') {
                // A decimal text in one of the forms the data files use.
                std::string t;
                const int form = pick(0, 4);
                const int whole = pick(0, 9999);
                const int frac = pick(0, 9999);
                if (pick(0, 1)) t += '-';
                if (form == 0) t += std::to_string(whole);
                else if (form == 1) t += std::to_string(whole) + "." + std::to_string(frac);
                else if (form == 2) t += "." + std::to_string(frac);
                else if (form == 3) t += std::to_string(whole) + ".";
                else {
                    // One digit before the point and an exponent of at most 20 in size keep the
                    // value well inside the range of a float.
                    t += std::to_string(whole % 10) + "." + std::to_string(frac);
                    t += "eEdD"[pick(0, 3)];
                    if (pick(0, 1)) t += "+-"[pick(0, 1)];
                    t += std::to_string(pick(0, 20));
                }
                if (here) line_text += t;
                std::string c = t;
                // strtof does not take 'd' as an exponent letter, so the wanted value is computed
                // from a copy with 'e' while the data line keeps the original.
                for (char& ch : c)
                    if (ch == 'd' || ch == 'D') ch = 'e';
                want_r.push_back(here ? std::strtof(c.c_str(), nullptr) : 0.f);
            } else {
                const int w = Word_Max(d);
                std::string word;
                // Never longer than the field's maximum: a further character right behind a full
                // word would be a missing separator, code 10.
                const int len = pick(1, w);
                for (int k = 0; k < len; ++k)
                    word += word_chars[static_cast<std::size_t>(pick(0, static_cast<int>(word_chars.size()) - 1))];
                if (here) line_text += word;
                want_w.push_back(here ? word : "");
            }
        }
        // Only when every field has its value; otherwise a missing field would pick up this text.
        if (present == nfields && pick(0, 3) == 0) line_text += "   trailing text ignored";

        Random_Case rc{descriptor, line_text, want_i, want_r, want_w};
        {
            SCOPED_TRACE(descriptor + " | " + line_text);
            std::string line = Line(line_text);
            std::string format(512, ' ');
            FindFMT(0, line, descriptor, format);
            ASSERT_EQ(FindFMT_Error_Code, 0) << Trim(FindFMT_Messages.Lines[0].str());
            Expect_Read_Back(line, format, rc);
        }
        // Kept for the second pass, which expects the same values when the lines come from a file.
        cases.push_back(std::move(rc));
    }

    // The same lines from a file, behind comment and empty lines and indented.
    std::vector<std::string> records;
    std::vector<int> line_numbers;
    for (std::size_t k = 0; k < cases.size(); ++k) {
        if (k % 3 == 0) records.push_back("! comment " + std::to_string(k));
        if (k % 5 == 0) records.push_back("");
        if (k % 7 == 0) records.push_back("    # indented comment");
        // Indents by 0 to 3 blanks. The reader left-adjusts the line, so the values must come back
        // as they did without the indent.
        records.push_back(std::string(k % 4, ' ') + cases[k].line);
        // Taken right after the data record is added, so the size is its 1-based number in the
        // file. Case 0 has a comment, an empty line and an indented comment before it and is
        // number 4.
        line_numbers.push_back(static_cast<int>(records.size()));
    }
    const int unit = Open_Records("findfmt_random.dat", records);
    Reset_FindFMT();
    std::string line(512, ' ');
    std::string format(512, ' ');
    for (std::size_t k = 0; k < cases.size(); ++k) {
        SCOPED_TRACE(cases[k].descriptor + " | " + cases[k].line);
        FindFMT(unit, line, cases[k].descriptor, format);
        ASSERT_EQ(FindFMT_Error_Code, 0) << Trim(FindFMT_Messages.Lines[0].str());
        EXPECT_EQ(FindFMT_Line_Count, line_numbers[k]);
        Expect_Read_Back(line, format, cases[k]);
    }
    FindFMT(unit, line, "i", format);
    EXPECT_EQ(FindFMT_Error_Code, -1);
    io::Close_Unit(unit);
}

namespace {

// Everything a caller sees after one read: the code, the line count, the report, the line, the
// read's status and the values' bits.
struct Number_Read {
    int code = 0, count = 0;
    std::vector<std::string> report;
    std::string line;
    std::vector<int> status;
    std::vector<std::uint32_t> bits;
    // The defaulted comparison covers every member, so a member added later is compared without
    // further work.
    bool operator==(const Number_Read&) const = default;
};

// Compares reals more strictly than == does: 0 and -0 differ in their bits, and a NaN, which never
// equals itself, can still match.
std::uint32_t Bits(float v)
{
    std::uint32_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The numbers of every line of records, read either through FindFMT's format or its columns.
std::vector<Number_Read> Read_Numbers(const std::vector<std::string>& records, std::string_view descriptor,
                                      bool columns)
{
    const int unit = Open_Records(columns ? "findfmt_columns.dat" : "findfmt_format.dat", records);
    Reset_FindFMT();
    std::vector<Number_Read> reads;
    // At 132 columns the record of 128 blanks and "7 8" just fits with its 131, while the one of
    // 140 nines is cut.
    std::string line(132, ' '), format(132, ' ');
    std::vector<FindFMT_Field> fields(descriptor.size());
    // One pass more than there are records, so the end of file is reached even if none is skipped.
    // Comments and empty lines use up no pass, and the break on -1 ends the loop sooner.
    for (std::size_t k = 0; k <= records.size(); ++k) {
        Number_Read r;
        if (columns) FindFMT_Fields(unit, line, descriptor, fields);
        else FindFMT(unit, line, descriptor, format);
        // Copied at once, because the next call overwrites the shared code, counter and report.
        r.code = FindFMT_Error_Code;
        r.count = FindFMT_Line_Count;
        r.report = Message_Lines();
        r.line = line;
        if (r.code == 0) {
            std::vector<float> all(descriptor.size(), -777.0f);
            int status = 0;
            if (columns) {
                // Stops at the first field that does not read, so the line gets a single status,
                // as it does from the formatted read. First is an offset from 0, as substr needs
                // it.
                for (std::size_t i = 0; i < descriptor.size() && status == 0; ++i)
                    status = io::Read_Real_Field(std::string_view(line).substr(fields[i].First, fields[i].Width), all[i]);
            } else {
                // Each item refers to its element of all, which must not be resized before the
                // read has stored the values.
                std::vector<io::In_Item> items(all.begin(), all.end());
                status = io::Read_Internal(line, Trim(format), std::span<const io::In_Item>(items));
            }
            // Stays empty when the scan itself failed, so a line that was never read differs from
            // one read with status 0.
            r.status.push_back(status);
            // A line that does not read is refused whole: its values are nobody's.
            if (status == 0)
                for (const float v : all) r.bits.push_back(Bits(v));
        }
        reads.push_back(r);
        if (r.code == -1) break;
    }
    io::Close_Unit(unit);
    return reads;
}

}  // namespace

TEST(FindFMT, ColumnsOfNumbersReadAsTheFormat)
{
    // Data lines as pattern files write them, and lines that go wrong in each way the scan knows.
    std::vector<std::string> records = {
        "   20.000       110     10.954", "! comment", "", "\t 20.02\t118\t10.9", "20.04 117", "20.06",
        "  -1.5e3 +2.5E-2 3d1", "1.0 2.0 3.0 4.0", "1.0,2.0,3.0", "1.0 2..0 3", "1.0 - 2.0", "1.0 nan 2.0",
        "1.0 inf 2", "1e 2 3", "12345678901234567890123 1e40 1e-50", "1.0 2.0x 3", ".5 -.5 +.5", "0 -0 +0",
        std::string(128, ' ') + "7 8", std::string(140, '9'), "1.0-2.0 3", "  # hash", "1.0\t\t2.0",
    };
    std::mt19937 rng(211);
    // Only characters that occur in numbers, plus blank and tab, so the random lines often come
    // close to valid input and reach many of the error branches.
    const std::string chars = "0123456789.+-eEdD \t";
    for (int k = 0; k < 2000; ++k) {
        std::string s;
        const int n = std::uniform_int_distribution<int>(1, 24)(rng);
        for (int i = 0; i < n; ++i) s += chars[std::uniform_int_distribution<std::size_t>(0, chars.size() - 1)(rng)];
        records.push_back(s);
    }
    // The shorter descriptors leave surplus text on many lines, the longest often lacks values,
    // and "F" covers upper case.
    for (const std::string_view descriptor : {"fff", "ff", "F"}) {
        const auto by_format = Read_Numbers(records, descriptor, false);
        const auto by_columns = Read_Numbers(records, descriptor, true);
        // Both routes must end after the same number of calls, or the indexing below would run
        // past the shorter list.
        ASSERT_EQ(by_format.size(), by_columns.size()) << descriptor;
        // Entry k is the k-th call, not the k-th record, as skipped records have no entry. In the
        // failure text a status of 99 means that nothing was read because the scan gave an error
        // code.
        for (std::size_t k = 0; k < by_format.size(); ++k)
            EXPECT_TRUE(by_format[k] == by_columns[k])
                << descriptor << " read " << k << ": '" << Trim(by_format[k].line) << "' code " << by_format[k].code
                << "/" << by_columns[k].code << " count " << by_format[k].count << "/" << by_columns[k].count
                << " status " << (by_format[k].status.empty() ? 99 : by_format[k].status[0]) << "/"
                << (by_columns[k].status.empty() ? 99 : by_columns[k].status[0]) << " report "
                << by_format[k].report.size() << "/" << by_columns[k].report.size();
    }
}
