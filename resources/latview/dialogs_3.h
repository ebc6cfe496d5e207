// Latview's view, cell and plane dialogs: the resolution circles (103), the zone axis (105), the
// reciprocal cells settings (106), the space group (109), the resolution and wavelength (110),
// the unit cells (111), the angles of the electron-diffraction planes (112), the dynamic change
// of the unit cell (115) and the XYZ limits (116).
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::latview {

// Describes nine small dialogs as constant tables, from the ids through the grid columns and field
// rows to Dialogs_3, which joins a dialog's number, title and rows. Field ids are distinct only
// inside one dialog, so a number has meaning only together with the dialog it was raised in. Where
// a dialog treats several like fields in turn, an array lists their ids, because the numbers do
// not run evenly.
inline constexpr int Dialog_Circles = 103;
inline constexpr int Dialog_Zone_Axis = 105;
inline constexpr int Dialog_Cell_Settings = 106;
inline constexpr int Dialog_Space_Group = 109;
inline constexpr int Dialog_Resolution = 110;
inline constexpr int Dialog_Unit_Cells = 111;
inline constexpr int Dialog_ED_Planes = 112;
inline constexpr int Dialog_Dynamic_Cell = 115;
inline constexpr int Dialog_View_Box = 116;

inline constexpr int Circles_D_Min = 1005, Circles_Grid = 1009;
inline constexpr int Zone_Axis_Text = 1034;
// Exit_Button is shared by dialogs 106 and 112. A handler for 1037 therefore has to know which of
// the two it serves.
inline constexpr int Plot_Cells_Grid = 1035, Move_Cells_Grid = 1036, Exit_Button = 1037, Cell_Ranges_Grid = 1046;
inline constexpr int Space_Group_Text = 1039;
// D_Max has the number 1065, far from its neighbours, though its row stands between D_Min and the
// wavelength.
inline constexpr int Resolution_D_Min = 1040, Resolution_Wavelength = 1041, Resolution_D_Max = 1065;
// The three cell texts are not consecutive: 1044 is the check box. Counting up from 1042 would
// reach Multiple_Cells at the third step instead of Cell_Text_3 (1045).
inline constexpr int Cell_Text_1 = 1042, Cell_Text_2 = 1043, Multiple_Cells = 1044, Cell_Text_3 = 1045;
// The grid's 1043 is also Cell_Text_2 of dialog 111. The two do not collide because they are in
// different dialogs.
inline constexpr int ED_Planes_Grid = 1043, Check_All = 1047, Uncheck_All_Except = 1048, Plane_Number = 1049,
                     Calculate_Cell = 1066;
inline constexpr int Dynamic_Group = 1050;
// The six parameters a, b, c, alpha, beta, gamma in turn: edit fields, trackbars, "Fine" boxes
// and the lower and upper range labels.
inline constexpr int Dynamic_Edits[6] = {1051, 1052, 1053, 1054, 1055, 1056};
// Index n is the same parameter as in Dynamic_Edits, here with an id six higher: alpha, index 3,
// has edit 1054 and trackbar 1060.
inline constexpr int Dynamic_Trackbars[6] = {1057, 1058, 1059, 1060, 1061, 1062};
// Not a plain run: c has 1510 and alpha 1509. Look the box up by index, since 1507 + n would
// exchange these two.
inline constexpr int Dynamic_Fine[6] = {1507, 1508, 1510, 1509, 1511, 1512};
// Beside each slider, the range it spans.
inline constexpr int Dynamic_Range[6] = {1513, 1514, 1516, 1515, 1518, 1517};
inline constexpr int View_Box_Grid = 1063, View_Box_Default = 1064;

// Grid 1009: slots 1 to 5 on the left, 6 to 10 on the right.
inline constexpr kit::Column_Template Circles_Columns[] = {
    {kit::Column_Kind::String, "#"},         {kit::Column_Kind::Check_Box, "Use"},
    {kit::Column_Kind::Real, "d-spacing"},   {kit::Column_Kind::String, "Colour"},
    {kit::Column_Kind::Check_Box, "Choose"}, {kit::Column_Kind::String, "#"},
    {kit::Column_Kind::Check_Box, "Use"},    {kit::Column_Kind::Real, "d-spacing"},
    {kit::Column_Kind::String, "Colour"},    {kit::Column_Kind::Check_Box, "Choose"},
};

// The grid packs ten slots into five rows of two halves. Slot s, counted from 1, is in row (s - 1)
// % 5 with its first column at 5 * ((s - 1) / 5): slot 7 is in row 1 from column 5, so its
// d-spacing is in column 7, rows and columns counted from 0.
inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {-1, kit::Field_Kind::Label, "Resolution d_min:"},
    {Circles_D_Min, kit::Field_Kind::Real, ""},
    {Circles_Grid, kit::Field_Kind::Grid, "", Circles_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The three indices u, v and w come as one text, so the reader of the field has to split it and
// deal with a wrong number of values.
inline constexpr kit::Field_Template Dialog_105_Fields[] = {
    {-1, kit::Field_Kind::Label, "Direction [uvw]:"},
    {Zone_Axis_Text, kit::Field_Kind::String, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Used by both the plotting and the movement grid of dialog 106. A column added here appears in
// both.
inline constexpr kit::Column_Template Cell_Check_Columns[] = {
    {kit::Column_Kind::Check_Box, "Cell 1"},
    {kit::Column_Kind::Check_Box, "Cell 2"},
    {kit::Column_Kind::Check_Box, "Cell 3"},
};

inline constexpr kit::Column_Template Cell_Range_Columns[] = {
    {kit::Column_Kind::Integer, "a"},
    {kit::Column_Kind::Integer, "b"},
    {kit::Column_Kind::Integer, "c"},
};

// There is no OK and Cancel pair here, so the form offers no button to discard what was changed;
// Exit is the one way out in the table.
inline constexpr kit::Field_Template Dialog_106_Fields[] = {
    {-1, kit::Field_Kind::Label, "Plotting Units Cells"},
    {Plot_Cells_Grid, kit::Field_Kind::Grid, "", Cell_Check_Columns},
    {-2, kit::Field_Kind::Label, "Movement Selection"},
    {Move_Cells_Grid, kit::Field_Kind::Grid, "", Cell_Check_Columns},
    {-3, kit::Field_Kind::Label, "Cell ranges"},
    {Cell_Ranges_Grid, kit::Field_Kind::Grid, "", Cell_Range_Columns},
    {Exit_Button, kit::Field_Kind::Push_Button, "Exit"},
};

// A String, not an Integer, because a symbol and a number are both accepted: Pm-3m and 221 name
// the same group, and the reader of the text must tell them apart.
inline constexpr kit::Field_Template Dialog_109_Fields[] = {
    {-1, kit::Field_Kind::Label, "Space Group Symbol or number"},
    {Space_Group_Text, kit::Field_Kind::String, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The smaller spacing is the outer limit in reciprocal space: d = 0.8 lies at 1/d = 1.25, d = 20
// at 0.05. By Bragg's law no reflection below half the wavelength can be reached, so 1.54 sets a
// floor of 0.77.
inline constexpr kit::Field_Template Dialog_110_Fields[] = {
    {-1, kit::Field_Kind::Label, "D_Min (Angstroms)"},
    {Resolution_D_Min, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "D_Max (Angstroms)"},
    {Resolution_D_Max, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Wavelength"},
    {Resolution_Wavelength, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// A cell is typed as one line of text. The check box decides whether the second and third lines
// count, so text left in them has no effect while it is clear.
inline constexpr kit::Field_Template Dialog_111_Fields[] = {
    {-1, kit::Field_Kind::Label, "Cell Parameters (1)"},
    {Cell_Text_1, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "Cell Parameters (2)"},
    {Cell_Text_2, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Cell Parameters (3)"},
    {Cell_Text_3, kit::Field_Kind::String, ""},
    {Multiple_Cells, kit::Field_Kind::Check_Box,
     "Use multiple unit cells for 3d representations. If not checked only the first cell parameters are read."},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Code that reads a row depends on the column order: the Use box is column 2 and the reference
// angle column 3, counted from 0.
inline constexpr kit::Column_Template ED_Plane_Columns[] = {
    {kit::Column_Kind::String, "Plane"},         {kit::Column_Kind::String, "u1  u2  (u1^u2)"},
    {kit::Column_Kind::Check_Box, "Use"},        {kit::Column_Kind::Real, "Ref. angle"},
    {kit::Column_Kind::String, "Basis indices"}, {kit::Column_Kind::String, "Zone axis"},
};

// The two Check rows are check boxes, not radio buttons, so their kind does not keep them from
// being ticked together. Plane_Number supplies the # in the second one's caption.
inline constexpr kit::Field_Template Dialog_112_Fields[] = {
    {ED_Planes_Grid, kit::Field_Kind::Grid, "", ED_Plane_Columns},
    {Check_All, kit::Field_Kind::Check_Box, "Check All"},
    {Uncheck_All_Except, kit::Field_Kind::Check_Box, "UnCheck all except plane #"},
    {Plane_Number, kit::Field_Kind::Integer, ""},
    {Calculate_Cell, kit::Field_Kind::Push_Button, "Calculate Cell"},
    {Exit_Button, kit::Field_Kind::Push_Button, "Exit"},
};

// Six blocks of five rows: label, edit, range, trackbar, Fine box. The ids are written as numbers
// here and must agree with the Dynamic arrays at the same index: for c, index 2, they are 1053,
// 1516, 1059 and 1510. The one button has id 2, the number Cancel has in the other dialogs, so
// closing is not a confirmation.
inline constexpr kit::Field_Template Dialog_115_Fields[] = {
    {-1, kit::Field_Kind::Label, "Space group :"},
    {Dynamic_Group, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "a :"},
    {1051, kit::Field_Kind::Real, ""},
    {1513, kit::Field_Kind::Label, "-100% .. +100%"},
    {1057, kit::Field_Kind::Trackbar, ""},
    {1507, kit::Field_Kind::Check_Box, "Fine"},
    {-3, kit::Field_Kind::Label, "b :"},
    {1052, kit::Field_Kind::Real, ""},
    {1514, kit::Field_Kind::Label, "-100% .. +100%"},
    {1058, kit::Field_Kind::Trackbar, ""},
    {1508, kit::Field_Kind::Check_Box, "Fine"},
    {-4, kit::Field_Kind::Label, "c :"},
    {1053, kit::Field_Kind::Real, ""},
    {1516, kit::Field_Kind::Label, "-100% .. +100%"},
    {1059, kit::Field_Kind::Trackbar, ""},
    {1510, kit::Field_Kind::Check_Box, "Fine"},
    {-5, kit::Field_Kind::Label, "alpha :"},
    {1054, kit::Field_Kind::Real, ""},
    {1515, kit::Field_Kind::Label, "-100% .. +100%"},
    {1060, kit::Field_Kind::Trackbar, ""},
    {1509, kit::Field_Kind::Check_Box, "Fine"},
    {-6, kit::Field_Kind::Label, "beta :"},
    {1055, kit::Field_Kind::Real, ""},
    {1518, kit::Field_Kind::Label, "-100% .. +100%"},
    {1061, kit::Field_Kind::Trackbar, ""},
    {1511, kit::Field_Kind::Check_Box, "Fine"},
    {-7, kit::Field_Kind::Label, "gamma :"},
    {1056, kit::Field_Kind::Real, ""},
    {1517, kit::Field_Kind::Label, "-100% .. +100%"},
    {1062, kit::Field_Kind::Trackbar, ""},
    {1512, kit::Field_Kind::Check_Box, "Fine"},
    {2, kit::Field_Kind::Push_Button, "Close"},
};

// Fixes the columns only; the number of rows and their headings are not part of the table.
inline constexpr kit::Column_Template View_Box_Columns[] = {
    {kit::Column_Kind::Real, "Minimum"},
    {kit::Column_Kind::Real, "Maximum"},
};

inline constexpr kit::Field_Template Dialog_116_Fields[] = {
    {View_Box_Grid, kit::Field_Kind::Grid, "", View_Box_Columns},
    {View_Box_Default, kit::Field_Kind::Check_Box, "Default Values"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The name differs from the Dialogs of menu_30001.h because both are in the latview namespace,
// where a second Dialogs would not compile.
inline constexpr kit::Dialog_Template Dialogs_3[] = {
    {Dialog_Circles, "Resolution Circles Plot", Dialog_103_Fields},
    {Dialog_Zone_Axis, "Zone Axis Direction", Dialog_105_Fields},
    {Dialog_Cell_Settings, "Reciprocal Cells Settings", Dialog_106_Fields},
    {Dialog_Space_Group, "Space Group", Dialog_109_Fields},
    {Dialog_Resolution, "Resolution and Wavelength", Dialog_110_Fields},
    {Dialog_Unit_Cells, "Unit Cell Parameters", Dialog_111_Fields},
    {Dialog_ED_Planes, "Angles between ED reciprocal planes", Dialog_112_Fields},
    {Dialog_Dynamic_Cell, "Dynamic Change of Unit Cell", Dialog_115_Fields},
    {Dialog_View_Box, "XYZ Limits", Dialog_116_Fields},
};

}  // namespace bremtok::resources::latview
