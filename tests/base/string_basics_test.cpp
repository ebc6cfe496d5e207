// Small text operations: case, blanks, sets, positions, file-name fragments and free units.
#include "halvane/base/strings.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "halvane/base/units.h"

using namespace halvane::strings;

namespace {

// Checks the text helpers, mostly with tables of inputs and expected results that one loop per
// test walks through. Positions are 1-based and come back in the caller's array together with a
// count n, so Positions takes the first n of the 16 slots for comparison; n must lie in 0 to 16.
// Errors show in the shared String_Error flag and its message, so tests that read them call
// Clear_String_Error first. The unit tests at the end take real unit numbers and close them again,
// so that the numbers are free for what follows.
std::vector<int> Positions(const std::array<int, 16>& p, int n) { return {p.begin(), p.begin() + n}; }

}  // namespace

TEST(Case, ConvertsOnlyAsciiLettersAndKeepsLength)
{
    // The bytes C3 A9 are one accented letter in UTF-8. Both lie outside ASCII and must pass
    // unchanged, like the digit, the comma, the tab and the trailing blanks.
    const std::string t = "Ab1,z\xC3\xA9_Q\t  ";
    EXPECT_EQ(U_Case(t), "AB1,Z\xC3\xA9_Q\t  ");
    EXPECT_EQ(L_Case(t), "ab1,z\xC3\xA9_q\t  ");
    std::string s = t;
    U_Case_In_Place(s);
    EXPECT_EQ(s, U_Case(t));
    L_Case_In_Place(s);
    EXPECT_EQ(s, L_Case(t));
    EXPECT_EQ(L_Case("X9.!   ").size(), 7u);
}

TEST(Case, RoundTripOverEveryByte)
{
    std::string all;
    // Code 0 is left out; each other byte appears once, so all[k] is the byte k + 1.
    for (int c = 1; c < 256; ++c) all.push_back(static_cast<char>(c));
    const std::string up = U_Case(all), low = L_Case(all);
    for (std::size_t k = 0; k < all.size(); ++k) {
        const char c = all[k];
        const bool lower = c >= 'a' && c <= 'z', upper = c >= 'A' && c <= 'Z';
        // The two cases of an ASCII letter lie 32 apart: 'a' is 97 and 'A' is 65.
        EXPECT_EQ(up[k], lower ? static_cast<char>(c - 32) : c);
        EXPECT_EQ(low[k], upper ? static_cast<char>(c + 32) : c);
    }
}

TEST(RemoveBlanks, Cases)
{
    struct Case { std::string in, out; };
    // The result is as long as the trimmed input: " x  y " trims to 5 characters, so "xy" is
    // followed by three blanks. A tab is not a blank and stays.
    const Case cases[] = {
        {"     ", ""},
        {"", ""},
        {"a b\tc  ", "ab\tc "},
        {" x  y ", "xy   "},
        {"abc", "abc"},
    };
    for (const Case& c : cases) EXPECT_EQ(Remove_Blanks(c.in), c.out) << '[' << c.in << ']';
}

TEST(StringSet, Cases)
{
    const std::vector<std::string> aab = {"A   ", "A   ", "B   "};
    const std::vector<std::string> abb = {"B   ", "A   ", "B   "};
    const std::vector<std::string> abc = {"A   ", "B   ", "C   "};
    const std::vector<std::string> xyz = {"X   ", "Y   ", "Z   "};
    const std::vector<std::string> six = {"A     ", "B     ", "C     "};
    Clear_String_Error();
    // Repeats and order don't count: A,A,B and B,A,B are both the set {A, B}.
    EXPECT_TRUE(Is_Equal_String_Set(aab, 3, abb, 3));
    EXPECT_TRUE(Is_Equal_String_Set(abc, 0, xyz, 0));
    // A count of zero or below compares no elements, so even disjoint lists are equal.
    EXPECT_TRUE(Is_Equal_String_Set(abc, -2, xyz, -2));
    EXPECT_FALSE(Is_Equal_String_Set(abc, 3, six, 3));
    // The strings of six are 6 characters long and those of abc 4. That difference alone gives
    // false, even with a count of 0.
    EXPECT_FALSE(Is_Equal_String_Set(abc, 0, six, 0));
    EXPECT_FALSE(Is_Equal_String_Set(abc, 3, abc, 2));
    EXPECT_FALSE(Is_Equal_String_Set(abc, 3, xyz, 3));
    // C has no partner in B,A,B, although each element of abb is found in abc.
    EXPECT_FALSE(Is_Equal_String_Set(abc, 3, abb, 3));
    EXPECT_TRUE(Is_Equal_String_Set(abc, 2, abb, 2));  // A,B against B,A
    // Unequal sets are an ordinary answer: none of the calls above may raise the error flag.
    EXPECT_FALSE(String_Error);
}

