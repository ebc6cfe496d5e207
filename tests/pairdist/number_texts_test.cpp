// Number texts of the pair-distribution program: text to value with its statuses (checked
// against Python's float and int under the same rules: tests/pairdist/fixtures/text_values.txt),
// values written with the caller's descriptors, trailing zeros, name = value lines and data lines.
#include "pairdist/number_texts.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "common/capture.h"
#include "common/fixture_lines.h"
#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

using namespace bremtok::pairdist;
using halvane::text::Pad;

namespace {

// Status classes of the fixture: 0, 3, 15, "neg" (no value) and "pos" (not a number).
std::string Status_Class(int s)
{
    // 0, 3 and 15 are compared as they stand. Other codes are reduced to their sign, so the tests
    // don't depend on which negative or positive code a reader returns: -1 gives "neg" and 99
    // gives "pos".
    if (s == 0 || s == 3 || s == 15) return std::to_string(s);
    return s < 0 ? "neg" : "pos";
}

// Equal values, NaN equal to NaN, -0 apart from 0.
template <class T>
bool Same(T a, T b)
{
    // NaN compares unequal to itself and -0 compares equal to 0, so a plain == would reject the
    // first pair and accept the second. Hence the two isnan calls and the comparison of signs.
    return (std::isnan(a) && std::isnan(b)) || (a == b && std::signbit(a) == std::signbit(b));
}

}  // namespace

TEST(PairdistTextToValue, StatusesAndRanges)
{
    // Each status stands before the value it belongs to. Single precision has a status but no
    // value here; its values are compared in AgainstPython. A value beside a nonzero status is
    // only a filler and is never compared.
    struct Case { std::string text; int dp_status; double dp; int i4_status; std::int32_t i4; int sp_status; int i8_status; std::int64_t i8; };
    const int neg = -1, pos = 1;
    // Integers round halves away from zero: 2.5 gives 3 and -2.5 gives -3. A value out of range
    // gives 15. 1e39 fits a double but neither a float nor the integers. -2147483647.5 rounds to
    // -2147483648, which the 32-bit reader refuses and the 64-bit one returns. NaN passes both
    // real readers, while -Infinity passes only the double one. "3*7" reads as 7, but "3*" has no
    // value after its repeat count.
    for (const Case& c : std::vector<Case>{
             {"1.5E", 3, 0, 3, 0, 3, 3, 0},
             {"2.0e+", 3, 0, 3, 0, 3, 3, 0},
             {"1.5e3", 0, 1500, 0, 1500, 0, 0, 1500},
             {"12", 0, 12, 0, 12, 0, 0, 12},
             {"2.5", 0, 2.5, 0, 3, 0, 0, 3},
             {"-2.5", 0, -2.5, 0, -3, 0, 0, -3},
             {"3e9", 0, 3e9, 15, 0, 0, 0, 3000000000},
             {"1e39", 0, 1e39, 15, 0, 15, 15, 0},
             {"        ", neg, 0, neg, 0, neg, neg, 0},
             {"abc", pos, 0, pos, 0, pos, pos, 0},
             {",", neg, 0, neg, 0, neg, neg, 0},      // a null value reads no number
             {"3*", neg, 0, neg, 0, neg, neg, 0},
             {"/", neg, 0, neg, 0, neg, neg, 0},
             {"3*7", 0, 7, 0, 7, 0, 0, 7},
             {"1.5d3", 0, 1500, 0, 1500, 0, 0, 1500},  // the free-format read's own forms
             {"2147483647", 0, 2147483647, 0, 2147483647, 0, 0, 2147483647},
             {"-2147483647.5", 0, -2147483647.5, 15, 0, 0, 0, -2147483648},
             {"9223372036854775808", 0, 9223372036854775808.0, 15, 0, 0, 15, 0},
             {"nan", 0, NAN, 15, 0, 0, 15, 0},
             {"-Infinity", 0, -INFINITY, 15, 0, 15, 15, 0}}) {
        // No row expects -7, so finding it after a call shows that the reader left its target
        // alone.
        double dp = -7;
        std::int32_t i4 = -7;
        float sp = -7;
        std::int64_t i8 = -7;
        int s = 99;
        Text_To_Value_DP(c.text, dp, s);
        EXPECT_EQ(Status_Class(s), Status_Class(c.dp_status)) << c.text;
        if (s != 0) {
            // A failed read must not store a partial or zero value.
            EXPECT_EQ(dp, -7) << c.text;
        } else if (std::isnan(c.dp)) {
            // EXPECT_EQ can't be used for this row, because NaN is unequal even to itself.
            EXPECT_TRUE(std::isnan(dp)) << c.text;
        } else {
            EXPECT_EQ(dp, c.dp) << c.text;
        }
        Text_To_Value_I4(c.text, i4, s);
        EXPECT_EQ(Status_Class(s), Status_Class(c.i4_status)) << c.text;
        EXPECT_EQ(i4, s == 0 ? c.i4 : -7) << c.text;  // the target is kept on a failure
        Text_To_Value_SP(c.text, sp, s);
        EXPECT_EQ(Status_Class(s), Status_Class(c.sp_status)) << c.text;
        if (s != 0) {
            EXPECT_EQ(sp, -7.0f) << c.text;
        }
        Text_To_Value_I8(c.text, i8, s);
        EXPECT_EQ(Status_Class(s), Status_Class(c.i8_status)) << c.text;
        EXPECT_EQ(i8, s == 0 ? c.i8 : -7) << c.text;
    }
}

