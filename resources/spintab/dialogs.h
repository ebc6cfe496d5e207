// Spintab's dialogs: the calculator (102), which fills the main window, and the selection of
// magnetic groups (103); its menu 30001, which the window opens without. Static texts have no id
// of their own; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::spintab {

// Lays out, as constant data, the form of a magnetic space group calculator, the dialog that
// narrows its list of groups, and a small menu. The ids come first and are used again in the field
// rows; the rows are then named by Dialogs and the menu items by Menus, so a table has to stay
// below what it names. No row says which group box it belongs to: the order of the rows alone
// tells that.
inline constexpr int Dialog_Main = 102;
inline constexpr int Group_Field = 1001;
inline constexpr int Setting_Field = 1043;
inline constexpr int Go_Button = 1009;
inline constexpr int Number_Field = 1011;
inline constexpr int BNS_Field = 1017;
inline constexpr int OG_Field = 1021;
inline constexpr int Standard_Field = 1023;
inline constexpr int System_Field = 1005;
inline constexpr int Point_Group_Field = 1030;
inline constexpr int Lattice_Field = 1024;
inline constexpr int Multiplicity_Field = 1025;
inline constexpr int Centre_Field = 1028;
// One String field takes the axis lengths together and the next one the angles, so each text has
// to be split into its numbers.
inline constexpr int Axes_Field = 1045;
inline constexpr int Angles_Field = 1048;
inline constexpr int Atom_Field = 1042;
inline constexpr int Output_Field = 1036;
inline constexpr int General_Group = 1010;
inline constexpr int Calculations_Group = 1003;
inline constexpr int Output_Group = 1033;
inline constexpr int File_Box = 1027;
inline constexpr int Full_OG_Box = 1054;
inline constexpr int Operators_Button = 1006;
inline constexpr int Full_Info_Button = 1002;
inline constexpr int Orbit_Button = 1040;
inline constexpr int Metrics_Button = 1051;
inline constexpr int List_Button = 1004;
inline constexpr int Family_BNS_Button = 1008;
inline constexpr int Family_OG_Button = 1026;
inline constexpr int Exit_Button = 1055;
// Minus 3 goes on from dialog 103, whose two headings are -1 and -2, so the number is distinct
// even across the two dialogs.
inline constexpr int Groups_Label = -3;

inline constexpr int Dialog_Selection = 103;
// Same order as the radio buttons of dialog 103, from Triclinic at index 0 to Cubic at index 6.
// The ids have gaps, so an index cannot be had by subtraction: Tetragonal is 1034, five above
// 1029, but stands at index 3.
inline constexpr int System_Buttons[] = {1029, 1031, 1032, 1034, 1037, 1038, 1039};
// The index is the type number, with 0 for All: 1052 stands at index 3 and is Type 3. Reordering
// the ids would shift that meaning.
inline constexpr int Type_Buttons[] = {1044, 1046, 1047, 1052, 1053};

inline constexpr int Menu_Main = 30001;
inline constexpr int Cmd_About = 40001;
inline constexpr int Cmd_Exit = 40002;

// The identity setting: axes kept as a, b, c and an origin shift of zero.
inline constexpr std::string_view Initial_Setting = "a,b,c;0,0,0";
// A prompt, not a value: as long as it stands in the field there are no six numbers to read.
inline constexpr std::string_view Initial_Atom = "Enter coordinates & moments in this field as 6 real numbers";