TEST(StringSet, CountBeyondTheListIsAnError)
{
    const std::vector<std::string> ab = {"A", "B"};
    Clear_String_Error();
    // The list is compared with itself, so only the count of 3 over 2 elements can make this
    // false.
    EXPECT_FALSE(Is_Equal_String_Set(ab, 3, ab, 3));
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.trimmed(), "Count larger than the list in Is_Equal_String_Set");
}

TEST(CharPositions, QuotedStretchesAreSkipped)
{
    struct Case { std::string text; char c; std::vector<int> pos; };
    // A search for the quote itself reports only closing quotes: in a"ab"a they stand at 2 and 5,
    // and only 5 comes back. The letter a at 3 lies inside the quotes and is skipped.
    const Case cases[] = {
        {"a\"ab\"a", 'a', {1, 6}},
        {"a\"ab\"a", '"', {5}},
        {"x\"a a", 'a', {}},          // unclosed quote ends the walk
        {"a b\ta ", ' ', {2}},        // trailing blanks lie beyond the trimmed length
        {"   ", ' ', {}},
        {"a\"\"a\"b\"", '"', {3, 7}},
    };
    for (const Case& c : cases) {
        std::array<int, 16> p{};
        int n = -1;
        Find_Char_Positions(c.text, c.c, p, n);
        EXPECT_EQ(Positions(p, n), c.pos) << c.text << " / " << c.c;
    }
}

TEST(SubstringPositions, Cases)
{
    struct Case { std::string text, sub; std::vector<int> pos; };
    // Matches may overlap, so "aa" is found in "aaaa" at 1, 2 and 3. Trailing blanks of the
    // substring are ignored; one made only of blanks matches at each position of the trimmed text,
    // hence 1, 2, 3 for "abc  ".
    const Case cases[] = {
        {"aaaa", "aa", {1, 2, 3}},
        {"aaaa", "aa   ", {1, 2, 3}},
        {"ab ab  ", "ab", {1, 4}},
        {"abc  ", "   ", {1, 2, 3}},
        {"abc", "x", {}},
        {"ab", "abc", {}},
    };
    for (const Case& c : cases) {
        std::array<int, 16> p{};
        int n = -1;
        Find_Substring_Positions(c.text, c.sub, p, n);
        EXPECT_EQ(Positions(p, n), c.pos) << c.text << " / " << c.sub;
    }
}

TEST(Positions, FullArrayStopsWithTheErrorSet)
{
    // guard_p has one element more than the span handed to the call, so its last -7 reveals a
    // write past the end.
    std::vector<int> p(2, -7), guard_p(3, -7);
    int n = 0;
    Clear_String_Error();
    Find_Char_Positions("a a a a", 'a', std::span<int>(guard_p).first(2), n);
    // The letter stands at 1, 3, 5 and 7. The first two positions fill the span and are kept, and
    // n stays at the number stored, not the number found.
    EXPECT_EQ(n, 2);
    EXPECT_EQ(guard_p, (std::vector<int>{1, 3, -7}));
    EXPECT_TRUE(String_Error);
    EXPECT_EQ(String_Error_Message.trimmed(), "Dimension of positions array exceeded in Find_Char_Positions");

    Clear_String_Error();
    Find_Substring_Positions("aaaa", "a", p, n);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(p, (std::vector<int>{1, 2}));
    EXPECT_EQ(String_Error_Message.trimmed(), "Dimension of positions array exceeded in Find_Substring_Positions");
}

