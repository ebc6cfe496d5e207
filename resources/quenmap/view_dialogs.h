// Quenmap's dialogs of the graphics window: the limits of the map (110) and of the isosurface
// (121), the plane through three points (101), the level density (114) with its colours (112)
// and line types (117), the isosurface level (120) and the adding of layers (108).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::quenmap {

// Constant templates for eight separate dialogs, laid out as control ids first, then one field
// table for each dialog, then View_Dialogs, which joins dialog id, title and table. Code shows a
// dialog by its id and reaches its controls by theirs. Apart from OK, Cancel and the negative
// label ids, which recur from dialog to dialog, no control id is used twice here. These names
// share a namespace with input_dialog.h, which is why the same OK and Cancel values, 1 and 2, have
// other names there.
inline constexpr int View_OK = 1;
inline constexpr int View_Cancel = 2;

inline constexpr int Dialog_Plane = 101;
// Each point is one String field and not three Real ones, so the reader gets text and has to take
// the coordinates out of it.
inline constexpr int Plane_Points[] = {1095, 1096, 1097};
inline constexpr int Plane_Radius = 1059;

inline constexpr int Dialog_Adding_Layers = 108;
inline constexpr int Adding_From = 1115;
inline constexpr int Adding_To = 1173;
// The three sums are alternatives: all values, the positive ones or the negative ones. Their ids
// run on from 1098 to 1100 in the order of the buttons.
inline constexpr int Sum_All_Button = 1098;
inline constexpr int Sum_Positive_Button = 1099;
inline constexpr int Sum_Negative_Button = 1100;

inline constexpr int Dialog_Limits = 110;
// X, Y, Z minimum, then X, Y, Z maximum.
inline constexpr int Limit_Minimum[] = {1071, 1072, 1073};
// Both arrays are indexed by axis, 0 for X to 2 for Z, so one index gives a matching pair: Y is
// 1072 and 1075.
inline constexpr int Limit_Maximum[] = {1074, 1075, 1076};

inline constexpr int Dialog_Level_Colours = 112;
inline constexpr int Use_Set_1 = 1198;
inline constexpr int Use_Set_2 = 1221;
// This id follows straight after the last swatch, 1241, just as Use_Set_2 (1221) comes straight
// before the first.
inline constexpr int Use_Set_User = 1242;
// Levels count from 1 to 20, so level 1 is 1222 and level 20 is 1241. The range must be checked
// before converting either way: level 0 would give 1221, which is Use_Set_2, and level 21 would
// give 1242, which is Use_Set_User.
inline constexpr int First_Swatch = 1222;  // level i's swatch is 1221 + i

inline constexpr int Dialog_Level_Density = 114;
inline constexpr int Levels_Count = 1088;
// Density_Values and Sigma_Values choose the unit in which the levels are given, so the numbers in
// the minimum, maximum and increment fields mean nothing without knowing which one is set.
inline constexpr int Density_Values = 1179;
inline constexpr int Sigma_Values = 1180;
inline constexpr int Levels_Minimum = 1089;
inline constexpr int Levels_Maximum = 1090;
inline constexpr int Levels_Increment = 1183;
inline constexpr int Levels_Colours = 1243;
inline constexpr int Levels_Style = 1244;

inline constexpr int Dialog_Level_Types = 117;
inline constexpr int Type_Level = 1246;
inline constexpr int Type_Width = 1245;
// The index is the line type, and the ids are consecutive: 1249 is index 2, Dashes. The captions
// in Dialog_117_Fields are written out by hand in the same order, so a change of order has to be
// made in both places.
inline constexpr int Type_Buttons[] = {1247, 1248, 1249, 1250};  // Solid, Dots, Dashes, Dot/Dash
// The line type dialog has OK as well as Finish; with an id of its own, Finish can be told from OK
// by the code that handles them.
inline constexpr int Type_Finish = 1254;

inline constexpr int Dialog_Iso_Level = 120;
// The caption asks for this level in sigma, and unlike the level density dialog this one offers no
// choice of density values.
inline constexpr int Iso_Level_Field = 1256;