// Rows that set one of the later members name their members, since C++ does not allow named and
// positional initializers in one list. The parenthesis that opens the caption of Setting_Field
// tells what the group's field above it accepts.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {General_Group, kit::Field_Kind::Group_Box, "General Information"},
    {Group_Field, kit::Field_Kind::String, "Magnetic Space Group:"},
    // Buttons and choices beside what they act on, so that the form stands whole at 1280 x 800.
    {.id = Go_Button, .kind = kit::Field_Kind::Push_Button, .caption = "Go!", .same_row = true},
    {Setting_Field, kit::Field_Kind::String, "(BNS symbol, OG symbol, number)          Setting:"},
    {Number_Field, kit::Field_Kind::Integer, "Number of Group:"},
    {BNS_Field, kit::Field_Kind::String, "BNS symbol:"},
    {OG_Field, kit::Field_Kind::String, "OG Symbol:"},
    {Standard_Field, kit::Field_Kind::String, "Trf. to standard:"},
    {System_Field, kit::Field_Kind::String, "Crystal System:"},
    {Point_Group_Field, kit::Field_Kind::String, "Mag. Point Group:"},
    {Lattice_Field, kit::Field_Kind::String, "Lattice Type:"},
    {Multiplicity_Field, kit::Field_Kind::Integer, "General multiplicity:"},
    {Centre_Field, kit::Field_Kind::String, "Centrosymmetry:"},
    {Calculations_Group, kit::Field_Kind::Group_Box, "Calculations"},
    {Axes_Field, kit::Field_Kind::String, "Cell axes"},
    {Angles_Field, kit::Field_Kind::String, "Cell angles"},
    {Atom_Field, kit::Field_Kind::String, "x  y  z    mx  my mz"},
    {File_Box, kit::Field_Kind::Check_Box, "Write into File: Shubdex.txt"},
    {.id = Full_OG_Box, .kind = kit::Field_Kind::Check_Box, .caption = "Full Info OG", .same_row = true},
    {Operators_Button, kit::Field_Kind::Push_Button, "Symbol Operators"},
    {Full_Info_Button, kit::Field_Kind::Push_Button, "Full Info + Wyckoff"},
    {Orbit_Button, kit::Field_Kind::Push_Button, "Orbit of an Atom"},
    {Metrics_Button, kit::Field_Kind::Push_Button, "Metrics Data"},
    // The lists of groups on a row of their own: seven buttons in one row took the form's width.
    {Groups_Label, kit::Field_Kind::Label, "Groups:"},
    {List_Button, kit::Field_Kind::Push_Button, "List Magnetic Groups"},
    {Family_BNS_Button, kit::Field_Kind::Push_Button, "Family Groups (BNS)"},
    {Family_OG_Button, kit::Field_Kind::Push_Button, "Family Groups (OG)"},
    {.id = Output_Group, .kind = kit::Field_Kind::Group_Box, .caption = "Output Information", .beside = true},
    {.id = Output_Field, .kind = kit::Field_Kind::Text, .fixed_font = true},
    {Exit_Button, kit::Field_Kind::Push_Button, "Exit"},
};

// The sixth value is the radio group: 1 ties the seven systems together and 2 the five types, so
// one choice of each kind can stand at once. The ids are written as numbers here and must agree
// with System_Buttons and Type_Buttons.
inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {-1, kit::Field_Kind::Label, "Selection of the Crystal System"},
    {1029, kit::Field_Kind::Radio_Button, "Triclinic", {}, {}, 1},
    {1031, kit::Field_Kind::Radio_Button, "Monoclinic", {}, {}, 1},
    {1032, kit::Field_Kind::Radio_Button, "Orthorhombic", {}, {}, 1},
    {1034, kit::Field_Kind::Radio_Button, "Tetragonal", {}, {}, 1},
    {1037, kit::Field_Kind::Radio_Button, "Trigonal", {}, {}, 1},
    {1038, kit::Field_Kind::Radio_Button, "Hexagonal", {}, {}, 1},
    {1039, kit::Field_Kind::Radio_Button, "Cubic", {}, {}, 1},
    {-2, kit::Field_Kind::Label, "Selection of the Magnetic Space Group Type"},
    {1044, kit::Field_Kind::Radio_Button, "All", {}, {}, 2},
    {1046, kit::Field_Kind::Radio_Button, "Type 1 (Colorless)", {}, {}, 2},
    {1047, kit::Field_Kind::Radio_Button, "Type 2 (Paramagnetic)", {}, {}, 2},
    {1052, kit::Field_Kind::Radio_Button, "Type 3 (Black and White 1)", {}, {}, 2},
    {1053, kit::Field_Kind::Radio_Button, "Type 4 (Black and White 2)", {}, {}, 2},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "Magnetic Space Group Calculations", Dialog_102_Fields},
    {Dialog_Selection, "Selection of Magnetic Groups", Dialog_103_Fields},
};

// The third value is the depth: About at 1 belongs to the Help before it, whereas Exit at 0 stands
// beside Help on the bar itself. Help has command 0 because it only opens a submenu.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "Help", 0},
    {Cmd_About, "About", 1},
    {Cmd_Exit, "Exit", 0},
};

inline constexpr kit::Menu_Template Menus[] = {
    {Menu_Main, Menu_30001_Items},
};

}  // namespace bremtok::resources::spintab