// Every text of the fixture read by the four members, against Python's float and int.
TEST(PairdistTextToValue, AgainstPython)
{
    // text|dp_status dp|sp_status sp|i8_status i8|i4_status i4
    for (const std::string& line : bremtok_test::Fixture_Lines("text_values.txt", 359)) {
        // Five fields are required, so a fixture text can't itself contain the '|' separator.
        const std::vector<std::string> f = bremtok_test::Split(line, '|');
        ASSERT_EQ(f.size(), 5u) << line;
        const std::string& text = f[0];
        // Handles one "status value" field of the fixture. The value stays empty when the field
        // holds a status alone, so compare, which parses it, runs only when both the fixture and
        // the reader report 0. A wrong status is then reported once, without a second failure
        // about the value.
        auto expect = [&](const std::string& field, auto&& read, auto&& compare) {
            std::istringstream e(field);
            std::string status, value;
            e >> status >> value;
            int s = 99;
            read(s);
            EXPECT_EQ(Status_Class(s), status) << '"' << text << '"';
            if (s == 0 && status == "0") compare(value);
        };
        double dp = 0;
        expect(f[1], [&](int& s) { Text_To_Value_DP(text, dp, s); },
               [&](const std::string& v) { EXPECT_TRUE(Same(dp, std::strtod(v.c_str(), nullptr))) << '"' << text << '"'; });
        // The expected text is parsed straight to float. Going through double first would round
        // twice and could end one float away from the correct result.
        float sp = 0;
        expect(f[2], [&](int& s) { Text_To_Value_SP(text, sp, s); },
               [&](const std::string& v) { EXPECT_TRUE(Same(sp, std::strtof(v.c_str(), nullptr))) << '"' << text << '"'; });
        std::int64_t i8 = 0;
        expect(f[3], [&](int& s) { Text_To_Value_I8(text, i8, s); },
               [&](const std::string& v) { EXPECT_EQ(i8, std::stoll(v)) << '"' << text << '"'; });
        std::int32_t i4 = 0;
        expect(f[4], [&](int& s) { Text_To_Value_I4(text, i4, s); },
               [&](const std::string& v) { EXPECT_EQ(i4, std::stoll(v)) << '"' << text << '"'; });
    }
}

TEST(PairdistFormatValue, DescriptorsThroughTheEngine)
{
    // length is the size of the caller's text, not the width of the descriptor. out is given
    // without its trailing blanks, which Pad adds up to that length.
    struct Case { std::string descriptors; std::size_t length; std::string out; int status; };
    std::string t;
    // The format call is an argument of run, so it has already filled t when this body compares
    // it. A failing row has an empty out, which Pad turns into blanks: on an error the text must
    // come back blank.
    auto run = [&](const Case& c, int status) {
        EXPECT_EQ(status, c.status) << c.descriptors;
        EXPECT_EQ(t, Pad(c.out, c.length)) << c.descriptors;
    };
    // The result is left-adjusted: f10.4 makes "    2.5000" and the text starts with "2.5000".
    // Blanks inside it stay, as in "v=  2.50". A field too narrow for its number is no error and
    // gives asterisks, but a record longer than the text is: f20.4 into 16 characters overflows.
    for (const Case& c : std::vector<Case>{
             {"f10.4", 16, "2.5000", 0},
             {"es12.3", 16, "2.500E+00", 0},
             {"f2.1", 8, "**", 0},  // too wide for its field: asterisks
             {"f20.4", 16, "", halvane::io::Iostat_Record_Overflow},
             {"i5", 16, "", halvane::io::Iostat_Wrong_Type},
             {"a8", 16, "", halvane::io::Iostat_Wrong_Type},
             {"f10.4,%s%s%n", 16, "", halvane::io::Iostat_Bad_Format},
             {"'x'", 16, "", halvane::io::Iostat_Bad_Format},  // no descriptor takes the value
             {"f8.2/f8.2", 16, "", halvane::io::Iostat_Record_Overflow},
             {"'v=',f6.2", 16, "v=  2.50", 0},  // caller text is never a printf format
             {"f10.4" + std::string(80, ' ') + "x", 16, "", halvane::io::Iostat_Bad_Format}}) {
        // The '?' fill shows up in the comparison if the call leaves part of the text unwritten.
        t.assign(c.length, '?');
        run(c, Format_Value_DP(2.5, t, c.descriptors));
    }
    for (const Case& c : std::vector<Case>{{"i5", 8, "100", 0}, {"i2", 8, "**", 0}, {"f8.2", 8, "", halvane::io::Iostat_Bad_Format + 0}}) {
        t.assign(c.length, '?');
        const int s = Format_Value_I4(100, t, c.descriptors);
        // Only the two integer descriptors go through run: 100 fits i5, and in the two columns of
        // i2 it becomes "**".
        if (c.descriptors == "f8.2") {
            // An integer under F is written as its real value by the engine.
            EXPECT_EQ(s, 0);
            EXPECT_EQ(t, "100.00  ");
        } else {
            run(c, s);
        }
    }
    // 3000000000 is above the 32-bit limit of 2147483647, so this value needs the 64-bit writer.
    t.assign(24, ' ');
    EXPECT_EQ(Format_Value_I8(3000000000LL, t, "i12"), 0);
    EXPECT_EQ(t, Pad("3000000000", 24));
    t.assign(12, ' ');
    EXPECT_EQ(Format_Value_SP(0.1f, t, "g12.4"), 0);
    EXPECT_EQ(t, Pad("0.1000", 12));
}

