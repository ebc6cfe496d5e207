// The pair-distribution program's text routines: blanks, shifts and cuts, case outside quotes,
// words at delimiters with escapes, bracket partners and character classes.
#include "pairdist/text_utilities.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "common/capture.h"

using namespace bremtok::pairdist;
using halvane::text::Pad;

namespace {

// One input and the text expected from a routine that edits it in place. The expected text is
// written without its trailing blanks, as Check_In_Place adds them.
struct In_Place_Case {
    std::string in;
    std::string out;
};

// Each result must keep the length of its input, with blanks filling the place of what was
// removed: "    " must give four blanks and not an empty string.
void Check_In_Place(void (*routine)(std::string&), const std::vector<In_Place_Case>& cases)
{
    for (const In_Place_Case& c : cases) {
        std::string t = c.in;
        routine(t);
        EXPECT_EQ(t, Pad(c.out, c.in.size())) << '"' << c.in << '"';
    }
}

}  // namespace

TEST(PairdistBlanks, CompactStripKeepLetters)
{
    // Leading blanks go and a run of blanks and tabs becomes one blank. Other control characters
    // vanish without leaving a blank, so "\x1f" between a and DEL closes up.
    Check_In_Place(Compact_Blanks, {
        {"  a\t\t b", "a b"},
        {"a \x01 b", "a b"},          // a control character does not break the run
        {"\ta\x1f\x7f b  ", "a\x7f b"},  // DEL and bytes above 127 are ordinary
        {"x\xe9  y", "x\xe9 y"},
        {"    ", ""},
        {"", ""},
    });
    // The first literal is split after \x01 because a hex escape takes every hex digit that
    // follows: unsplit, "\x01d" would be the single character 0x1d.
    Check_In_Place(Strip_Blanks, {{" a b\tc\x01" "d\x7f ", "abcd\x7f"}, {"\t\t", ""}, {"x\xff y", "x\xffy"}});
    Check_In_Place(Keep_Letters, {{" a_1 B-z9 ", "aBz"}, {"123", ""}});
}

TEST(PairdistShifts, ShiftInsertCut)
{
    // A positive n moves the text right and a negative one left. The length stays, so characters
    // pushed over an end are lost.
    struct Shift { std::string in; int n; std::string out; };
    // The last two shifts are the limits of a 32-bit int. The lowest has no positive counterpart,
    // so taking its magnitude by negation would overflow.
    for (const Shift& c : std::vector<Shift>{{"abcd", 0, "abcd"}, {"abcd", 1, " abc"}, {"abcd", -1, "bcd "},
                                             {"abcd", 4, "    "}, {"abcd", -4, "    "}, {"abcd", 9, "    "},
                                             {"abcd", -2147483647 - 1, "    "}, {"abcd", 2147483647, "    "}}) {
        std::string t = c.in;
        Shift_Text(t, c.n);
        EXPECT_EQ(t, c.out) << c.n;
    }
    // p counts from 1 and 0 acts as 1; a position past the end changes nothing. Trailing blanks of
    // the inserted text are not inserted: "XY  " at 3 in "abcdef" moves cdef by two, and ef falls
    // off.
    struct Insert { std::string s; std::string t; int p; std::string out; };
    for (const Insert& c : std::vector<Insert>{{"abcdef", "XY  ", 3, "abXYcd"}, {"abc   ", "X", 4, "abcX  "},
                                               {"abc", "XY", 1, "XYa"}, {"abc", "X", 0, "Xab"}, {"abc", "X", 99, "abc"},
                                               {"ab  ", "", 2, "ab  "}}) {
        std::string s = c.s;
        Insert_Text(s, c.t, c.p);
        EXPECT_EQ(s, c.out) << c.s << " " << c.p;
    }
    // The search uses the whole substring, but only its trimmed length is cut. With "ab ", "ab
    // cab" loses two characters and becomes " cab" with two blanks of fill. That fill lets the
    // second "ab" match as well, leaving " c", whereas "abab" has no blank to match.
    struct Cut { std::string text; std::string sub; std::string first; std::string all; };
    for (const Cut& c : std::vector<Cut>{
             {"gvary xfract cell xfract", "xfract", "gvary  cell xfract", "gvary  cell "},
             {"gvary scalef xfract_01", "xfract", "gvary scalef _01", "gvary scalef _01"},
             {"abab", "ab ", "abab", "abab"},  // the trailing blank counts in the search
             {"ab cab", "ab ", " cab", " c"},
             {"abc", "   ", "abc", "abc"},     // trimmed length 0: nothing, and no endless loop
             {"abc", "", "abc", "abc"},
             {"aaab", "ab", "aa", "aa"},
             {"xyz", "q", "xyz", "xyz"}}) {
        std::string t = c.text;
        Cut_First_Substring(t, c.sub);
        EXPECT_EQ(t, Pad(c.first, c.text.size())) << c.text;
        t = c.text;
        Cut_All_Substrings(t, c.sub);
        EXPECT_EQ(t, Pad(c.all, c.text.size())) << c.text;
    }
}

