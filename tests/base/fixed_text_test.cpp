// Assignment to a fixed-length text: cut, padded, and from a part of the text itself.
#include <gtest/gtest.h>

#include <string>

#include "halvane/base/fixed_text.h"

using namespace halvane;

TEST(FixedText, AssignKeepsTheLengthFromAnySource)
{
    struct Case {
        std::string dst, src, out;
    };
    const Case cases[] = {{"abcdef", "xy", "xy    "}, {"abc", "wxyz", "wxy"}, {"abc", "", "   "}, {"", "xyz", ""}};
    for (const Case& c : cases) {
        std::string d = c.dst;
        text::Assign(d, c.src);
        EXPECT_EQ(d, c.out) << c.dst << " <- " << c.src;
    }
    // Parts of the text itself: its tail, its head, all of it.
    struct Alias {
        std::size_t at, count;
        std::string out;
    };
    const Alias aliases[] = {{2, 4, "cdef  "}, {0, 3, "abc   "}, {0, 6, "abcdef"}, {1, 5, "bcdef "}};
    for (const Alias& a : aliases) {
        std::string d = "abcdef";
        text::Assign(d, std::string_view(d).substr(a.at, a.count));
        EXPECT_EQ(d, a.out) << a.at << "," << a.count;
    }
}

// The trimmed length counts past blanks eight at a time: every length of text before every length
// of blanks, with a tab or another character among them, gives the last character that is no blank.
TEST(FixedText, LenTrimStopsAtTheLastCharacterThatIsNoBlank)
{
    for (std::size_t text = 0; text < 20; ++text)
        for (std::size_t blanks = 0; blanks < 30; ++blanks) {
            const std::string s = std::string(text, 'a') + std::string(blanks, ' ');
            EXPECT_EQ(text::Len_Trim(s), text) << text << " " << blanks;
            for (std::size_t at = 0; at < blanks; ++at) {
                std::string t = s;
                t[text + at] = at % 2 == 0 ? '\t' : 'x';
                EXPECT_EQ(text::Len_Trim(t), text + at + 1) << text << " " << blanks << " " << at;
            }
        }
    EXPECT_EQ(text::Len_Trim(""), 0u);
}
