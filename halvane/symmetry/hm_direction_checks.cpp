// Character checks of split Hermann-Mauguin directions.
#include "halvane/symmetry/hm_direction_checks.h"

#include <string>
#include <string_view>

namespace halvane::symmetry {

namespace {

// Checks a split symbol in four passes over its three directions: forbidden characters, then
// repeats and misplaced neighbours, then more than one plane, then rising screw digits. The first
// fault sets the error state and returns, so the order of the passes decides which message a
// symbol with several faults gets.
constexpr std::string_view Allowed = "123456ABCDMNP/- ";
constexpr std::string_view Axes = "123456";
constexpr std::string_view Planes = "ABCDMN";

bool In(std::string_view set, char c) { return set.find(c) != std::string_view::npos; }

}  // namespace

void Check_HM_Symbol_Characters(const std::array<std::array<char, 4>, 3>& symbol)
{
    Clear_Symmetry_Error();
    for (const auto& dir : symbol) {
        for (std::size_t p = 0; p < 4; ++p) {
            if (!In(Allowed, dir[p])) {
                Set_Symmetry_Error(std::string(" The symbol: ") + dir[p] + " is not allowed");
                return;
            }
            // Just the first character is tested, so a 5 in a later position is left to the passes
            // below.
            if (p == 0 && dir[p] == '5') {
                Set_Symmetry_Error(" The fivefold axis is not allowed");
                return;
            }
        }
    }
    for (const auto& dir : symbol) {
        // p stops at the third character because dir[p + 1] is read below.
        for (std::size_t p = 0; p < 3; ++p) {
            const char c = dir[p];
            if (c == ' ') continue;
            for (std::size_t q = p + 1; q < 4; ++q) {
                if (dir[q] == c) {
                    Set_Symmetry_Error(std::string(" The symbol: ") + c + " has been repeated within the same symmetry direction");
                    return;
                }
            }
            // This concerns direct neighbours: 2C is refused here, whereas 2/C passes because of
            // the slash.
            if (In(Axes, c) && In(Planes, dir[p + 1])) {
                Set_Symmetry_Error(" A rotation axis cannot be immediately followed by a plane\r within the same symmetry direction");
                return;
            }
            if (In(Planes, c) && In(Axes, dir[p + 1])) {
                Set_Symmetry_Error(
                    " A mirror plane cannot be immediately followed by a rotation axis\r within the same symmetry direction");
                return;
            }
        }
    }
    for (const auto& dir : symbol) {
        int planes = 0;
        for (char c : dir) planes += In(Planes, c) ? 1 : 0;
        if (planes > 1) {
            Set_Symmetry_Error(" There is more than one plane within the same symmetry direction");
            return;
        }
    }
    for (const auto& dir : symbol) {
        int axes = 0;
        for (char c : dir) axes += In(Axes, c) ? 1 : 0;
        // Compares the first two characters by their codes: 21 passes since 2 is not below 1,
        // while 24 is refused.
        if (axes > 1 && static_cast<unsigned char>(dir[0]) < static_cast<unsigned char>(dir[1])) {
            Set_Symmetry_Error(std::string(" Screw axis: ") + dir[0] + " " + dir[1] + " not allowed");
            return;
        }
    }
}

}  // namespace halvane::symmetry