TEST(PairdistCase, OutsideQuotes)
{
    struct Case { std::string in; std::string upper; std::string lower; };
    // These results lose their trailing blanks and are compared unpadded, unlike the in-place
    // routines. Inside one kind of quote the other kind is an ordinary character, so the ' in "b
    // 'c" opens nothing.
    for (const Case& c : std::vector<Case>{
             {"gvary 'xYz' cell   ", "GVARY 'xYz' CELL", "gvary 'xYz' cell"},
             {"a \"b 'c\" d", "A \"b 'c\" D", "a \"b 'c\" d"},
             {"Ab 'open Ab", "AB 'open Ab", "ab 'open Ab"},  // an unclosed quote protects the rest
             {"''Xy", "''XY", "''xy"},
             {"   ", "", ""}}) {
        EXPECT_EQ(U_Case_Unquoted(c.in), c.upper) << c.in;
        EXPECT_EQ(L_Case_Unquoted(c.in), c.lower) << c.in;
    }
}

TEST(PairdistTokens, NextToken)
{
    // The word ends at the first unescaped delimiter, which goes to sep, and the rest moves to the
    // front of the text. A delimiter at the very start gives an empty word; when none is found,
    // sep is a blank.
    struct Case { std::string text; std::string delims; std::string word; char sep; std::string rest; };
    for (const Case& c : std::vector<Case>{
             {"Ca(OH)2", "()", "Ca", '(', "OH)2"},
             {"(NH4)2", "()", "", '(', "NH4)2"},
             {"a , b", " ,", "a", ',', "b"},        // a blank then a delimiter count as one
             {"a  b", " ,", "a", ' ', "b"},
             {"a\\,b,c", ",", "a\\,b", ',', "c"},  // the word keeps its escape
             {"abc", ",", "abc", ' ', ""},
             {"abc,", ",", "abc", ',', ""},
             {"ab\\", ",", "ab\\", ' ', ""},
             {"\t x;y", ";", "x", ';', "y"}}) {
        // The '?' fill shows that the whole word is overwritten, blanks included.
        std::string text = Pad(c.text, 12), word(6, '?');
        char sep = '?';
        Next_Token(text, c.delims, word, &sep);
        EXPECT_EQ(word, Pad(c.word, 6)) << c.text;
        EXPECT_EQ(sep, c.sep) << c.text;
        EXPECT_EQ(text, Pad(c.rest, 12)) << c.text;
    }
    // A blank text changes neither the text nor the word; the separator is blanked.
    std::string text(5, ' '), word = "keep";
    char sep = '?';
    Next_Token(text, ",", word, &sep);
    // Since the old word stays, it cannot tell a caller that the text has run out.
    EXPECT_EQ(word, "keep");
    EXPECT_EQ(text, "     ");
    EXPECT_EQ(sep, ' ');
    // A word longer than its variable is cut.
    std::string long_text = "abcdefgh,i", short_word(3, ' ');
    // The whole word leaves the text even though only three of its characters fit.
    Next_Token(long_text, ",", short_word);
    EXPECT_EQ(short_word, "abc");
    EXPECT_EQ(long_text, Pad("i", 10));
}

TEST(PairdistTokens, RemoveEscapes)
{
    // Each backslash goes and the character after it stays, so a doubled one leaves one. A lone
    // backslash at the end is dropped, as are leading blanks, even an escaped one.
    Check_In_Place(Remove_Escapes, {{"a\\,b", "a,b"}, {"\\\\x", "\\x"}, {" \\ a", "a"}, {"ab\\", "ab"}, {"\\a\\b", "ab"}});
}

