// Words and numbers in text lines: first word, splitting, the digit-by-digit number reader
// and value(sigma) words.
#include "halvane/base/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

using namespace halvane::strings;
using halvane::text::Pad;

namespace {

// The trailing blank makes no difference to the comparisons: Stored fills the text with blanks up
// to 150 characters anyway.
const std::string Not_Number = "The variable cannot be computed as a number in GETNUM ";
const std::string Limits = "Limits of digit variable exceeded in GETNUM";

// The message as stored: 150 characters, blank-padded.
std::string Stored(const std::string& m) { return Pad(m, 150); }

}  // namespace

TEST(CutString, Cases)
{
    // word_size is the length of the buffer handed in, word_length the length reported back, which
    // may be larger when the word is cut. rest_line is given without its trailing blanks.
    struct Case { std::string line; std::size_t word_size; std::string word; int word_length; std::string rest_line; int rest_length; };
    const Case cases[] = {
        {"  abc def  ", 8, "abc", 3, "def", 3},
        {"abcdefgh", 8, "abcdefgh", 8, "", 0},     // filled to its last position
        {"x", 4, "x", 1, "", 0},
        {"     ", 4, "", 0, "", 0},
        {"", 4, "", 0, "", 0},
        {"abcd ef   gh", 2, "ab", 4, "ef   gh", 7},  // the word length counts the whole word
        {"a\tb c", 8, "a\tb", 3, "c", 1},           // a tab is no blank
        {"w ", 4, "w", 1, "", 0},
    };
    for (const Case& c : cases) {
        // The word starts as question marks, so a position that is not blanked after a short word
        // shows up. The line is a copy because Cut_String changes it in place.
        std::string line = c.line, word(c.word_size, '?');
        int rest = -1, wl = -1;
        Cut_String(line, &rest, &word, &wl);
        EXPECT_EQ(word, Pad(c.word, c.word_size)) << c.line;
        EXPECT_EQ(wl, c.word_length) << c.line;
        // The line keeps its length while its first word is removed: "  abc def  " has 11
        // characters and becomes "def" followed by 8 blanks.
        EXPECT_EQ(line, Pad(c.rest_line, c.line.size())) << c.line;
        EXPECT_EQ(rest, c.rest_length) << c.line;
    }
    std::string line = "first second";
    // The three outputs can be left out when just the shortened line is wanted.
    Cut_String(line);
    EXPECT_EQ(line, "second      ");
}

TEST(SplitWords, Cases)
{
    struct Case { std::string line; std::vector<std::string> words; std::string error; };
    const Case cases[] = {
        {"one two \"a b\"", {"one", "two", "a b"}, ""},
        {"\"a b", {}, "Non balanced quotes!"},
        {"x y \"no end", {"x", "y"}, "Non balanced quotes!"},
        {"x \"\" y", {"x"}, ""},        // an empty quoted word ends the splitting
        {"x \"   \" y", {"x"}, ""},
        {"\"ab\"cd", {"ab", "cd"}, ""},
        {"a\"b c\"", {"a\"b", "c\""}, ""},
        {"\" ab  \" z", {" ab", "z"}, ""},
        {"'a b'", {"'a", "b'"}, ""},
        {"a\tb,c;d", {"a\tb,c;d"}, ""},
        {"      ", {}, ""},
    };
    for (const Case& c : cases) {
        // Six elements of eight question marks: those past the last word must come back untouched,
        // not blanked.
        std::vector<std::string> dire(6, std::string(8, '?'));
        int n = -1;
        Split_Words(c.line, dire, n);
        ASSERT_EQ(n, static_cast<int>(c.words.size())) << c.line;
        for (std::size_t k = 0; k < c.words.size(); ++k) EXPECT_EQ(dire[k], Pad(c.words[k], 8)) << c.line;
        for (std::size_t k = c.words.size(); k < dire.size(); ++k) EXPECT_EQ(dire[k], "????????");
        // Nothing resets the error state between cases, so a good line that follows a faulty one
        // also shows that Split_Words clears the flag and the message itself.
        EXPECT_EQ(String_Error, !c.error.empty()) << c.line;
        EXPECT_EQ(String_Error_Message.str(), Stored(c.error)) << c.line;
    }
}

