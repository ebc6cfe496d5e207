// The geometry words of a resolution file's GEOM line, one table for every program that reads or
// writes them: the editor's menu order (1 to 6), the refinement engine's Ilo and whether a number
// follows the word.
#pragma once

#include <array>
#include <string_view>

namespace halvane::resolution {

struct Geometry_Word {
    std::string_view upper, lower;  // a word names the geometry when it starts with either form
    int ilo;                        // the engine's geometry flag
    bool value;                     // a number follows the word: polarisation or detector distance
};

inline constexpr std::array<Geometry_Word, 6> Geometry_Words = {{
    {"BRAG", "brag", 0, false},
    {"DEBY", "deby", -2, false},
    {"SYNC", "sync", 3, true},
    {"PSD", "psd", 1, true},
    {"TRMB", "trmb", 2, false},
    {"TRMF", "trmf", 4, true},
}};

// The geometry a word names, 1 to 6 in the table's order; 0 for none.
constexpr int Geometry_Of(std::string_view word)
{
    for (std::size_t k = 0; k < Geometry_Words.size(); ++k)
        if (word.starts_with(Geometry_Words[k].upper) || word.starts_with(Geometry_Words[k].lower))
            return static_cast<int>(k) + 1;
    return 0;
}

// What follows the geometry's word on the line (the lower-case form looked for first): where its
// number stands. Blank when the word is not on the line.
constexpr std::string_view After_Geometry_Word(std::string_view line, int geometry)
{
    if (geometry < 1 || geometry > static_cast<int>(Geometry_Words.size())) return {};
    const Geometry_Word& g = Geometry_Words[static_cast<std::size_t>(geometry - 1)];
    for (std::string_view w : {g.lower, g.upper})
        if (const std::size_t at = line.find(w); at != std::string_view::npos) return line.substr(at + w.size());
    return {};
}

}  // namespace halvane::resolution
