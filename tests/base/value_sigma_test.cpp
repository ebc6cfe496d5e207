// Value(sigma) texts against exact references and the value(sigma) reader, format widths and
// substring replacement.
#include "halvane/base/value_sigma.h"

#include <gtest/gtest.h>
#include "common/fixture_lines.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "halvane/base/format.h"
#include "halvane/base/words.h"

using namespace halvane;
using namespace halvane::strings;

namespace {

// Checks the value(sigma) writer and reader, the column count of numeric formats and the
// replacement of substrings. Value_Sigma gives the writer a blank field of len characters, and
// Trim drops the blanks behind the text but keeps the sign column in front. Writer results are
// compared with literal texts and fixture references, and random texts go through the reader and
// back to the writer. String_Error and String_Error_Message are state shared by the library calls,
// so tests that expect a clean flag call Clear_String_Error first.
std::string Value_Sigma(float v, float s, std::size_t len = 40)
{
    std::string t(len, ' ');
    Get_Value_Sigma_Text(v, s, t);
    return t;
}

std::string Trim(std::string_view s) { return std::string(text::Trimmed(s)); }

}  // namespace

TEST(ValueSigma, ExamplesAndEdges)
{
    struct Case { float value; float sigma; const char* text; };
    // Sigma sets the number of decimals: 0.00042 has its first digit in the fourth decimal, so
    // 3.14159 becomes 3.1416 and sigma becomes 4. A sigma of 12.3 leaves no decimals and gives
    // 1235(12). Values without a minus start with a blank.
    const Case cases[] = {
        {3.14159f, 0.00042f, " 3.1416(4)"},
        {-0.5f, 0.25f, "-0.5(3)"},
        {1234.7f, 12.3f, " 1235(12)"},
        {2.5f, 0.0f, " 2.50000"},
        {-2.5f, 0.0f, "-2.50000"},
        {1.25f, 2.0f, " 1(2)"},
        {1.5f, 2.0f, " 2(2)"},
        {-1.5f, 2.0f, "-2(2)"},
        {4.0f, 5.0e-8f, " 4.00000"},        // below 1e-7: the value alone
        {4.0f, -0.00042f, " 4.0000(4)"},    // a negative sigma counts by its magnitude
        {999999.0f, 0.0f, " 999999.00000"},
        {0.0f, 0.0f, " 0.00000"},
        {12.0f, 1.0e4f, " 12(10000)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string t = Value_Sigma(c.value, c.sigma);
        // The comparison covers the whole field, so the blanks behind the text are checked too.
        EXPECT_EQ(t, text::Pad(c.text, 40));
    }
}

TEST(ValueSigma, SignsZerosAndWideValues)
{
    // The sign bit keeps its minus, a value rounding to no digits keeps its zero, and every digit
    // of a value is its exact binary value, past 64 bits too.
    struct Case { float value; float sigma; const char* text; };
    // Halves round away from zero: 2.5 gives 3, where rounding to even would give 2. A value of
    // -0.0004 with sigma 0.002 rounds to three zero decimals and still keeps its minus. 3.0e19
    // lies above 2^64, so its digits cannot come from a 64-bit integer.
    const Case cases[] = {
        {-0.0f, 0.0f, "-0.00000"},
        {-0.0004f, 0.002f, "-0.000(2)"},
        {0.3f, 5.0f, " 0(5)"},
        {-0.3f, 5.0f, "-0(5)"},
        {2.5f, 3.0f, " 3(3)"},
        {-999999.0f, 0.0f, "-999999.00000"},
        {1.0e-30f, 0.0f, " 0.00000"},
        {1.0e18f, 3.0f, " 999999984306749440(3)"},
        {3.0e19f, 3.0f, " 30000001041030971392(3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Trim(Value_Sigma(c.value, c.sigma, 60)), c.text);
        // The appending variant must keep what the string already holds and add the text without
        // padding.
        std::string appended = "x";
        Append_Value_Sigma(appended, c.value, c.sigma);
        EXPECT_EQ(appended, std::string("x") + c.text);
    }
}

TEST(ValueSigma, SigmaThatIsNotANumberGivesTheValueAlone)
{
    EXPECT_EQ(Trim(Value_Sigma(1.5f, std::numeric_limits<float>::quiet_NaN())), " 1.50000");
    EXPECT_EQ(Trim(Value_Sigma(1.5f, std::numeric_limits<float>::infinity())), " 1.50000");
    // The largest float is finite, so it is written out as a sigma of 39 digits. The text takes 43
    // characters, which is why the field is 60 wide here instead of the default 40.
    EXPECT_EQ(Trim(Value_Sigma(1.5f, std::numeric_limits<float>::max(), 60)), " 2(340282346638528859811704183484516925440)");
}

TEST(ValueSigma, LargeValueWithoutSigmaUsesTheFreeFormatText)
{
    // These magnitudes are past the range written with five decimals, which still holds for 999999
    // above. The expected text comes from List_Record itself, so this test ties the two writers
    // together and does not pin the digits. A negative value uses the sign column for its minus
    // and gets no blank.
    for (float v : {1234567.0f, -2.5e7f, 3.0e12f}) {
        const std::string free = Trim(text::Adjust_Left(io::List_Record({v})));
        EXPECT_EQ(Trim(Value_Sigma(v, 0.0f)), (v < 0 ? "" : " ") + free);
    }
}

TEST(ValueSigma, ShortTextIsCut)
{
    // The full text is " 3.1416(4)". It is cut after six characters, not rounded again to 3.142.
    EXPECT_EQ(Value_Sigma(3.14159f, 0.00042f, 6), " 3.141");
    EXPECT_EQ(Value_Sigma(-0.5f, 0.25f, 0), "");
}

TEST(ValueSigma, MatchesExactReferences)
{
    int checked = 0;
    for (const std::string& line : bremtok_test::Fixture_Lines("value_sigma.txt", 601)) {
        std::istringstream in(line);
        std::string vs, ss, want;
        in >> vs >> ss >> want;
        const float v = std::strtof(vs.c_str(), nullptr);
        const float s = std::strtof(ss.c_str(), nullptr);
        // Extraction with >> skips blanks, so the sign column of a value without a minus has to be
        // put back before comparing.
        if (want[0] != '-') want = " " + want;
        EXPECT_EQ(Trim(Value_Sigma(v, s)), want) << vs << " " << ss;
        ++checked;
    }
    // Guards against a fixture that yields few or no records, with which the loop would pass
    // without checking much.
    EXPECT_GT(checked, 500);
}

TEST(ValueSigma, TextsReadBackByTheValueSigmaReader)
{
    // value(sigma) text -> reader -> writer gives the same text.
    std::mt19937 rng(113);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    for (int trial = 0; trial < 2000; ++trial) {
        const int n = pick(0, 5);
        std::string t;
        if (pick(0, 1)) t += "-";
        // The whole part shrinks as decimals are added, so a text has at most six significant
        // digits, which a float carries through decimal text and back. With n = 2 the whole part
        // goes up to 9999.
        const int whole = pick(0, n == 0 ? 99999 : static_cast<int>(std::pow(10, 6 - n)) - 1);
        t += std::to_string(whole);
        if (n > 0) {
            std::string frac = std::to_string(pick(0, static_cast<int>(std::pow(10, n)) - 1));
            // The fraction is padded with zeros on the left: 7 with n = 3 becomes .007, not .7.
            t += "." + std::string(static_cast<std::size_t>(n) - frac.size(), '0') + frac;
        }
        // A zero loses its minus, so the round trip does not depend on the sign of a zero read
        // back.
        if (t == "-0" || (t[0] == '-' && std::strtod(t.c_str(), nullptr) == 0.0)) t.erase(0, 1);
        // Sigma digits 3 to 19 stay clear of the rescaling at 2 and 20; with no decimals any
        // digits from 2 on.
        t += "(" + std::to_string(n == 0 ? pick(2, 500) : pick(3, 19)) + ")";

        float values[1] = {0};
        float sigmas[1] = {0};
        int count = 0;
        // The flag may still be set by an earlier call, and the assertion below must see the
        // outcome of this one.
        Clear_String_Error();
        Get_Values_With_Sigma(t, values, sigmas, count);
        ASSERT_FALSE(String_Error) << t << ": " << String_Error_Message.trimmed();
        ASSERT_EQ(count, 1) << t;
        EXPECT_EQ(Trim(Value_Sigma(values[0], sigmas[0])), (t[0] == '-' ? "" : " ") + t);
    }
}

TEST(NumColFromNumFmt, ColumnsAndIllegalFormats)
{
    struct Case { const char* format; int columns; bool error; };
    // Widths count once per repeat: 3F10.4 gives 30, 2X gives 2 and I5 gives 5, together 37. A
    // bare X adds no column beside I5 and is an error alone. Any A field makes the format illegal,
    // even behind a valid numeric one.
    const Case cases[] = {
        {"(3F10.4,2X,I5)", 37, false},
        {"(A10)", 0, true},
        {"(I5,X)", 5, false},
        {"  ( 2f8.3 , i4 )  ", 20, false},
        {"(E12.4)", 12, false},
        {"(G10.3,3X)", 13, false},
        {"(10X)", 10, false},
        {"(2I5,1X,F8.2)", 19, false},
        {"(F8.3,A4)", 0, true},
        {"(X)", 0, true},
        {"()", 0, true},
        {"", 0, true},
        {"(I5,,F8.3)", 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Clear_String_Error();
        // Starts at a value no case expects, so the zero required after an error must really be
        // written.
        int columns = -1;
        NumCol_from_NumFmt(c.format, columns);
        EXPECT_EQ(columns, c.columns);
        EXPECT_EQ(String_Error, c.error);
        if (c.error) {
            EXPECT_EQ(String_Error_Message.trimmed(),
                      "Illegal format string passed to subroutine:  NumCol_from_NumFmt");
        }
    }
    // A good format does not clear an earlier failure.
    Set_String_Error("earlier");
    int columns = 0;
    NumCol_from_NumFmt("(I5)", columns);
    EXPECT_EQ(columns, 5);
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.trimmed(), "earlier");
}

TEST(ReplaceSubstring, OnePassFromLeftToRight)
{
    struct Case { const char* text; std::size_t len; const char* old_text; const char* new_text; const char* result; };
    // The search goes on behind the inserted text, so replacing a by aa in "aaa" ends with six
    // letters instead of finding its own output for ever.
    const Case cases[] = {
        {"banana", 20, "a", "b", "bbnbnb"},
        {"banana", 20, "an", "ann", "bannanna"},
        {"a  b  a", 20, "a", "xy", "xy  b  xy"},        // blanks before an occurrence stay
        {"aab", 20, "ab", "b", "ab"},                    // replaced text is not searched again
        {"aaa", 20, "a", "aa", "aaaaaa"},
        {"abc", 20, "x", "y", "abc"},
        {"abc", 20, "abcd", "y", "abc"},
        {"abcabc", 8, "b", "BBB", "aBBBcaBB"},           // cut to the text's length
        {"a b", 10, " ", "_", "a_b"},                    // the padding is not searched
        {"x.y", 10, ".", "", "xy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string t = text::Pad(c.text, c.len);
        // Filled with w so that a successful call has to blank the whole warning text.
        std::string warning(20, 'w');
        Clear_String_Error();
        Replace_Substring(t, c.old_text, c.new_text, warning);
        EXPECT_EQ(t, text::Pad(c.result, c.len));
        EXPECT_EQ(warning, std::string(20, ' '));
        EXPECT_FALSE(String_Error);
    }
}

TEST(ReplaceSubstring, LongTextsAreNotCutOrSplit)
{
    // Occurrences 1500 columns apart, in a text of 4000: every one replaced, nothing lost.
    std::string t(4000, ' ');
    // Filler between the occurrences, so that lost or shifted columns show up in the comparison.
    for (std::size_t p = 5; p < 3100; p += 7) t[p] = 'x';
    // The first occurrence starts in the very first column, and the others lie far apart.
    for (std::size_t p = 0; p <= 3000; p += 1500) t.replace(p, 2, "Fe");
    std::string want = t;
    // Old and new text have the same length, so the expected text differs at these places and
    // nowhere else.
    for (std::size_t p = 0; p <= 3000; p += 1500) want.replace(p, 2, "Co");
    std::string warning;
    Replace_Substring(t, "Fe", "Co", warning);
    EXPECT_EQ(t, want);

    // No blank is left for growth: the 3000 letters would become 6000, and the result must keep
    // its length and drop the rest.
    std::string u(3000, 'a');
    Replace_Substring(u, "a", "ab", warning);
    EXPECT_EQ(u.size(), 3000u);
    EXPECT_EQ(u.substr(0, 6), "ababab");
}

TEST(ReplaceSubstring, EmptyOldTextIsAnError)
{
    std::string t = text::Pad("banana", 10);
    std::string warning(5, 'w');
    Clear_String_Error();
    Replace_Substring(t, "", "x", warning);
    EXPECT_TRUE(String_Error);
    // The text stays as it was, but the warning is blanked even when the call fails.
    EXPECT_EQ(t, text::Pad("banana", 10));
    EXPECT_EQ(warning, "     ");
}

// A plain word (one CIF value) reads as the same word behind a blank, which takes the general
// cutting: values, sigmas, count and error pair, over good and damaged words.
TEST(ValuesWithSigma, PlainWordsReadAsTheCutWords)
{
    const char* words[] = {"0.1234(5)", "-0.25(12)", "123(4)", "7", "-3.", ".5", "1.5E-3(2)", "2E+2", "0.5(1)3",
                           "1.2(3", "(3)", "1.2)3(", "-", ".", "1-2", "1((2))", "12()", "+1", "1.2.3(4)", "E5",
                           "00012.500(70)", "1.0(-1)"};
    for (const char* w : words) {
        // Capacity 0 has no room for even one value, so agreement of the two routes is also
        // checked when the arrays are too small.
        for (const std::size_t capacity : {std::size_t{0}, std::size_t{1}, std::size_t{2}}) {
            std::vector<float> v1(capacity), s1(capacity), v2(capacity), s2(capacity);
            int n1 = -1, n2 = -1;
            Get_Values_With_Sigma(w, v1, s1, n1);
            // The flag and the message are copied here because the second call reports through the
            // same shared variables.
            const bool e1 = String_Error;
            const std::string m1 = String_Error_Message.str();
            Get_Values_With_Sigma(std::string(" ") + w, v2, s2, n2);
            EXPECT_EQ(n1, n2) << w;
            EXPECT_EQ(e1, String_Error) << w;
            EXPECT_EQ(m1, String_Error_Message.str()) << w;
            for (std::size_t k = 0; k < capacity; ++k) {
                // Comparing bits tells -0 from 0, which compare equal as floats, and lets
                // identical NaNs match.
                EXPECT_EQ(std::bit_cast<std::uint32_t>(v1[k]), std::bit_cast<std::uint32_t>(v2[k])) << w;
                EXPECT_EQ(std::bit_cast<std::uint32_t>(s1[k]), std::bit_cast<std::uint32_t>(s2[k])) << w;
            }
        }
    }
    std::array<float, 1> v{}, s{};
    int n = 0;
    Get_Values_With_Sigma("0.1234(5)", v, s, n);
    EXPECT_EQ(n, 1);
    EXPECT_FLOAT_EQ(v[0], 0.1234f);
    // The sigma digits count in units of the last decimal: 5 behind four decimals is 0.0005.
    EXPECT_FLOAT_EQ(s[0], 0.0005f);
}
