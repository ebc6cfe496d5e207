// Pendrake's HKL generator: its set-up (157), its window of cell fields and sliders (156), and
// the text window the labels of the reflections under the pointer are copied into (128).
#pragma once

#include <array>

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Constant tables for three dialogs: the generator's window, its set-up and a text window. The six
// cell parameters run through the window as five parallel arrays, so one index picks the value
// field, slider, Fine box and both end labels of a parameter. The field table is written out from
// those arrays by index, and the arrays must keep the same parameter order.
inline constexpr int Dialog_HKLGen = 156;
inline constexpr int Dialog_HKLGen_Setup = 157;
inline constexpr int Dialog_Clipboard = 128;

inline constexpr int Setup_Symbol = 1424;
// The kit keys a radio group by dialog * 1000 + group: a group below 1000 is let go on unload.
inline constexpr int Setup_Space_Group = 1;
// The two choices of X space. Wavelength, dtt1 and dtt2 are all present in the template whichever
// is chosen.
inline constexpr int Setup_2Theta = 1020, Setup_TOF = 1021;
inline constexpr int Setup_Wavelength = 1421, Setup_Dtt1 = 1422, Setup_Dtt2 = 1435;

inline constexpr int HKLGen_Symbol = 1439, HKLGen_System = 1440, HKLGen_Change = 1441;
inline constexpr int HKLGen_Start = 1437, HKLGen_Stop = 1438;
// Per parameter a, b, c, alpha, beta, gamma.
inline constexpr std::array<int, 6> HKLGen_Cell = {1423, 1425, 1427, 1429, 1432, 1433};
// The ids follow no common step, so they have to be taken by index and not worked out from a base.
// Alpha, index 3, has value field 1429, slider 1431, Fine box 1509 and end labels 1515 and 1521.
inline constexpr std::array<int, 6> HKLGen_Slider = {1426, 1428, 1430, 1431, 1434, 1436};
// Not in rising order: c is 1510 and alpha 1509. Sorting the numbers would give each of these two
// the other's box.
inline constexpr std::array<int, 6> HKLGen_Fine = {1507, 1508, 1510, 1509, 1511, 1512};
inline constexpr std::array<int, 6> HKLGen_Left = {1513, 1514, 1516, 1515, 1518, 1517};
// Runs downwards, 1524 for a to 1519 for gamma, while the other arrays mostly rise.
inline constexpr std::array<int, 6> HKLGen_Right = {1524, 1523, 1522, 1521, 1520, 1519};

inline constexpr int Clipboard_Text = 1264, Clipboard_Close = 1267, Clipboard_Clear = 1266;

// The 1 of the radio group and the 1 of the OK button do not clash, as one is a group and the
// other a field id. By the kit's rule the group's key is 157 * 1000 + 1 = 157001.
inline constexpr kit::Field_Template Dialog_157_Fields[] = {
    {Setup_Symbol, kit::Field_Kind::String, "Sp. group"},
    {-1, kit::Field_Kind::Label, "X space"},
    {Setup_2Theta, kit::Field_Kind::Radio_Button, "2theta", {}, {}, Setup_Space_Group},
    {Setup_TOF, kit::Field_Kind::Radio_Button, "TOF", {}, {}, Setup_Space_Group},
    {Setup_Wavelength, kit::Field_Kind::Real, ": Wavelength"},
    {Setup_Dtt1, kit::Field_Kind::Real, ": dtt1"},
    {Setup_Dtt2, kit::Field_Kind::Real, ": dtt2"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Each parameter takes five entries in the order value, left label, slider, right label, Fine box.
// The end labels have real ids, not negative ones, so code can address them per parameter. An
// index past 5 in these constant expressions would not compile.
inline constexpr kit::Field_Template Dialog_156_Fields[] = {
    {HKLGen_Symbol, kit::Field_Kind::Label, "P b m n"},
    {HKLGen_System, kit::Field_Kind::Label, " "},
    {HKLGen_Change, kit::Field_Kind::Push_Button, "Change"},
    {HKLGen_Cell[0], kit::Field_Kind::Real, "a"},
    {HKLGen_Left[0], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[0], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[0], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[0], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Cell[1], kit::Field_Kind::Real, "b"},
    {HKLGen_Left[1], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[1], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[1], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[1], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Cell[2], kit::Field_Kind::Real, "c"},
    {HKLGen_Left[2], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[2], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[2], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[2], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Cell[3], kit::Field_Kind::Real, "alpha"},
    {HKLGen_Left[3], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[3], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[3], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[3], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Cell[4], kit::Field_Kind::Real, "beta"},
    {HKLGen_Left[4], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[4], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[4], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[4], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Cell[5], kit::Field_Kind::Real, "gamma"},
    {HKLGen_Left[5], kit::Field_Kind::Label, "-50%"},
    {HKLGen_Slider[5], kit::Field_Kind::Trackbar, ""},
    {HKLGen_Right[5], kit::Field_Kind::Label, "+50%"},
    {HKLGen_Fine[5], kit::Field_Kind::Check_Box, "Fine"},
    {HKLGen_Start, kit::Field_Kind::Push_Button, "Start HKL Gen"},
    {HKLGen_Stop, kit::Field_Kind::Push_Button, "Stop HKL Gen"},
    {2, kit::Field_Kind::Push_Button, "Close"},
};

// The first entry names its members because fixed_font lies beyond the ones the other entries fill
// by position; members left out take their defaults. Named members must keep the order of their
// declaration.
inline constexpr kit::Field_Template Dialog_128_Fields[] = {
    {.id = Clipboard_Text, .kind = kit::Field_Kind::Text, .fixed_font = true},
    {Clipboard_Close, kit::Field_Kind::Push_Button, "Close"},
    {Clipboard_Clear, kit::Field_Kind::Push_Button, "Clear"},
};

// Dialogs 156 and 157 have the same title, so only the number tells them apart.
inline constexpr kit::Dialog_Template HKL_Dialogs[] = {
    {Dialog_HKLGen, "HKL Gen", Dialog_156_Fields},
    {Dialog_HKLGen_Setup, "HKL Gen", Dialog_157_Fields},
    {Dialog_Clipboard, "Pendrake ClipBoard", Dialog_128_Fields},
};

}  // namespace bremtok::resources::pendrake