TEST(PairdistTokens, SplitTokens)
{
    // Unlike Next_Token, the stored words have lost their escapes. Adjacent delimiters give an
    // empty word, as between ")(" in the third case, while a run of blanks separates only once.
    struct Case { std::string text; std::string delims; std::vector<std::string> words; };
    for (const Case& c : std::vector<Case>{
             {"Ca(OH)2", "()", {"Ca", "OH", "2"}},
             {"(NH4)2", "()", {"", "NH4", "2"}},
             {"K2(SO4)(H2O)6", "()", {"K2", "SO4", "", "H2O", "6"}},
             {"a , b", " ,", {"a", "b"}},
             {"a\\,b", ",", {"a,b"}},
             {",,x", ",", {"", "", "x"}},
             {"  a\t b ", " ", {"a", "b"}},
             {"   ", ",", {}},
             {"abcdefghij,k", ",", {"abcdef", "k"}}}) {  // a word is cut to its element
        std::vector<std::string> words(6, std::string(6, '?'));
        // Starting at -1 proves that a blank text sets the count to 0.
        int count = -1;
        Split_Tokens(c.text, c.delims, words, count);
        ASSERT_EQ(count, static_cast<int>(c.words.size())) << c.text;
        // The loop covers all six elements, because those past the count must be blanked too.
        for (std::size_t k = 0; k < words.size(); ++k)
            EXPECT_EQ(words[k], Pad(k < c.words.size() ? c.words[k] : "", 6)) << c.text << " word " << k;
    }
    // Words beyond the array are counted and never stored.
    std::vector<std::string> two(2, std::string(4, '?'));
    int count = 0;
    Split_Tokens("a b c d e", " ", two, count);
    // The count may exceed the array, so a caller must limit its loop to the array's size.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(two[0], "a   ");
    EXPECT_EQ(two[1], "b   ");
    // An empty span stores nothing and just counts the words.
    Split_Tokens("x,y", ",", std::span<std::string>{}, count);
    EXPECT_EQ(count, 2);
    std::string many;
    for (int k = 0; k < 100000; ++k) many += "ab,";
    Split_Tokens(many, ",", two, count);
    // The comma at the end adds no empty word, or the count would be 100001.
    EXPECT_EQ(count, 100000);
    EXPECT_EQ(two[1], "ab  ");
}

TEST(PairdistDelimiters, MatchingDelimiter)
{
    // Positions count from 1, and the search runs backward from a closing bracket. A position past
    // the end reads as a blank.
    struct Case { std::string text; int position; int match; std::string line; };
    for (const Case& c : std::vector<Case>{
             {"f(a(b)c)", 2, 8, ""},
             {"f(a(b)c)", 8, 2, ""},
             {"f(a(b)c)", 4, 6, ""},
             {"[a(]b)]", 1, 4, ""},  // brackets of other kinds are ignored
             {"<{x}>", 5, 1, ""},
             {"(a]", 1, -5, "( has no matching delimiter"},
             {"a)", 2, -5, ") has no matching delimiter"},
             {"(", 1, -5, "( has no matching delimiter"},
             {"a(b)", 1, -5, "a is not a valid delimiter"},
             {"a(b)", 9, -5, "  is not a valid delimiter"}}) {
        // On failure match is left as it was, so -5 must survive.
        int match = -5;
        std::string out;
        {
            bremtok_test::Console_Capture console;
            Matching_Delimiter(c.text, c.position, match);
            out = console.text();
        }
        EXPECT_EQ(match, c.match) << c.text << " " << c.position;
        EXPECT_EQ(out, c.line.empty() ? "" : c.line + "\n") << c.text << " " << c.position;
    }
}

TEST(PairdistClasses, LetterAndDigit)
{
    // The counter is an int, as a char could not reach 256. Where char is signed, codes above 127
    // arrive negative and must still be refused.
    for (int c = 0; c < 256; ++c) {
        const char ch = static_cast<char>(c);
        EXPECT_EQ(Is_Letter(ch), (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
        EXPECT_EQ(Is_Digit(ch), c >= '0' && c <= '9') << c;
    }
    EXPECT_FALSE(Is_Letter('_'));
    EXPECT_FALSE(Is_Digit('.'));
    EXPECT_FALSE(Is_Digit(' '));
}