TEST(CountSubstring, Cases)
{
    struct Case { std::string text, sub; int n; };
    // Counting continues behind each match, so "aaaa" holds "aa" twice, where the position search
    // above reports three overlapping places. A blank substring counts 0 here, although the
    // position search matches it everywhere.
    const Case cases[] = {
        {"aaaa", "aa", 2},
        {"aaaaa", "aa ", 2},
        {"abcabc  ", "bc", 2},
        {"abc", "x", 0},
        {"abc", "   ", 0},
        {"   ", "a", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Count_Substring(c.text, c.sub), c.n) << c.text << " / " << c.sub;
}

TEST(FileNameFragments, BeforeLast)
{
    struct Case { std::string text, sub, out; };
    // The separator is trimmed before the search, so ".  " finds the last dot of "a.b.c". If the
    // separator is blank or not found, the whole name comes back.
    const Case cases[] = {
        {"dir/sub/file.dat   ", "/", "dir/sub"},
        {"file.dat  ", "/", "file.dat"},
        {"a.b.c ", ".  ", "a.b"},
        {"abab", "ab", "ab"},
        {"name  ", "   ", "name"},
    };
    for (const Case& c : cases) {
        // The result is as long as the trimmed text.
        const std::size_t n = halvane::text::Len_Trim(c.text);
        EXPECT_EQ(Get_Text_Before_Last(c.text, c.sub), halvane::text::Pad(c.out, n)) << c.text;
    }
}

TEST(FileNameFragments, AfterLast)
{
    struct Case { std::string text, sub, out; };
    // In "x::y::z" the last separator starts at character 5 and the result at 6, so the second
    // colon stays in it. With a one-character separator nothing of it remains.
    const Case cases[] = {
        {"dir/sub/file.dat", "/", "file.dat"},
        {"file.dat", "/", "file.dat"},
        {"x::y::z", "::", ":z"},  // from just behind the start of the separator
        {"abc", "  ", "abc"},
    };
    for (const Case& c : cases) {
        // The caller's string sets the length of the result. The question marks must all vanish,
        // either under text or under the blanks that fill the rest.
        std::string out(12, '?');
        Get_Text_After_Last(c.text, c.sub, out);
        EXPECT_EQ(out, halvane::text::Pad(c.out, 12)) << c.text;
    }
    std::string shorter(3, '?');
    Get_Text_After_Last("dir/file.dat", "/", shorter);
    // A string too short for the result keeps its beginning: "file.dat" is cut to three
    // characters.
    EXPECT_EQ(shorter, "fil");
}

TEST(FileNameFragments, BackslashAndExtension)
{
    std::string out(16, '?');
    // The text is cut at the last backslash, which goes too; a name without one is copied whole.
    Get_Text_Before_Backslash("C:\\data\\run.pcr", out);
    EXPECT_EQ(out, halvane::text::Pad("C:\\data", 16));
    Get_Text_Before_Backslash("plain.pcr", out);
    EXPECT_EQ(out, halvane::text::Pad("plain.pcr", 16));

    struct Case { std::string text; bool dotted; std::string out; };
    // The flag decides whether the dot is part of the result; a name without an extension gives
    // blanks either way.
    const Case cases[] = {
        {"run.pcr", true, ".pcr"},
        {"run.pcr", false, "pcr"},
        {"a.b.tar", true, ".tar"},
        // Only the last path component has an extension; a leading dot starts a name, not one.
        {"my.dir/file", true, ""},
        {"../v1.2/pbso4", true, ""},
        {"../v1.2/pbso4.pcr", true, ".pcr"},
        {"C:\\v1.2\\run", true, ""},
        {"./pbso4", true, ""},
        {"dir/.hidden", true, ""},
        {"noext", true, ""},
        {"noext", false, ""},
    };
    for (const Case& c : cases) {
        std::string ext(12, '?');
        Get_Extension(c.text, ext, c.dotted);
        EXPECT_EQ(ext, halvane::text::Pad(c.out, 12)) << c.text;
    }
    std::string ext(6, '?');
    // Without the third argument the dot is included.
    Get_Extension("run.pcr", ext);
    EXPECT_EQ(ext, ".pcr  ");
    // This index counts from 0, unlike the 1-based positions above. The dot at index 7 belongs to
    // the directory name, so the second path has no extension at all.
    EXPECT_EQ(Extension_Dot("/tmp/ci.x8Yz/run.pcr"), 16u);
    EXPECT_EQ(Extension_Dot("/tmp/ci.x8Yz/run"), std::string_view::npos);
}

TEST(RealWidthText, Cases)
{
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case { float x; int w; std::string field; };
    // Each number has to fit into w characters. 9999999 takes exactly 8 with its point, while
    // 10000000 would need 9 and changes to exponent form. Where neither form fits, as for 1.0e5 in
    // 3, the field is filled with asterisks. NaN and INF are set to the right, and minus infinity
    // in 3 characters loses its sign.
    const Case cases[] = {
        {3.14159f, 8, " 3.14159"},
        {2.5e8f, 8, "0.25E+09"},
        {-0.0005f, 8, "-0.00050"},    // x + 0.001 is positive: the sign takes no room
        {-3.14159f, 8, "-3.14159"},
        {-31.4159f, 8, "-31.4159"},
        {12345.6f, 8, " 12345.6"},
        {9999999.0f, 8, "9999999."},
        {10000000.0f, 8, "0.10E+08"},
        {-2.4e8f, 8, "-0.2E+09"},
        {0.0f, 6, " 0.000"},
        {1.0e5f, 3, "***"},
        {1.0f, 12, " 1.000000000"},
        {nan, 8, "     NaN"},
        {inf, 5, "  INF"},
        {-inf, 3, "INF"},
    };
    for (const Case& c : cases) {
        Clear_String_Error();
        const std::string r = Get_Real_Width_Text(c.x, c.w);
        // The field stands at the start of a 40-character result, whatever w is.
        EXPECT_EQ(r, halvane::text::Pad(c.field, 40)) << c.x << " w=" << c.w;
        // Even a field of asterisks is a result and not an error.
        EXPECT_FALSE(String_Error);
    }
}

TEST(RealWidthText, WidthOutOfRange)
{
    // 2 and 41 are the nearest widths outside the range; the result is then all blank.
    for (const int w : {2, 41, 0, -5}) {
        Clear_String_Error();
        EXPECT_EQ(Get_Real_Width_Text(1.0f, w), std::string(40, ' '));
        EXPECT_EQ(String_Error_Message.trimmed(), "Width out of the range 3 to 40 in Get_Real_Width_Text");
    }
}

TEST(FreeUnit, LowestFreeNumberInRange)
{
    int first = 0;
    Get_Free_Unit(first);
    ASSERT_GE(first, 1);
    ASSERT_LE(first, 499);
    // Opening the unit is what takes the number: the next search must pass over it.
    ASSERT_EQ(halvane::io::Open_Unit(first, "", {halvane::io::Open_Status::Scratch}), 0);
    int next = 0;
    Get_Free_Unit(next);
    EXPECT_GT(next, first);
    EXPECT_LE(next, 499);
    halvane::io::Close_Unit(first);
    Get_Free_Unit(next);
    // Once closed, the number is again the lowest free one.
    EXPECT_EQ(next, first);
}

TEST(FreeUnit, MinusOneWhenAllAreTaken)
{
    std::vector<int> opened;
    int u = 0;
    // Each round must attach the unit it was given, or the search would return the same number
    // forever. Sharing stdout spares the test hundreds of files.
    for (Get_Free_Unit(u); u > 0; Get_Free_Unit(u)) {
        ASSERT_LE(u, 499);
        ASSERT_NE(u, 0);
        ASSERT_EQ(halvane::io::Attach_Unit(u, stdout, false), 0);
        opened.push_back(u);
    }
    EXPECT_EQ(u, -1);
    // The units must be closed before the last search, which would otherwise give -1 again and
    // leave later tests without a free unit.
    for (int k : opened) halvane::io::Close_Unit(k);
    Get_Free_Unit(u);
    EXPECT_GE(u, 1);
}
