// Tool-bar pictures the programs share: 16 x 16 XPM images drawn for the suite.
#pragma once

namespace bremtok::resources::common {

// Each picture is an XPM image held as an array of strings, one string per line. The first gives
// width, height, number of colours and characters per pixel; the colour lines follow, then the
// pixel rows. Here "16 16 4 1" means 4 colour lines and 16 rows of 16 characters, 21 strings in
// all. The colour None leaves a pixel transparent.
inline constexpr const char* New_File_Picture[] = {
    "16 16 4 1",
    ". c None",
    "# c #000000",
    "w c #ffffff",
    "l c #c8c8c8",
    "................",
    "...######.......",
    "...#wwww#l......",
    "...#wwww#ll.....",
    "...#wwww#lll....",
    "...#wwww#####...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...#wwwwwwww#...",
    "...##########...",
    "................",
};

// With 3 colours the pixel rows begin at the fifth string; adding a colour line means raising the
// 3 as well, or the first row is read wrongly.
inline constexpr const char* Open_File_Picture[] = {
    "16 16 3 1",
    ". c None",
    "# c #000000",
    "y c #e0b030",
    "................",
    "................",
    ".######.........",
    ".#yyyy#.........",
    ".##############.",
    ".#yyyyyyyyyyyy#.",
    ".#yyyyyyyyyyyy#.",
    ".#y#############",
    ".#yyyyyyyyyyyy#.",
    ".#yyyyyyyyyyyy#.",
    ".#yyyyyyyyyyyy#.",
    ".#yyyyyyyyyyyy#.",
    ".#yyyyyyyyyyyy#.",
    ".##############.",
    "................",
    "................",
};

// 1 header, 6 colours and 16 rows make 23 strings.
inline constexpr const char* Save_File_Picture[] = {
    "16 16 6 1",
    ". c None",
    "# c #000000",
    "w c #ffffff",
    "b c #2050d0",
    "s c #808080",
    "l c #c8c8c8",
    "................",
    ".##############.",
    ".#bb#lllssl#bb#.",
    ".#bb#lllssl#bb#.",
    ".#bb#lllssl#bb#.",
    ".#bb#lllssl#bb#.",
    ".#bb########bb#.",
    ".#bbbbbbbbbbbb#.",
    ".#bbbbbbbbbbbb#.",
    ".#b##########b#.",
    ".#b#wwwwwwww#b#.",
    ".#b#wwwwwwww#b#.",
    ".#b#wwwwwwww#b#.",
    ".#b#wwwwwwww#b#.",
    ".##############.",
    "................",
};

}  // namespace bremtok::resources::common