TEST(SplitWords, MoreWordsThanElements)
{
    std::vector<std::string> dire(3, std::string(4, ' '));
    int n = 0;
    // The span opens two of the three elements, so a third word written past its end would show in
    // the blank last one. The count still comes back as 3, including the word that found no room:
    // after this error n must not be used as a bound for reading the array.
    Split_Words("aa bb cc", std::span<std::string>(dire).first(2), n);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(dire, (std::vector<std::string>{"aa  ", "bb  ", "    "}));
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.str(), Stored("Dimension of DIRE exceeded"));

    // A word longer than its element is cut to the element's size without an error, unlike a word
    // too many. The call also clears the error left by the one before.
    Split_Words("longword", std::span<std::string>(dire).first(1), n);
    EXPECT_EQ(dire[0], "long");
    EXPECT_FALSE(String_Error);
}

TEST(GETNUM, OneWord)
{
    const float inf = std::numeric_limits<float>::infinity();
    const int imax = std::numeric_limits<int>::max(), imin = std::numeric_limits<int>::min();
    // The integer comes from the digits before the point and takes no account of the exponent, so
    // it is not the real value truncated: "2E3" gives 2000 and 2, "-12.5E-1" gives -1.25 and -12.
    // In rows with an error both numbers are placeholders, as the checks then expect zeros.
    struct Case { std::string word; float real; int integer; std::string error; };
    const Case cases[] = {
        {"12.9", 12.9f, 12, ""},
        {"-0.5", -0.5f, 0, ""},
        {"2E3", 2000.0f, 2, ""},
        {"2e3", 2000.0f, 2, ""},
        {".5", 0.5f, 0, ""},
        {"-.25", -0.25f, 0, ""},
        {"1E+2", 100.0f, 1, ""},
        {"1E-2", 0.01f, 1, ""},
        {"-12.5E-1", -1.25f, -12, ""},
        {"-", 0.0f, 0, ""},
        {".", 0.0f, 0, ""},
        {"E", 0.0f, 0, ""},
        {"1E", 1.0f, 1, ""},
        {"1E-", 1.0f, 1, ""},
        {"1.2.3", 1.23f, 1, ""},     // a later point is ignored
        {"007", 7.0f, 7, ""},
        {"123456", 123456.0f, 123456, ""},
        {"12345678901", 12345678901.0f, imax, ""},  // the integer saturates
        {"-99999999999", -99999999999.0f, imin, ""},
        {"1E99999999999999", inf, 1, ""},
        {"1E-99999999999999", 0.0f, 1, ""},
        {"+5", 0, 0, Not_Number},
        {"1E2+", 0, 0, Not_Number},
        {"1E+2E+3", 0, 0, Not_Number},
        {"1.5D3", 0, 0, Not_Number},
        {"1,2", 0, 0, Not_Number},
        {"1\t2", 0, 0, Not_Number},
        {"x", 0, 0, Not_Number},
        {"1-2", 0, 0, Limits},
        {"--5", 0, 0, Limits},
        {"1E2.5", 0, 0, Limits},
        {"1E+-2", 0, 0, Limits},
        {"1E2E3", 0, 0, Limits},
        {"1E--2", 0, 0, Limits},
    };
    for (const Case& c : cases) {
        // Starting from 9 shows that GETNUM sets the whole arrays to zero, including the elements
        // no number reaches.
        std::array<float, 3> v{9, 9, 9};
        std::array<int, 3> iv{9, 9, 9};
        int n = -1;
        GETNUM(c.word, v, iv, n);
        EXPECT_EQ(String_Error, !c.error.empty()) << c.word;
        EXPECT_EQ(String_Error_Message.str(), Stored(c.error)) << c.word;
        EXPECT_EQ(n, c.error.empty() ? 1 : 0) << c.word;
        // Infinity and zero are compared exactly: the difference of two infinities is not a
        // number, and a tolerance relative to zero would be zero. Other values may differ by one
        // part in a million, about 1.3e-5 for 12.9.
        if (!c.error.empty()) EXPECT_EQ(v[0], 0.0f) << c.word;
        else if (std::isinf(c.real) || c.real == 0.0f) EXPECT_EQ(v[0], c.real) << c.word;
        else EXPECT_NEAR(v[0], c.real, 1e-6 * std::abs(c.real)) << c.word;
        EXPECT_EQ(iv[0], c.error.empty() ? c.integer : 0) << c.word;
        EXPECT_EQ(v[1], 0.0f);
        EXPECT_EQ(iv[2], 0);
    }
}

