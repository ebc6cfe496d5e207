// brk2k's standard dimensions and the dimension file's lines that carry them: the values the
// engine takes for a missing or unreadable line, and those the launcher's editor offers and
// writes when there is no file. One table, so the editor never offers other sizes than brk2k's.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace bremtok::engine {

struct Dimension_Line {
    std::string_view key;
    std::int32_t standard;
    std::string_view comment;
};

// Lines 1 to 4 of bremtok.dim, in the order the engine reads them by position.
inline constexpr std::array<Dimension_Line, 4> Dimension_Lines = {{
    {"MaxPOINT", 70000, "Maximum number of data points per pattern"},
    {"MaxREFLX", 20000, "Maximum number of reflections"},
    {"MaxPARAM", 500, "Maximum number of free parameters"},
    {"MaxOVERL", 2024, "Maximum number of reflections contributing to a point"},
}};

inline constexpr std::int32_t Standard_MaxPOINT = Dimension_Lines[0].standard;
inline constexpr std::int32_t Standard_MaxREFLX = Dimension_Lines[1].standard;
inline constexpr std::int32_t Standard_MaxPARAM = Dimension_Lines[2].standard;
inline constexpr std::int32_t Standard_MaxOVERL = Dimension_Lines[3].standard;

// The fifth line, read by the GUI build only: the fraction of the screen its window takes, as
// the file writes it.
inline constexpr std::string_view Shorten_Key = "shorten";
inline constexpr std::string_view Standard_Shorten = "0.7";
inline constexpr std::string_view Shorten_Comment = "Control the size of the window corresponding to the wbrk2k program";

}  // namespace bremtok::engine
