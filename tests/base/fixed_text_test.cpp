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
