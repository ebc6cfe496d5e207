// The patterns dialog 107 and the pages of one pattern it opens: background kind 118, excluded
// regions 119, data file and peak shape 300 (tabs 304, 303, 109), diffraction geometry 302 (tabs
// 121, 301) and user scattering sets 122, with the tables their radio groups and combos stand for.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/pictures.h"

namespace bremtok::resources::lodsen {

// The dialogs are built from constant tables tied together by number: an id constant names a
// control, a field row gives it kind and caption, and a Pattern_Dialogs row gives those fields a
// dialog id and title. A Tab row lists dialog ids in turn, so its pages are rows of the same final
// table. Separate tables translate a radio id or combo position into a stored number. This id
// equals Win32's IDHELP and serves the six outer dialogs; their tab pages have no Help, OK or
// Cancel of their own.
inline constexpr int Pattern_Help = 9;

// ---- Dialog 107
inline constexpr int Dialog_Patterns = 107;
// Control ids are unique only within one dialog or page. 1171 is a polynomial radio in dialog 118
// and a data format on page 304, so an id means nothing without the dialog it was read from.
inline constexpr int Patterns_Label = 1035;
inline constexpr int Patterns_Weight = 1132;
// The navigation ids 1136 to 1141 come back with the same numbers in the phases dialog 101, under
// names of their own because both headers share one namespace.
inline constexpr int Patterns_First = 1136;
inline constexpr int Patterns_Previous = 1137;
inline constexpr int Patterns_Add = 1138;
inline constexpr int Patterns_Delete = 1139;
inline constexpr int Patterns_Next = 1140;
inline constexpr int Patterns_Last = 1141;
// This and the next four ids are the buttons for the pages of the pattern shown: 300, 118, 119,
// 302 and 122 in the order of the constants.
inline constexpr int Patterns_Data_File = 1022;
inline constexpr int Patterns_Background = 1133;
inline constexpr int Patterns_Excluded = 1134;
inline constexpr int Patterns_Geometry = 1039;
inline constexpr int Patterns_Scattering = 1129;

// Ids 1 and 2 are Win32's IDOK and IDCANCEL. The other dialogs in this header that have these
// buttons use the same bare numbers, so a control of their own must not take 1, 2 or 9.
inline constexpr kit::Field_Template Dialog_107_Fields[] = {
    {Patterns_Label, kit::Field_Kind::Label, "Pattern:"},
    {Patterns_Weight, kit::Field_Kind::Real, "Weight:"},
    {Patterns_First, kit::Field_Kind::Push_Button, "First Pattern"},
    {Patterns_Previous, kit::Field_Kind::Push_Button, "Previous Pattern"},
    {Patterns_Add, kit::Field_Kind::Push_Button, "Add Pattern"},
    {Patterns_Delete, kit::Field_Kind::Push_Button, "Delete Pattern"},
    {Patterns_Next, kit::Field_Kind::Push_Button, "Next Pattern"},
    {Patterns_Last, kit::Field_Kind::Push_Button, "Last Pattern"},
    {Patterns_Data_File, kit::Field_Kind::Push_Button, "Data file/Peak shape"},
    {Patterns_Background, kit::Field_Kind::Push_Button, "Background Type"},
    {Patterns_Excluded, kit::Field_Kind::Push_Button, "Excluded Regions"},
    {Patterns_Geometry, kit::Field_Kind::Push_Button, "Geometry/IRF"},
    {Patterns_Scattering, kit::Field_Kind::Push_Button, "User Scatt. Factors"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 118: the background kind
inline constexpr int Dialog_Background_Kind = 118;
// The origin, the filter window and the file name are single controls that stay in the dialog
// whichever of the eight radios is chosen; the field table ties none of them to a radio.
inline constexpr int Background_Origin = 1180;
// The caption asks for a number of points, but the field is of kind Real, so code that needs a
// whole count has to convert what it reads.
inline constexpr int Background_Window = 1112;
inline constexpr int Background_File_Name = 1178;
// The same number 1105 is the Browse button of the data format page 304 and of the resolution page
// 121, each beside a different file name field.
inline constexpr int Background_Browse = 1105;
// Four radios have names; the other four, 1171, 1176, 1177 and 1181, are written as bare numbers
// both in Background_Radios and in the field table, so renumbering one means changing both places.
inline constexpr int Radio_Fourier_Filter = 1174;
inline constexpr int Radio_Background_File = 1172;
inline constexpr int Radio_Linear_Points = 1173;
inline constexpr int Radio_Cubic_Points = 1175;

// Each radio and the Nba it shows and stores (points: the count is kept or set on OK).
struct Background_Radio {
    // The control id, which must also be a row of Dialog_118_Fields for the pairing to have a
    // button to act on.
    int radio;
    int nba;
};
// The sign is part of the code: -1 to -4 and 0 are fixed kinds and 1 is the background file. 10
// and -10 are different, since there the number is a count of points, positive for linear and
// negative for spline interpolation. A search for an equal nba therefore finds no row for 25
// points; such a value has to be matched by sign and size instead.
inline constexpr Background_Radio Background_Radios[] = {
    {1171, 0}, {1176, -3}, {1177, -1}, {1181, -4}, {Radio_Fourier_Filter, -2}, {Radio_Background_File, 1},
    {Radio_Linear_Points, 10}, {Radio_Cubic_Points, -10},
};

// The values of a row go by position: id, kind, caption, grid columns, tab pages, group. A radio
// has neither columns nor pages, so the two empty braces only step over those places to reach the
// group number; without them the 1 would land in the columns. Rows that need no group stop after
// the caption. The label's id is -1 because it is a fixed heading that no constant names.
inline constexpr kit::Field_Template Dialog_118_Fields[] = {
    {-1, kit::Field_Kind::Label, "Background Mode"},
    {1171, kit::Field_Kind::Radio_Button, " 6-Coefficients polynomial function", {}, {}, 1},
    {1176, kit::Field_Kind::Radio_Button, "12-Coefficients polynomial function", {}, {}, 1},
    {1177, kit::Field_Kind::Radio_Button, "Debye-like (12-coeff.)+ polynomial functions (6-coeff)", {}, {}, 1},
    {1181, kit::Field_Kind::Radio_Button, "12-Coefficients Fourier-cosine series", {}, {}, 1},
    {Radio_Fourier_Filter, kit::Field_Kind::Radio_Button, "Fourier Filtering", {}, {}, 1},
    {Radio_Background_File, kit::Field_Kind::Radio_Button, "Background File transformed by 4-coefficients expression",
     {}, {}, 1},
    {Radio_Linear_Points, kit::Field_Kind::Radio_Button,
     "Linear Interpolation between a set background points with refinable heights", {}, {}, 1},
    {Radio_Cubic_Points, kit::Field_Kind::Radio_Button, "Interpolation by cubic splines", {}, {}, 1},
    {Background_Origin, kit::Field_Kind::Real, "Origin of the polynomial:"},
    {Background_Window, kit::Field_Kind::Real, "Number of points taken for Fourier Filter:"},
    {Background_File_Name, kit::Field_Kind::String, ""},
    {Background_Browse, kit::Field_Kind::Push_Button, "Browse..."},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 119: excluded regions (column headings of dialog 120)
inline constexpr int Dialog_Excluded_Regions = 119;
// 1181 is also the cosine series radio in dialog 118. The two never share a dialog, so the clash
// does no harm.
inline constexpr int Regions_Count = 1181;
inline constexpr int Regions_Grid = 1182;

// The column order carries the meaning: column 0 is the low bound and column 1 the high one.
// Nothing in the template orders the two values or keeps regions from overlapping.
inline constexpr kit::Column_Template Regions_Columns[] = {
    {kit::Column_Kind::Real, "Low bound"}, {kit::Column_Kind::Real, "High bound"}};

// The grid row uses the fourth place for its columns and ends there. The number of regions is a
// control of its own, so the count and the filled rows of the grid are two values that have to
// agree.
inline constexpr kit::Field_Template Dialog_119_Fields[] = {
    {Regions_Count, kit::Field_Kind::Spinner, "Number of excluded Regions:"},
    {Regions_Grid, kit::Field_Kind::Grid, "", Regions_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 300: data file and peak shape, tabs 304, 303 and 109
inline constexpr int Dialog_Data_File = 300;
// The tab control belongs to dialog 300, while the fields the user fills in belong to the pages it
// lists. The three pages have no control id in common except the heading's -1, so a named control
// can be told from its id within this dialog.
inline constexpr int Data_File_Tabs = 1441;
inline constexpr int Page_Data_Format = 304;
inline constexpr int Page_Radiation = 303;
inline constexpr int Page_Peak_Shape = 109;
// The order of the tabs, which is not the numeric order of the ids. Each number needs a row with
// that id in Pattern_Dialogs, since that row holds the page's title and fields.
inline constexpr int Data_File_Pages[] = {Page_Data_Format, Page_Radiation, Page_Peak_Shape};

inline constexpr int Data_File_Field = 1099;
inline constexpr int Data_File_Browse = 1105;
// A radio id and not a format number: it is the button that Format_Radios pairs with 0, the free
// format.
inline constexpr int Format_Default = 1145;

// Pairs a button with the number it stands for. Five tables share this type: data format, job,
// resolution, integrated intensity correction and preferred orientation.
struct Radio_Value {
    int radio;
    int value;
};
// The format cannot be worked out from the id: 1101 stands for 6 and the next button, 1102, for 2.
// The values run from 0 to 14 without a gap, plus -4, which differs from 4 only by sign, so a
// lookup must compare the signed number. Each value occurs once, which lets the table be read in
// both directions.
inline constexpr Radio_Value Format_Radios[] = {
    {1100, 1}, {1101, 6}, {1102, 2}, {1142, 3}, {1143, 7}, {1144, 8}, {1145, 0}, {1146, 5},
    {1147, 12}, {1148, 9}, {1149, 4}, {1150, -4}, {1151, 11}, {1152, 10}, {1170, 13}, {1171, 14},
};

// The sixteen radios are the sixteen rows of Format_Radios in the same order. A new format needs a
// row in both tables, or the button would have no value or the value no button.
inline constexpr kit::Field_Template Dialog_304_Fields[] = {
    {Data_File_Field, kit::Field_Kind::String, "Data File:"},
    {Data_File_Browse, kit::Field_Kind::Push_Button, "Browse..."},
    {-1, kit::Field_Kind::Label, "Format"},
    {1100, kit::Field_Kind::Radio_Button, "W4K/H6W (Old Format)", {}, {}, 1},
    {1101, kit::Field_Kind::Radio_Button, "W4K/H6W/9K5/H95", {}, {}, 1},
    {1102, kit::Field_Kind::Radio_Button, "R7M (Old Format)", {}, {}, 1},
    {1142, kit::Field_Kind::Radio_Button, "R7M/M73", {}, {}, 1},
    {1143, kit::Field_Kind::Radio_Button, "V6/M73R", {}, {}, 1},
    {1144, kit::Field_Kind::Radio_Button, "DMC/HRPD (P.S.I.)", {}, {}, 1},
    {1145, kit::Field_Kind::Radio_Button, "Free Format (2thetaI, step, 2ThetaF)", {}, {}, 1},
    {1146, kit::Field_Kind::Radio_Button, "Two Axis Instrument, H97", {}, {}, 1},
    {1147, kit::Field_Kind::Radio_Button, "GSAS Format", {}, {}, 1},
    {1148, kit::Field_Kind::Radio_Button, "Socabim Software", {}, {}, 1},
    {1149, kit::Field_Kind::Radio_Button, "Synchroton (Brookhaven)", {}, {}, 1},
    {1150, kit::Field_Kind::Radio_Button, "Synchroton (DBWS Software)", {}, {}, 1},
    {1151, kit::Field_Kind::Radio_Button, "Variable Time X-ray Data", {}, {}, 1},
    {1152, kit::Field_Kind::Radio_Button, "X,Y,SIGMA (XYDATA)", {}, {}, 1},
    {1170, kit::Field_Kind::Radio_Button, "X'Celerator (PANalytical)", {}, {}, 1},
    {1171, kit::Field_Kind::Radio_Button, "ISIS multi-bank normalized", {}, {}, 1},
};

inline constexpr int Job_Default = 1153;
// Negative numbers are the time-of-flight jobs. The first three rows are refinements and the last
// three the matching pattern calculations, so 0, 1 and -1 become 2, 3 and -3. Pattern_Kinds in the
// phase dialogs holds the same six numbers in the same order for radios 1301 to 1306.
inline constexpr Radio_Value Job_Radios[] = {{1153, 0}, {1154, 1}, {1155, -1}, {1156, 2}, {1157, 3}, {1158, -3}};
// The combo gets a caption here but no items, so its list has to be filled in before it can offer
// a wavelength. The two wavelengths and their ratio are separate number fields.
inline constexpr int Anode_Combo = 1207;
inline constexpr int Lambda1_Field = 1159;
inline constexpr int Lambda2_Field = 1160;
inline constexpr int Ratio_Field = 1161;

inline constexpr kit::Field_Template Dialog_303_Fields[] = {
    {-1, kit::Field_Kind::Label, "Simulation / Refinement Data"},
    {1153, kit::Field_Kind::Radio_Button, "X-Ray", {}, {}, 1},
    {1154, kit::Field_Kind::Radio_Button, "Neutron - CW (Nuclear and Magnetic)", {}, {}, 1},
    {1155, kit::Field_Kind::Radio_Button, "Neutron - T.O.F (Nuclear and Magnetic)", {}, {}, 1},
    {1156, kit::Field_Kind::Radio_Button, "Pattern Calculation (X-Ray)", {}, {}, 1},
    {1157, kit::Field_Kind::Radio_Button, "Pattern Calculation (Neutron - CW)", {}, {}, 1},
    {1158, kit::Field_Kind::Radio_Button, "Pattern Calculation (Neutron - T.O.F.)", {}, {}, 1},
    {Anode_Combo, kit::Field_Kind::Menu, "Wavelength:"},
    {Lambda1_Field, kit::Field_Kind::Real, "Lambda1:"},
    {Lambda2_Field, kit::Field_Kind::Real, "Lambda2:"},
    {Ratio_Field, kit::Field_Kind::Real, "Ratio:"},
};

// What the combo yields is a position in Shape_Items, not an Npr; the two have to be translated
// through that table.
inline constexpr int Shape_Combo = 1107;
// The two shape file radios are in group 2 and the three scattering variables in group 1, which
// keeps a choice in one set from being taken as part of the other.
inline constexpr int Shape_Own_File = 1286;
inline constexpr int Shape_Global_File = 1288;
inline constexpr int Variable_Angle = 1162;
inline constexpr int Variable_Tof = 1163;
inline constexpr int Variable_Energy = 1164;
// The captions of the two limits are labels with ids of their own, while the step has its caption
// in its own row. The wording of the limits can thus be changed without touching the numbers typed
// in.
inline constexpr int Range_Min_Label = 1098;
inline constexpr int Range_Max_Label = 1130;
inline constexpr int Range_Min = 1165;
inline constexpr int Range_Max = 1166;
inline constexpr int Range_Step = 1167;
inline constexpr int Range_Wdt = 1168;
inline constexpr int Range_Psd = 1169;

// The items of combo 1107 in their order, each with its Npr.
struct Shape_Item {
    // The text shown in the combo. Selection goes by position, so rewording it is harmless but
    // moving a row is not.
    std::string_view text;
    int npr;
};
// The list is sorted for reading, with the time-of-flight shapes last, so position and Npr differ:
// Npr 0 is the second item and Npr 8 the fifth. Each Npr from 0 to 13 occurs once. The phase
// dialogs use this table too and count on the numerical profile being the fifth item and on the
// one left out there being the fourteenth, so a change of order must be carried over to them.
inline constexpr Shape_Item Shape_Items[] = {
    {"Cauchy (Lorentzian)", 1},
    {"Gaussian", 0},
    {"Modified 1 Lorentzian", 2},
    {"Modified 2 Lorentzian", 3},
    {"Numerical profile", 8},
    {"Pearson VII", 6},
    {"Pseudo-Voigt", 5},
    {"Pseudo-Voigt * Axial divergence asymmetry", 12},
    {"Split pseudo-Voigt", 11},
    {"Thompson-Cox-Hastings pseudo-Voigt * Axial divergence asymmetry", 7},
    {"Tripled pseudo-Voigt", 4},
    {"T.O.F. p-Voigt * B-t-B exponential", 9},
    {"T.O.F. p-Voigt * B-t-B exponential (TOF vs D_Spacing)", 10},
    {"T.O.F. Ikeda-Carpenter * pVoigt", 13},
};

inline constexpr kit::Field_Template Dialog_109_Fields[] = {
    {Shape_Combo, kit::Field_Kind::Menu, "Peak Shape:"},
    {Shape_Own_File, kit::Field_Kind::Radio_Button, "Codefil.SHP", {}, {}, 2},
    {Shape_Global_File, kit::Field_Kind::Radio_Button, "Global.SHP", {}, {}, 2},
    {-1, kit::Field_Kind::Label, "Scattering Variable"},
    {Variable_Angle, kit::Field_Kind::Radio_Button, "2Theta", {}, {}, 1},
    {Variable_Tof, kit::Field_Kind::Radio_Button, "T.O.F. (microseconds)", {}, {}, 1},
    {Variable_Energy, kit::Field_Kind::Radio_Button, "Energy (keV)", {}, {}, 1},
    {Range_Min_Label, kit::Field_Kind::Label, "Theta_min:"},
    {Range_Min, kit::Field_Kind::Real, ""},
    {Range_Max_Label, kit::Field_Kind::Label, "Theta_max:"},
    {Range_Max, kit::Field_Kind::Real, ""},
    {Range_Step, kit::Field_Kind::Real, "Step:"},
    {Range_Wdt, kit::Field_Kind::Real, "Range of calculation (FWHM):"},
    {Range_Psd, kit::Field_Kind::Real, "Incident beam angle (PSD):"},
};

// The tab row leaves the columns empty and gives the page ids in the fifth place. OK and Cancel
// stand outside the tabs, so they act for all three pages together.
inline constexpr kit::Field_Template Dialog_300_Fields[] = {
    {Data_File_Tabs, kit::Field_Kind::Tab, "", {}, Data_File_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 302: diffraction geometry, tabs 121 and 301
inline constexpr int Dialog_Geometry = 302;
// The geometry combo is in dialog 302 itself, above the tabs, and so stays in view while the pages
// change.
inline constexpr int Geometry_Combo = 1114;
inline constexpr int Geometry_Tabs = 1487;
inline constexpr int Page_Resolution = 121;
inline constexpr int Page_Corrections = 301;
inline constexpr int Geometry_Pages[] = {Page_Resolution, Page_Corrections};

// Items 1 to 5 of combo 1114 by their Ilo.
inline constexpr std::array<std::string_view, 5> Geometry_Items = {
    "Bragg-Brentano or Debye-Scherrer  Geometry", "Flat Plate PSD Geometry", "Lorent Polarization NOT perfomed",
    "Transmission Geometry (Stoe Geometry)", "Special Polarization Correction (Synchrotron)"};
// Runs in parallel with Geometry_Items. Ilo 2 is found at index 3 and so is item 4, the
// transmission geometry; item 3 stands for -1. Both arrays have a fixed size of five, so an entry
// left out would still compile: the rest would shift and the last Ilo would become 0, the code of
// the first item.
inline constexpr std::array<int, 5> Geometry_Ilo = {0, 1, -1, 2, 3};

inline constexpr int Resolution_None = 1108;
inline constexpr int Resolution_Tof = 1298;
inline constexpr int Resolution_Tof_D = 1299;
inline constexpr int Resolution_File = 1185;
inline constexpr int Resolution_Browse = 1105;
// The number in a caption is not the value stored. Ireso5 on radio 1297 stands for -1, while 5
// belongs to the first time-of-flight kind. The ids 20001 and 20002 lie far outside the others but
// take their place in the sequence as 2 and 4.
inline constexpr Radio_Value Resolution_Radios[] = {
    {Resolution_None, 0}, {1295, 1}, {20001, 2}, {1296, 3}, {20002, 4}, {1297, -1}, {Resolution_Tof, 5},
    {Resolution_Tof_D, 6},
};

// The resolution kinds' radio buttons show the bitmaps of their numbers; the bitmaps' resource
// texts are their tips.
inline constexpr kit::Field_Template Dialog_121_Fields[] = {
    {-1, kit::Field_Kind::Label, "Instrumental Resolution Function"},
    {Resolution_None, kit::Field_Kind::Radio_Button, "None", {}, {}, 1},
    {.id = 1295, .kind = kit::Field_Kind::Radio_Button, .caption = "Ireso1", .group = 1, .picture = Picture_1295},
    {.id = 20001, .kind = kit::Field_Kind::Radio_Button, .caption = "Ireso2", .group = 1, .picture = Picture_20001},
    {.id = 1296, .kind = kit::Field_Kind::Radio_Button, .caption = "Ireso3", .group = 1, .picture = Picture_1296},
    {.id = 20002, .kind = kit::Field_Kind::Radio_Button, .caption = "Ireso4", .group = 1, .picture = Picture_20002},
    {.id = 1297, .kind = kit::Field_Kind::Radio_Button, .caption = "Ireso5", .group = 1, .picture = Picture_1297},
    {Resolution_Tof, kit::Field_Kind::Radio_Button, "T.O.F. p-Voigt * B-to-b exponentials (or * Ikeda-Carpenter)", {},
     {}, 1},
    {Resolution_Tof_D, kit::Field_Kind::Radio_Button,
     "T.O.F. p-Voigt * B-to-b exponentials (or * Ikeda-Carpenter) (TOF vs D_Spacing)", {}, {}, 1},
    {Resolution_File, kit::Field_Kind::String, "Name of IRF file:"},
    {Resolution_Browse, kit::Field_Kind::Push_Button, "Browse..."},
};

inline constexpr int Correction_Default = 1291;
// Three kinds numbered from 0, with None as 0. They are group 1 on page 301, beside the
// orientation radios in group 2.
inline constexpr Radio_Value Correction_Radios[] = {{1291, 0}, {1292, 1}, {1293, 2}};
inline constexpr int Orientation_Default = 1110;
// The values follow the order of the buttons but the ids do not run on: 1110 is followed by 1187.
// The value therefore cannot be had by subtracting the first id.
inline constexpr Radio_Value Orientation_Radios[] = {{1110, 0}, {1187, 1}, {1188, 2}, {1189, 3}};
inline constexpr int Sent0_Field = 1183;
// This label has a named id because there are two wordings for it, one for a mosaic crystal
// fraction and one for a synchrotron polarisation factor. The same number field 1095 takes either
// quantity, so its meaning depends on the wording in force.
inline constexpr int Rpolarz_Label = 1184;
inline constexpr int Rpolarz_Field = 1095;
inline constexpr int Cthm_Field = 1096;
inline constexpr int muR_Field = 1036;
inline constexpr int AsyLim_Field = 1037;
inline constexpr int Absorption_Combo = 1109;
inline constexpr std::string_view Rpolarz_Mosaic = "Fraction of mosaic-crystal(transmission):";
inline constexpr std::string_view Rpolarz_Synchrotron = "Polarisation factor (Synchroton):";
// There is no table of codes beside these items, unlike the geometry combo; the position in the
// list is all that tells them apart.
inline constexpr std::array<std::string_view, 5> Absorption_Items = {
    "None", "Flat plate perpendicular to the incident beam", "Cylindrical sample (Hewat)", "Exponential correction",
    "Cylindrical  sample (Lobanov)"};

// The number fields have empty captions because a label row stands before each of them. The three
// headings have the ids -1, -2 and -3, which keeps them distinct within the page. The polarisation
// label starts with the mosaic wording.
inline constexpr kit::Field_Template Dialog_301_Fields[] = {
    {-1, kit::Field_Kind::Label, "External Correction of Integrated/Profile Intensities"},
    {1291, kit::Field_Kind::Radio_Button, "None", {}, {}, 1},
    {1292, kit::Field_Kind::Radio_Button, "Linear Interpolation", {}, {}, 1},
    {1293, kit::Field_Kind::Radio_Button, "Empirical Function", {}, {}, 1},
    {-2, kit::Field_Kind::Label, "Preferred Orientation"},
    {1110, kit::Field_Kind::Radio_Button, "Rietveld-Toraya (Exponential Function)", {}, {}, 2},
    {1187, kit::Field_Kind::Radio_Button, "Modified March's Function", {}, {}, 2},
    {1188, kit::Field_Kind::Radio_Button, "March-Dollase Multiaxial Function", {}, {}, 2},
    {1189, kit::Field_Kind::Radio_Button, "March-Dollase Numeric Multiaxial Function", {}, {}, 2},
    {1013, kit::Field_Kind::Label, "Illuminated area correction:"},
    {Sent0_Field, kit::Field_Kind::Real, ""},
    {Rpolarz_Label, kit::Field_Kind::Label, Rpolarz_Mosaic},
    {Rpolarz_Field, kit::Field_Kind::Real, ""},
    {1011, kit::Field_Kind::Label, "Monochromator polarisation correction:"},
    {Cthm_Field, kit::Field_Kind::Real, ""},
    {1012, kit::Field_Kind::Label, "Absorption correction coefficient:"},
    {muR_Field, kit::Field_Kind::Real, ""},
    {1056, kit::Field_Kind::Label, "Asymmetry correction limit:"},
    {AsyLim_Field, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Absorption correction (T.O.F.)"},
    {Absorption_Combo, kit::Field_Kind::Menu, ""},
};

// The heading's -1 appears again on both pages of this dialog, so it cannot be used to find a
// particular label.
inline constexpr kit::Field_Template Dialog_302_Fields[] = {
    {-1, kit::Field_Kind::Label, "Diffraction Geometry"},
    {Geometry_Combo, kit::Field_Kind::Menu, ""},
    {Geometry_Tabs, kit::Field_Kind::Tab, "", {}, Geometry_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 122: user scattering sets
inline constexpr int Dialog_Scattering_Sets = 122;
// The total is a plain integer field, whereas each of the two kinds has a check box, a spinner for
// its count and a grid. The ids 1188, 1189 and 1297 are radios on the geometry pages, another
// reason to read an id together with its dialog.
inline constexpr int Sets_Total = 1188;
inline constexpr int Sets_Analytical = 1189;
inline constexpr int Sets_Analytical_Count = 1186;
inline constexpr int Sets_Analytical_Grid = 1193;
inline constexpr int Sets_Tabulated = 1192;
inline constexpr int Sets_Tabulated_Count = 1297;
inline constexpr int Sets_Tabulated_Grid = 1194;

// One row is one set in twelve columns: symbol, two dispersion terms, four A and B pairs and the
// constant. A heading with a slash names two uses of the same column. The letter C occurs twice,
// in column 7 as \"A3 / C\" and alone in column 11, so the columns have to be told apart by index.
inline constexpr kit::Column_Template Analytical_Columns[] = {
    {kit::Column_Kind::String, "Symbol"}, {kit::Column_Kind::Real, "Df' / b"}, {kit::Column_Kind::Real, "Df\""},
    {kit::Column_Kind::Real, "A1 / A"},   {kit::Column_Kind::Real, "B1 / a"},  {kit::Column_Kind::Real, "A2 / B"},
    {kit::Column_Kind::Real, "B2 / b"},   {kit::Column_Kind::Real, "A3 / C"},  {kit::Column_Kind::Real, "B3 / c"},
    {kit::Column_Kind::Real, "A4 / D"},   {kit::Column_Kind::Real, "B4"},      {kit::Column_Kind::Real, "C"},
};
// A row has room for a single Sin_T/L and its value, so a form factor tabulated at several points
// takes several rows.
inline constexpr kit::Column_Template Tabulated_Columns[] = {
    {kit::Column_Kind::String, "Symbol"}, {kit::Column_Kind::Real, "Df'"},   {kit::Column_Kind::Real, "Df\""},
    {kit::Column_Kind::Real, "Sin_T/L"},  {kit::Column_Kind::Real, "Value"},
};

// The two grids are filled in independently, each with its own column table. Column 3 is a
// coefficient in the first and Sin_T/L in the second, so the column numbers of one do not fit the
// other.
inline constexpr kit::Field_Template Dialog_122_Fields[] = {
    {Sets_Total, kit::Field_Kind::Integer, "Total Number of Scattering Sets:"},
    {Sets_Analytical, kit::Field_Kind::Check_Box,
     "Analytical Function / Df',Df'' + internal exponential expansion coefficients"},
    {Sets_Analytical_Count, kit::Field_Kind::Spinner, ""},
    {Sets_Analytical_Grid, kit::Field_Kind::Grid, "", Analytical_Columns},
    {Sets_Tabulated, kit::Field_Kind::Check_Box, "Tabulated Form Factors"},
    {Sets_Tabulated_Count, kit::Field_Kind::Spinner, ""},
    {Sets_Tabulated_Grid, kit::Field_Kind::Grid, "", Tabulated_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Pattern_Help, kit::Field_Kind::Push_Button, "Help"},
};

// Outer dialogs and tab pages stand side by side, and the references below pick the outer ones by
// index. A row put in anywhere but at the end moves the later ones and means changing those
// indices.
inline constexpr kit::Dialog_Template Pattern_Dialogs[] = {
    {Dialog_Patterns, "Patterns Information", Dialog_107_Fields},
    {Dialog_Background_Kind, "Background Information", Dialog_118_Fields},
    {Dialog_Excluded_Regions, "Pattern_Exclude Regions", Dialog_119_Fields},
    {Dialog_Data_File, "Profile Data Information", Dialog_300_Fields},
    {Page_Data_Format, "Data File / Format", Dialog_304_Fields},
    {Page_Radiation, "Refinement / Simulation", Dialog_303_Fields},
    {Page_Peak_Shape, "Pattern Calculation/Peak Shape", Dialog_109_Fields},
    {Dialog_Geometry, "Pattern Diffraction Geometry", Dialog_302_Fields},
    {Page_Resolution, "IRF", Dialog_121_Fields},
    {Page_Corrections, "Corrections", Dialog_301_Fields},
    {Dialog_Scattering_Sets, "User given Scattering Sets", Dialog_122_Fields},
};

// These are references to the rows of the table and not copies, so a template reached by either
// route is the same object. The five tab pages get no name here, as they are reached by the ids in
// their tab rows.
inline constexpr const kit::Dialog_Template& Patterns_Template = Pattern_Dialogs[0];
inline constexpr const kit::Dialog_Template& Background_Kind_Template = Pattern_Dialogs[1];
inline constexpr const kit::Dialog_Template& Regions_Template = Pattern_Dialogs[2];
inline constexpr const kit::Dialog_Template& Data_File_Template = Pattern_Dialogs[3];
inline constexpr const kit::Dialog_Template& Geometry_Template = Pattern_Dialogs[7];
inline constexpr const kit::Dialog_Template& Scattering_Template = Pattern_Dialogs[10];
// Checks while compiling that indices 1, 2, 3, 7 and 10 still hold the dialogs their names
// promise. The gaps are the tab pages: rows 4 to 6 belong to dialog 300 and rows 8 and 9 to dialog
// 302.
static_assert(Background_Kind_Template.id == Dialog_Background_Kind && Regions_Template.id == Dialog_Excluded_Regions &&
              Data_File_Template.id == Dialog_Data_File && Geometry_Template.id == Dialog_Geometry &&
              Scattering_Template.id == Dialog_Scattering_Sets);

}  // namespace bremtok::resources::lodsen
