// Symview's dialog 102, the calculator that fills the main window, and its menu 30001, which the
// window opens without. Group boxes the resource leaves unnumbered take negative ids.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::symview {

// Holds the constant data of a space group calculator: the ids, the starting texts, one form and
// one menu. The field rows use the ids, and Dialogs and Menus then name the finished tables, so
// the declarations must keep this order. Names are shared with the spintab namespace but the
// numbers need not be: Number_Field is 1023 here and 1011 there, where 1023 is Standard_Field.
// Code for one program must therefore not take its ids from the other.
inline constexpr int Dialog_Main = 102;
inline constexpr int Group_Field = 1008;
inline constexpr int Go_Button = 1009;
inline constexpr int Setting_Field = 1043;
inline constexpr int Generators_Field = 1037;
inline constexpr int Generators_Button = 1004;
inline constexpr int Number_Field = 1023;
inline constexpr int HM_Field = 1026;
inline constexpr int Hall_Field = 1027;
inline constexpr int General_Field = 1044;
inline constexpr int System_Field = 1005;
inline constexpr int Laue_Field = 1029;
inline constexpr int Point_Group_Field = 1030;
inline constexpr int Lattice_Field = 1031;
inline constexpr int Reduced_Field = 1024;
inline constexpr int Multiplicity_Field = 1025;
inline constexpr int Centre_Field = 1028;
inline constexpr int Operators_Grid = 1034;
inline constexpr int Full_List_Button = 1032;
inline constexpr int Reduced_Set_Button = 1046;
inline constexpr int No_Centring_Button = 1047;
inline constexpr int Axes_Field = 1045;
inline constexpr int Angles_Field = 1048;
inline constexpr int Atom_Field = 1042;
inline constexpr int Output_Field = 1036;
inline constexpr int Group_Group = 1038;
inline constexpr int General_Group = 1010;
// The minus sign keeps this box apart from the numbered controls; Output_Group does the same,
// while the other three boxes carry positive ids.
inline constexpr int Operators_Group = -1033;
inline constexpr int Calculations_Group = 1003;
inline constexpr int Output_Group = -1050;
inline constexpr int Operators_Button = 1006;
inline constexpr int Wyckoff_Button = 1002;
inline constexpr int Extinctions_Button = 1039;
inline constexpr int Orbit_Button = 1040;
inline constexpr int Metrics_Button = 1051;

// Same order as the three radio buttons in the form, so an index tells which list of operators is
// chosen: 1046 is index 1, the reduced set. The ids are not consecutive, so 1046 - 1032 = 14 is no
// index.
inline constexpr int Operator_Buttons[] = {Full_List_Button, Reduced_Set_Button, No_Centring_Button};

inline constexpr int Menu_Main = 30001;
inline constexpr int Cmd_About = 40001;
inline constexpr int Cmd_Exit = 40002;

// The same identity setting as Standard_Setting but with blanks around the semicolon. The two
// strings differ as text, so comparing them for equality fails unless blanks are dropped first.
inline constexpr std::string_view Initial_Setting = "a,b,c ;  0,0,0";
// The identity written without blanks: axes unchanged, origin not shifted.
inline constexpr std::string_view Standard_Setting = "a,b,c;0,0,0";
// A prompt that holds no numbers; text taken from the field before the user types there gives no
// coordinates.
inline constexpr std::string_view Initial_Atom = "Enter coordinates in this field";

// The grid has a single text column, so one operator fills one row. It must be declared before the
// field rows, which name it.
inline constexpr kit::Column_Template Operator_Columns[] = {
    {kit::Column_Kind::String, "Symmetry Operators"},
};

