// Character checks of split Hermann-Mauguin directions.
#include <gtest/gtest.h>

#include "halvane/symmetry/hm_direction_checks.h"

using namespace halvane::symmetry;

namespace {

// Puts the text into the middle one of three directions and leaves the others blank, so a message
// can come only from the tested text. Characters past the fourth are dropped, and an empty text
// tests three blank directions.
std::string Check(std::string_view direction)
{
    std::array<std::array<char, 4>, 3> s{};
    // Value-initialisation leaves NUL characters, whereas unused places in a direction are blanks.
    for (auto& d : s) d.fill(' ');
    for (std::size_t i = 0; i < direction.size() && i < 4; ++i) s[1][i] = direction[i];
    Check_HM_Symbol_Characters(s);
    return Symmetry_Error ? std::string(Symmetry_Error_Message.trimmed()) : "ok";
}

}  // namespace

TEST(HmDirectionChecks, Messages)
{
    // The check works on upper-case text: "M" passes and "m" is refused, so callers must convert
    // first. A digit is judged by its place: "5" alone is refused, but "65" is a valid screw axis.
    const std::pair<const char*, const char*> cases[] = {
        {"4/M", "ok"},
        {"42/N", "ok"},
        {"21/C", "ok"},
        {"-3", "ok"},
        {"63/M", "ok"},
        {"2/M", "ok"},
        {"", "ok"},
        {"65", "ok"},
        {"P", "ok"},
        {"24", " Screw axis: 2 4 not allowed"},
        {"-42", " Screw axis: - 4 not allowed"},
        {"MM", " The symbol: M has been repeated within the same symmetry direction"},
        {"MC", " There is more than one plane within the same symmetry direction"},
        {"2M", " A rotation axis cannot be immediately followed by a plane\r within the same symmetry direction"},
        {"M2", " A mirror plane cannot be immediately followed by a rotation axis\r within the same symmetry direction"},
        {"5", " The fivefold axis is not allowed"},
        {"7", " The symbol: 7 is not allowed"},
        {"E", " The symbol: E is not allowed"},
        {"m", " The symbol: m is not allowed"},
        {"4/M/", " The symbol: / has been repeated within the same symmetry direction"},
    };
    for (const auto& [dir, msg] : cases) EXPECT_EQ(Check(dir), msg) << dir;
}