inline constexpr int Dialog_Iso_Limits = 121;
inline constexpr int Iso_Range = 1260;
// The centre is in fractions of the cell edges (x/a, y/b, z/c) while Iso_Range is in angstroms, so
// the two cannot be added directly. Along an edge of 10 A, a length of 2 A is 0.2 in x/a.
inline constexpr int Iso_Centre[] = {1261, 1262, 1263};

inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {-1, kit::Field_Kind::Label, "P1:"}, {Plane_Points[0], kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "P2:"}, {Plane_Points[1], kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "P3:"}, {Plane_Points[2], kit::Field_Kind::String, ""},
    {-4, kit::Field_Kind::Label, "Visualization radius (A):"}, {Plane_Radius, kit::Field_Kind::Real, ""},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// From and To are Real fields, so they can hold fractions and should not be taken for whole layer
// numbers. The empty braces in the radio rows skip columns and pages to reach the last value,
// which is 1 for all three.
inline constexpr kit::Field_Template Dialog_108_Fields[] = {
    {-1, kit::Field_Kind::Label, "From:"}, {Adding_From, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "To:"}, {Adding_To, kit::Field_Kind::Real, ""},
    {Sum_All_Button, kit::Field_Kind::Radio_Button, "Sum All", {}, {}, 1},
    {Sum_Positive_Button, kit::Field_Kind::Radio_Button, "Sum Positive", {}, {}, 1},
    {Sum_Negative_Button, kit::Field_Kind::Radio_Button, "Sum Negative", {}, {}, 1},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// The rows go axis by axis, minimum before maximum, while the ids are grouped by minimum and
// maximum. The controls therefore come as 1071, 1074, 1072, 1075, 1073, 1076, and a loop over the
// rows does not meet the ids in rising order.
inline constexpr kit::Field_Template Dialog_110_Fields[] = {
    {-1, kit::Field_Kind::Label, "X minimum:"}, {Limit_Minimum[0], kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "X maximum:"}, {Limit_Maximum[0], kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Y minimum:"}, {Limit_Minimum[1], kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Y maximum:"}, {Limit_Maximum[1], kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "Z minimum:"}, {Limit_Minimum[2], kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "Z maximum:"}, {Limit_Maximum[2], kit::Field_Kind::Real, ""},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// The swatches are buttons: a click on one names its level.
inline constexpr kit::Field_Template Dialog_112_Fields[] = {
    {Use_Set_1, kit::Field_Kind::Radio_Button, "Use Set #1", {}, {}, 1},
    {Use_Set_2, kit::Field_Kind::Radio_Button, "Use Set #2", {}, {}, 1},
    {Use_Set_User, kit::Field_Kind::Radio_Button, "Use Set User", {}, {}, 1},
    {First_Swatch, kit::Field_Kind::Push_Button, "1"},       {First_Swatch + 1, kit::Field_Kind::Push_Button, "2"},
    {First_Swatch + 2, kit::Field_Kind::Push_Button, "3"},   {First_Swatch + 3, kit::Field_Kind::Push_Button, "4"},
    {First_Swatch + 4, kit::Field_Kind::Push_Button, "5"},   {First_Swatch + 5, kit::Field_Kind::Push_Button, "6"},
    {First_Swatch + 6, kit::Field_Kind::Push_Button, "7"},   {First_Swatch + 7, kit::Field_Kind::Push_Button, "8"},
    {First_Swatch + 8, kit::Field_Kind::Push_Button, "9"},   {First_Swatch + 9, kit::Field_Kind::Push_Button, "10"},
    {First_Swatch + 10, kit::Field_Kind::Push_Button, "11"}, {First_Swatch + 11, kit::Field_Kind::Push_Button, "12"},
    {First_Swatch + 12, kit::Field_Kind::Push_Button, "13"}, {First_Swatch + 13, kit::Field_Kind::Push_Button, "14"},
    {First_Swatch + 14, kit::Field_Kind::Push_Button, "15"}, {First_Swatch + 15, kit::Field_Kind::Push_Button, "16"},
    {First_Swatch + 16, kit::Field_Kind::Push_Button, "17"}, {First_Swatch + 17, kit::Field_Kind::Push_Button, "18"},
    {First_Swatch + 18, kit::Field_Kind::Push_Button, "19"}, {First_Swatch + 19, kit::Field_Kind::Push_Button, "20"},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// The Colours and Style buttons match dialogs 112 and 117, which have their own OK and Cancel with
// the same ids as here. An OK therefore has to be judged together with the dialog it came from.
inline constexpr kit::Field_Template Dialog_114_Fields[] = {
    {-1, kit::Field_Kind::Label, "Number of levels:"}, {Levels_Count, kit::Field_Kind::Spinner, ""},
    {Density_Values, kit::Field_Kind::Radio_Button, "Density Values", {}, {}, 1},
    {Sigma_Values, kit::Field_Kind::Radio_Button, "Sigma Values", {}, {}, 1},
    {-2, kit::Field_Kind::Label, "Minimum:"}, {Levels_Minimum, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Maximum:"}, {Levels_Maximum, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Increment:"}, {Levels_Increment, kit::Field_Kind::Real, ""},
    {Levels_Colours, kit::Field_Kind::Push_Button, "Colours"},
    {Levels_Style, kit::Field_Kind::Push_Button, "Style"},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// Width and line type belong to the level shown in the first spinner, so the controls describe one
// level at a time.
inline constexpr kit::Field_Template Dialog_117_Fields[] = {
    {-1, kit::Field_Kind::Label, "Level:"}, {Type_Level, kit::Field_Kind::Spinner, ""},
    {-2, kit::Field_Kind::Label, "Width:"}, {Type_Width, kit::Field_Kind::Spinner, ""},
    {Type_Buttons[0], kit::Field_Kind::Radio_Button, "Solid", {}, {}, 1},
    {Type_Buttons[1], kit::Field_Kind::Radio_Button, "Dots", {}, {}, 1},
    {Type_Buttons[2], kit::Field_Kind::Radio_Button, "Dashes", {}, {}, 1},
    {Type_Buttons[3], kit::Field_Kind::Radio_Button, "Dot/Dash", {}, {}, 1},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {Type_Finish, kit::Field_Kind::Push_Button, "Finish"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Field_Template Dialog_120_Fields[] = {
    {-1, kit::Field_Kind::Label, "Level (sigma):"}, {Iso_Level_Field, kit::Field_Kind::Real, ""},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// Label -1 is a caption over the three centre fields; label -(i + 2) names Iso_Centre[i], so z/c
// is label -4 and control 1263.
inline constexpr kit::Field_Template Dialog_121_Fields[] = {
    {-1, kit::Field_Kind::Label, "Central point"},
    {-2, kit::Field_Kind::Label, "x/a:"}, {Iso_Centre[0], kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "y/b:"}, {Iso_Centre[1], kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "z/c:"}, {Iso_Centre[2], kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "Range (A):"}, {Iso_Range, kit::Field_Kind::Real, ""},
    {View_OK, kit::Field_Kind::Push_Button, "OK"},
    {View_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// The titles of dialogs 101, 108, 110 and 114 repeat the tips of their commands in
// graphics_tool_bars.h as separate strings, so a new wording has to be entered in both headers.
inline constexpr kit::Dialog_Template View_Dialogs[] = {
    {Dialog_Plane, "Plane defined by 3 points", Dialog_101_Fields},
    {Dialog_Adding_Layers, "Adding Layers", Dialog_108_Fields},
    {Dialog_Limits, "Limits of Fourier Map", Dialog_110_Fields},
    {Dialog_Level_Colours, "Levels Colours", Dialog_112_Fields},
    {Dialog_Level_Density, "Level Density", Dialog_114_Fields},
    {Dialog_Level_Types, "Levels Type", Dialog_117_Fields},
    {Dialog_Iso_Level, "IsoSurface Level", Dialog_120_Fields},
    {Dialog_Iso_Limits, "IsoSurface Limits", Dialog_121_Fields},
};

}  // namespace bremtok::resources::quenmap