TEST(GETNUM, Lines)
{
    // Numbers read before a faulty word are kept and counted, and reading stops there: "3 x 4"
    // gives one value, and the 4 is not taken.
    struct Case { std::string line; std::vector<float> values; std::vector<int> ints; std::string error; };
    const Case cases[] = {
        {"  1.5   -2  3e1   ", {1.5f, -2.0f, 30.0f}, {1, -2, 3}, ""},
        {"3 x 4", {3.0f}, {3}, Not_Number},
        {"1,2", {}, {}, Not_Number},
        {"1\t2", {}, {}, Not_Number},
        {"5 1-2 6", {5.0f}, {5}, Limits},
        {"        ", {}, {}, ""},
        {"", {}, {}, ""},
        {"1 2 3 4 5", {1, 2, 3, 4}, {1, 2, 3, 4}, "Dimension of array exceeded in GETNUM"},
    };
    for (const Case& c : cases) {
        // Four elements make the line with five numbers overflow. The count then stays at 4, where
        // Split_Words would count the extra word.
        std::vector<float> v(4, 9.0f);
        std::vector<int> iv(4, 9);
        int n = -1;
        GETNUM(c.line, v, iv, n);
        ASSERT_EQ(n, static_cast<int>(c.values.size())) << c.line;
        // Cutting both arrays to the expected count lets them be compared whole; what lies behind
        // the count is not checked here.
        v.resize(c.values.size());
        iv.resize(c.values.size());
        EXPECT_EQ(v, c.values) << c.line;
        EXPECT_EQ(iv, c.ints) << c.line;
        EXPECT_EQ(String_Error_Message.str(), Stored(c.error)) << c.line;
        EXPECT_EQ(String_Error, !c.error.empty()) << c.line;
    }
}

TEST(GETNUM, CapacityIsTheSmallerArray)
{
    std::vector<float> v(5, 9.0f);
    std::vector<int> iv(3, 9);
    std::vector<int> guard(4, 7);
    int n = 0;
    // Room is the smaller of 5 and 2, so the third number is the one too many. The rest of v is
    // set to zero, while the elements of guard behind the span must keep their 7.
    GETNUM("1 2 3 4", v, std::span<int>(guard).first(2), n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(v, (std::vector<float>{1, 2, 0, 0, 0}));
    EXPECT_EQ(guard, (std::vector<int>{1, 2, 7, 7}));
    EXPECT_EQ(String_Error_Message.trimmed(), "Dimension of array exceeded in GETNUM");

    // With no room at all the first number is already one too many, even though iv could hold it.
    GETNUM("1", std::span<float>(), iv, n);
    EXPECT_EQ(n, 0);
    EXPECT_TRUE(String_Error);
}

TEST(GETNUM, IntegersReadExactly)
{
    std::mt19937 gen(12345);
    // The bounds are 2 to the power 24, up to which a float holds each whole number exactly;
    // 16777217 would already be rounded. That is why the real value can be compared without a
    // tolerance.
    std::uniform_int_distribution<int> dist(-16777216, 16777216);
    for (int t = 0; t < 2000; ++t) {
        const int k = dist(gen);
        char buf[16];
        const auto r = std::to_chars(buf, buf + sizeof buf, k);
        std::array<float, 1> v{};
        std::array<int, 1> iv{};
        int n = 0;
        // to_chars writes no terminating zero, so the length must come from the end pointer it
        // returns.
        GETNUM(std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)), v, iv, n);
        ASSERT_EQ(n, 1);
        EXPECT_EQ(iv[0], k);
        EXPECT_EQ(v[0], static_cast<float>(k));
    }
}