TEST(PairdistStripTrailingZeros, Cases)
{
    struct Case { std::string in; std::string out; };
    // One digit always stays after the point, so "1.000" becomes "1.0" and "100." gains a zero.
    // Without a point nothing changes, and the zeros of "100" are kept. An exponent moves left
    // behind the shortened digits with its own zeros untouched.
    for (const Case& c : std::vector<Case>{{"1.2500", "1.25"}, {"1.000", "1.0"}, {"100.", "100.0"}, {"0.000", "0.0"},
                                           {"1.500E+02", "1.5E+02"}, {"1.000E+02", "1.0E+02"}, {"100", "100"}, {"0", "0"},
                                           {"2.50e-10", "2.5e-10"}, {"1E+05", "1E+05"}, {"-0.0500", "-0.05"},
                                           {"1.5000000000E+000000002", "1.5E+000000002"}}) {
        std::string t = Pad(c.in, 32);
        Strip_Trailing_Zeros(t);
        EXPECT_EQ(t, Pad(c.out, 32)) << c.in;
    }
    std::string full = "100.";  // no room for the zero: cut at the length
    Strip_Trailing_Zeros(full);
    EXPECT_EQ(full, "100.");
}

TEST(PairdistWriteValueLine, Lines)
{
    const int unit = 77;
    bremtok_test::Unit_Capture out(unit);
    // Blanks after the name are dropped and the value loses its trailing zeros: "Rcut  " with
    // 2.5000 is written as " Rcut = 2.5".
    EXPECT_EQ(Write_Value_Line_DP(unit, "Rcut  ", 2.5, "f10.4"), 0);
    EXPECT_EQ(Write_Value_Line_I4(unit, "n", 100, "i5"), 0);
    EXPECT_EQ(Write_Value_Line_SP(unit, "x", 1.5e-3f, "es12.4"), 0);
    EXPECT_EQ(Write_Value_Line_I8(unit, "big", 12345678901LL, "i15"), 0);
    EXPECT_EQ(Write_Value_Line_DP(unit, "bad", 2.5, "i5"), halvane::io::Iostat_Wrong_Type);  // nothing written
    EXPECT_EQ(Write_Value_Line_DP(unit, "wide", 2.5, "f40.4"), halvane::io::Iostat_Record_Overflow);
    EXPECT_EQ(out.text(), " Rcut = 2.5\n n = 100\n x = 1.5E-03\n big = 12345678901\n");
}

TEST(PairdistReadDataLine, SkipsCommentsAndBlanks)
{
    // The first three lines are skipped. The fourth loses its indent and its trailing comment. A
    // line holding a tab counts as data, while one of blanks doesn't. "last line" is cut to the
    // four characters of its target, and the final comment leads to the end of the file.
    const std::string file = "! header\n\n   ! indented comment\n  3.5 2.0 ! two values\n\t\n   \nlast line\r\n  !\n";
    // fmemopen reads from this buffer and takes a non-const pointer, so a writable copy is needed
    // that outlives the stream.
    std::string bytes = file;
    std::FILE* f = fmemopen(bytes.data(), bytes.size(), "r");
    ASSERT_NE(f, nullptr);
    const int unit = 41;
    ASSERT_EQ(halvane::io::Attach_Unit(unit, f, true), 0);
    struct Expect { std::size_t length; std::string line; };
    for (const Expect& e : std::vector<Expect>{{20, "3.5 2.0"}, {20, "\t"}, {4, "last"}}) {
        std::string line(e.length, '?');
        int status = 99;
        Read_Data_Line(unit, line, status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(line, Pad(e.line, e.length));
    }
    // At the end of the file the status changes from 0 to Iostat_End and the line keeps its former
    // text.
    std::string line = "kept";
    int status = 0;
    Read_Data_Line(unit, line, status);
    EXPECT_EQ(status, halvane::io::Iostat_End);
    EXPECT_EQ(line, "kept");
    halvane::io::Close_Unit(unit);
}