// The fourth value of a row gives a grid its columns; the sixth is the radio group, which the
// designated rows set as .group. The three operator choices share group 1 and so exclude each
// other, and the last two stay on the row of the first through same_row. Two boxes,
// Calculations_Group and Output_Group, carry beside. The output's 94 characters leave one to spare
// over the longest Wyckoff row.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {Group_Group, kit::Field_Kind::Group_Box, "Space Group Information"},
    {Group_Field, kit::Field_Kind::String, "Space Group:"},
    // The buttons and the choices beside what they act on, so that the form stands whole at 1280 x 800.
    {.id = Go_Button, .kind = kit::Field_Kind::Push_Button, .caption = "Go!", .same_row = true},
    {Setting_Field, kit::Field_Kind::String, "(Hermman-Mauguin, Hall, IT Number)   Setting:"},
    {Generators_Field, kit::Field_Kind::String, "Generators:"},
    {.id = Generators_Button, .kind = kit::Field_Kind::Push_Button, .caption = "SG from Generators", .same_row = true},
    {General_Group, kit::Field_Kind::Group_Box, "General Information"},
    {Number_Field, kit::Field_Kind::Integer, "Number of Sp.Group:"},
    {HM_Field, kit::Field_Kind::String, "Hermann-Mauguin:"},
    {Hall_Field, kit::Field_Kind::String, "Hall Symbol:"},
    {General_Field, kit::Field_Kind::String, "General Symbol:"},
    {System_Field, kit::Field_Kind::String, "Crystal System:"},
    {Laue_Field, kit::Field_Kind::String, "Laue class:"},
    {Point_Group_Field, kit::Field_Kind::String, "Point group:"},
    {Lattice_Field, kit::Field_Kind::String, "Bravais Lattice:"},
    {Reduced_Field, kit::Field_Kind::Integer, "Reduced # of S.O.:"},
    {Multiplicity_Field, kit::Field_Kind::Integer, "General multiplicity:"},
    {Centre_Field, kit::Field_Kind::String, "Centrosymmetry:"},
    {Operators_Group, kit::Field_Kind::Group_Box, "Symmetry Operators"},
    {Operators_Grid, kit::Field_Kind::Grid, "", Operator_Columns},
    {Full_List_Button, kit::Field_Kind::Radio_Button, "Full List", {}, {}, 1},
    {.id = Reduced_Set_Button, .kind = kit::Field_Kind::Radio_Button, .caption = "Reduced set", .group = 1, .same_row = true},
    {.id = No_Centring_Button, .kind = kit::Field_Kind::Radio_Button, .caption = "No centring", .group = 1, .same_row = true},
    // The calculations over their answers, beside the form: no scrolling of a tall form hides them.
    {.id = Calculations_Group, .kind = kit::Field_Kind::Group_Box, .caption = "Calculations", .beside = true},
    {Axes_Field, kit::Field_Kind::String, "Cell axes"},
    {Angles_Field, kit::Field_Kind::String, "Cell angles"},
    {Atom_Field, kit::Field_Kind::String, "(x, y, z)"},
    {Operators_Button, kit::Field_Kind::Push_Button, "Symbol Operators"},
    {Wyckoff_Button, kit::Field_Kind::Push_Button, "Wyckoff positions"},
    {Extinctions_Button, kit::Field_Kind::Push_Button, "Systematic Extinctions"},
    {Orbit_Button, kit::Field_Kind::Push_Button, "Orbit of an Atom"},
    {Metrics_Button, kit::Field_Kind::Push_Button, "Metrics Data"},
    {.id = Output_Group, .kind = kit::Field_Kind::Group_Box, .caption = "Other Information", .beside = true},
    // The Wyckoff rows of the tables' groups reach 93 characters.
    {.id = Output_Field, .kind = kit::Field_Kind::Text, .fixed_font = true, .line_characters = 94},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "Space Group Calculations", Dialog_102_Fields},
};

// Depth is the third value, so About lies under Help, while Exit with depth 0 is a command on the
// bar and opens nothing.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "Help", 0},
    {Cmd_About, "About", 1},
    {Cmd_Exit, "Exit", 0},
};

inline constexpr kit::Menu_Template Menus[] = {
    {Menu_Main, Menu_30001_Items},
};

}  // namespace bremtok::resources::symview