TEST(GETNUM, DecimalsCloseToTheNearestFloat)
{
    // Digit-by-digit summing in single precision stays within a few units of the last place.
    std::mt19937 gen(777);
    std::uniform_real_distribution<double> dist(-1000.0, 1000.0);
    for (int t = 0; t < 2000; ++t) {
        const double x = dist(gen);
        char buf[32];
        const auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, 4);
        const std::string_view s(buf, static_cast<std::size_t>(r.ptr - buf));
        float nearest = 0.0f;
        // The reference is read from the same text, not taken from x, because printing four
        // decimals has already moved the value by up to 0.00005.
        std::from_chars(s.data(), s.data() + s.size(), nearest);
        std::array<float, 1> v{};
        std::array<int, 1> iv{};
        int n = 0;
        GETNUM(s, v, iv, n);
        ASSERT_EQ(n, 1) << s;
        // The tolerance grows with the value, to about 0.00048 near 1000, and is zero for a text
        // that reads as zero.
        EXPECT_NEAR(v[0], nearest, 4 * std::abs(nearest) * std::numeric_limits<float>::epsilon()) << s;
        // Truncating the rounded float is sound in this range: floats below 1000 lie at most
        // 0.000061 apart, so a text such as 999.9999 cannot round up to the next whole number.
        EXPECT_EQ(iv[0], static_cast<int>(std::trunc(nearest))) << s;
    }
}

TEST(ValuesWithSigma, Lines)
{
    // A sigma counts in units of the value's last decimal: 1.234(5) gives 0.005, 7.5(12) gives 1.2
    // and 123(4) gives 4. Without brackets it is 0. When the bracket's content does not read, as
    // in "1.5()", the value is still stored and counted with sigma 0; with unpaired brackets, as
    // in "1.5)", the word is dropped.
    struct Case { std::string line; std::vector<float> values, sigmas; std::string error; };
    const Case cases[] = {
        {"1.234(5) 12 7.5(12) ! comment", {1.234f, 12.0f, 7.5f}, {0.005f, 0.0f, 1.2f}, ""},
        {"123(4)  12.5(12)", {123.0f, 12.5f}, {4.0f, 1.2f}, ""},
        {"1.0(2)xyz -3.25(15)", {1.0f, -3.25f}, {0.2f, 0.15f}, ""},  // behind ")" is ignored
        {"1 2 # 3 4", {1.0f, 2.0f}, {0.0f, 0.0f}, ""},
        {"1 ! 2 # 3", {1.0f}, {0.0f}, ""},
        {"5 # 6 ! 7", {5.0f}, {0.0f}, "Bad format"},  // "!" is looked for first: "#" stays a word
        {"   # only a comment", {}, {}, ""},
        {"        ", {}, {}, "Blank line"},
        {"1.5)", {}, {}, "Wrong format using Standard values"},
        {"2 1.5(", {2.0f}, {0.0f}, "Wrong format using Standard values"},
        {"1.5)(2", {}, {}, "Wrong format using Standard values"},
        {"1.5()", {1.5f}, {0.0f}, "Bad format"},
        {"1.5(x) 2", {1.5f}, {0.0f}, "Bad format"},
        {"3 (5)", {3.0f}, {0.0f}, "Bad format"},
        {"abc", {}, {}, "Bad format"},
        {"1 2 3 4 5", {1, 2, 3, 4}, {0, 0, 0, 0}, "Dimension of array exceeded in Get_Values_With_Sigma"},
    };
    for (const Case& c : cases) {
        std::vector<float> v(4, 9.0f), s(4, 9.0f);
        int n = -1;
        Get_Values_With_Sigma(c.line, v, s, n);
        ASSERT_EQ(n, static_cast<int>(c.values.size())) << c.line;
        // The loop runs over the full arrays, not just the n values, so elements behind the last
        // value must have been set to zero.
        for (std::size_t k = 0; k < v.size(); ++k) {
            EXPECT_FLOAT_EQ(v[k], k < c.values.size() ? c.values[k] : 0.0f) << c.line;
            EXPECT_FLOAT_EQ(s[k], k < c.sigmas.size() ? c.sigmas[k] : 0.0f) << c.line;
        }
        EXPECT_EQ(String_Error_Message.str(), Stored(c.error)) << c.line;
        EXPECT_EQ(String_Error, !c.error.empty()) << c.line;
    }
}

