// Quenmap's tool-bar pictures: 16 x 16 XPM images drawn for it (New, Open and Save are the
// suite's own).
#pragma once

#include "resources/common/file_pictures.h"

namespace bremtok::resources::quenmap {

using common::New_File_Picture;
using common::Open_File_Picture;
using common::Save_File_Picture;

// A sum sign over a grid: the Fourier calculation.
inline constexpr const char* Fourier_Picture[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "r c #c02020",
    "................",
    ".rrrrrrrrrrrr...",
    ".rr.........r...",
    "..rr............",
    "...rr...........",
    "....rr..........",
    ".....rr.........",
    "......rr........",
    ".....rr.........",
    "....rr..........",
    "...rr...........",
    "..rr............",
    ".rr.........r...",
    ".rrrrrrrrrrrr...",
    "..............#.",
    "................",
};

// A page of text lines: the calculation's listing.
inline constexpr const char* Listing_Picture[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "w c #ffffff",
    "................",
    "..###########...",
    "..#wwwwwwwww#...",
    "..#w#######w#...",
    "..#wwwwwwwww#...",
    "..#w#####www#...",
    "..#wwwwwwwww#...",
    "..#w########w...",
    "..#wwwwwwwww#...",
    "..#w######ww#...",
    "..#wwwwwwwww#...",
    "..#w#######w#...",
    "..#wwwwwwwww#...",
    "..#wwwwwwwww#...",
    "..###########...",
    "................",
};

// Nested contour lines: the map plot.
inline constexpr const char* Plot_Picture[] = {
    "16 16 4 1",
    ". c None",
    "b c #2040c0",
    "g c #20a040",
    "r c #c02020",
    "................",
    "....bbbbbbbb....",
    "..bb........bb..",
    ".b....gggg....b.",
    ".b..gg....gg..b.",
    "b..g........g..b",
    "b..g...rr...g..b",
    "b..g..r..r..g..b",
    "b..g..r..r..g..b",
    "b..g...rr...g..b",
    "b..g........g..b",
    ".b..gg....gg..b.",
    ".b....gggg....b.",
    "..bb........bb..",
    "....bbbbbbbb....",
    "................",
};

// A question mark in a circle: the help file.
inline constexpr const char* Help_Picture[] = {
    "16 16 3 1",
    ". c None",
    "b c #2040c0",
    "w c #ffffff",
    "................",
    ".....bbbbbb.....",
    "...bbbbbbbbbb...",
    "..bbbwwwwwwbbb..",
    "..bbwwbbbbwwbb..",
    ".bbbbbbbbbwwbbb.",
    ".bbbbbbbbwwbbbb.",
    ".bbbbbbbwwbbbbb.",
    ".bbbbbbwwbbbbbb.",
    ".bbbbbbwwbbbbbb.",
    "..bbbbbbbbbbbb..",
    "..bbbbbwwbbbbb..",
    "...bbbbwwbbbb...",
    ".....bbbbbb.....",
    "................",
    "................",
};

// An open door and an arrow out: the end of the program.
inline constexpr const char* Exit_Picture[] = {
    "16 16 4 1",
    ". c None",
    "# c #000000",
    "d c #a06020",
    "r c #c02020",
    "................",
    "..#########.....",
    "..#ddd....#.....",
    "..#dddd...#.....",
    "..#dddd...#.....",
    "..#dddd...#..r..",
    "..#dddd...#..rr.",
    "..#dd#d..rrrrrrr",
    "..#dddd..rrrrrrr",
    "..#dddd...#..rr.",
    "..#dddd...#..r..",
    "..#dddd...#.....",
    "..#dddd...#.....",
    "..#ddd....#.....",
    "..#########.....",
    "................",
};

}  // namespace bremtok::resources::quenmap