TEST(ValuesWithSigma, SmallerSigmaArrayLimits)
{
    std::vector<float> v(4), s(4, 7.0f);
    int n = 0;
    // The sigma span holds two, so the third pair is refused although v has room for it, and the
    // 7s behind the span stay.
    Get_Values_With_Sigma("1(1) 2(2) 3(3)", v, std::span<float>(s).first(2), n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(s, (std::vector<float>{1, 2, 7, 7}));
    EXPECT_EQ(String_Error_Message.trimmed(), "Dimension of array exceeded in Get_Values_With_Sigma");
}

// Words written as numbers, read or not, against the keywords that may follow a line's numbers.
TEST(NonFiniteNumbers, WordsMeantAsNumbers)
{
    // What counts is how the word begins, not whether it can be read: "1.0.5" and "(2)" pass, and
    // so does "+2", although GETNUM refuses a leading plus sign.
    for (const char* meant : {"0.3", "-1", "+2", ".5", "0.3(Inf)", "NaN", "-nan", "Infinity", "INF", "1.0.5", "3e", "(2)"})
        EXPECT_TRUE(Is_Meant_As_Number(meant)) << meant;
    // "Ni" and "na" come close to the words for non-finite values and must still be taken as
    // keywords.
    for (const char* keyword : {"RADIUS", "COLOR", "x", "Ni", "", "na", "#1"}) EXPECT_FALSE(Is_Meant_As_Number(keyword)) << keyword;
}

// The words a float cannot hold, as the list-directed reading writes and reads them, against
// plain numbers, numbers at the edges of the float range and words that only look alike.
TEST(NonFiniteNumbers, Cases)
{
    const struct {
        const char* word;
        // True for the nan and infinity words and for numbers too large for a float, whose limit
        // is about 3.4028e38: 3.4e38 fits, -3.5E+38 does not. A number too small, such as 1e-400,
        // is finite.
        bool non_finite;
    } cases[] = {
        {"nan", true},          {"NaN(3)", true},      {"-Infinity", true}, {"+inf", true},   {" INF ", true},
        {"1e39", true},         {"-3.5E+38", true},    {"1.0D+39", true},   {"2d39", true},   {"3.4e38", false},
        {"1e-400", false},      {"0.5(3)", false},     {"-12", false},      {"INFINITE", false}, {"nan.dat", false},
        {"Ni", false},          {"", false},           {"1/2", false},
        // Digits past 38 before the point, and what follows a plain stretch: blank, '(' or more.
        {"1234567890123456789012345678901234567890", true}, {"\t-0.25\tinf", false}, {"1e39(2)", true},
        {"+(", false},          {"12.5e40", true},     {"340282366920938463463374607431768211456.5 x", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Is_Non_Finite_Number(c.word), c.non_finite) << c.word;
    EXPECT_EQ(First_Non_Finite_Word("ATOM Ni 1 0,0,NaN 0.0 1.0"), "NaN");
    // The repeat count "3*" is removed before the word is judged and returned.
    EXPECT_EQ(First_Non_Finite_Word(" 3*-inf 2"), "-inf");
    EXPECT_EQ(First_Non_Finite_Word("LWIDTH INFINITE 1e38"), "");
}
