// Quenmap's input dialog (116): the title and a tab control whose eight pages are dialogs of
// their own, the command file's parts. Group captions and static texts have no id of their own
// in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::quenmap {

using kit::Field_Kind;

// Constant templates for a tabbed dialog, built up in three layers: control ids, then a field
// table for each dialog, then Input_Dialogs, which gives each table its dialog id and title. The
// outer dialog holds a tab field that carries Input_Pages, and each page id in that list leads to
// its own row in Input_Dialogs. Code that fills or reads a control addresses it by the ids here,
// so the constants and the rows must stay in step. Label ids start again at -1 in each table and
// are therefore unique only within one dialog.
inline constexpr int Dialog_Input = 116;
inline constexpr int Input_Title = 1147;
inline constexpr int Input_Tabs = 1002;
inline constexpr int Input_OK = 1;
inline constexpr int Input_Cancel = 2;

inline constexpr int Page_Data_Files = 102;
inline constexpr int Page_Cell = 103;
inline constexpr int Page_Space_Group = 104;
inline constexpr int Page_Fourier = 106;
inline constexpr int Page_Atoms = 118;
inline constexpr int Page_Reflections = 115;
inline constexpr int Page_Peaks = 109;
inline constexpr int Page_List = 105;

// Data Files
inline constexpr int Code_File = 1028;
inline constexpr int Binary_Box = 1063;
inline constexpr int Work_Directory = 1078;
inline constexpr int Change_Directory = 1082;
inline constexpr int Output_Name = 1049;
// Cell Parameters: a, b, c, alpha, beta, gamma
inline constexpr int Cell_Fields[] = {1008, 1009, 1010, 1011, 1012, 1013};
// Space Group
inline constexpr int By_Number = 1021;
inline constexpr int By_HM = 1022;
inline constexpr int By_Hall = 1023;
inline constexpr int Group_Number = 1020;
inline constexpr int HM_List = 1017;
inline constexpr int Hall_List = 1018;
// Fourier Calculations
inline constexpr int Kind_List = 1016;
inline constexpr int F000_Field = 1014;
inline constexpr int Scale_Field = 1015;
// Grid_Automatic and Grid_User are the two choices for the grid; the three Grid_Fields hold the
// sizes Nx, Ny and Nz in that order.
inline constexpr int Grid_Automatic = 1019;
inline constexpr int Grid_User = 1024;
inline constexpr int Grid_Fields[] = {1025, 1026, 1027};
// Atoms List
inline constexpr int No_Atoms = 1003;
inline constexpr int Atoms_In_File = 1004;
inline constexpr int Atoms_Listed = 1005;
inline constexpr int Atom_File_Field = 1006;
// Because two pages share this id, it does not say by itself which Browse was pressed; the page
// has to be known as well, to choose between Atom_File_Field and Reflection_File_Field.
inline constexpr int Browse = 1271;  // on the atoms and on the reflections page
inline constexpr int Atom_Count = 1268;
inline constexpr int Atom_Grid = 1007;
// The row count stands apart from the template: the grid's entry in Dialog_118_Fields gives only
// the columns.
inline constexpr int Atom_Grid_Rows = 800;
// Reflections: h, k, l, fo, fc, sigma, phase, a, b as Column_Order has them
inline constexpr int Reflection_File_Field = 1050;
// The ids do not run in step with the positions: sigma, at index 5, is 1140 and phase, at index 6,
// is 1131. Go from column to control through this array, never by adding to 1130.
inline constexpr int Column_Fields[] = {1130, 1132, 1133, 1134, 1135, 1140, 1131, 1136, 1137};
inline constexpr int Limit_Fields[] = {1077, 1149, 1150};  // S min, S max, Sigma
// Search Peaks
inline constexpr int Peaks_On = 1031;
inline constexpr int Peaks_Count = 1030;
inline constexpr int Peaks_File = 1123;
// Output Information
inline constexpr int List_Atoms = 1064;
inline constexpr int List_Geometry = 1118;
// Index 0 is d min; 1 and 2 are both captioned d max, so only the index or the id (1122, 1126)
// tells those two apart.
inline constexpr int Dist_Fields[] = {1119, 1122, 1126};

// The pages in the order the tab field receives them, which is not the order of their ids. The
// array has to come before Dialog_116_Fields, which refers to it.
inline constexpr int Input_Pages[] = {Page_Data_Files, Page_Cell,        Page_Space_Group, Page_Fourier,
                                      Page_Atoms,      Page_Reflections, Page_Peaks,       Page_List};

// The values in a row go by position: id, kind, caption, columns, pages. The empty braces in the
// tab's row skip the columns, so that Input_Pages lands in the fifth place; without them it would
// be taken for the fourth.
inline constexpr kit::Field_Template Dialog_116_Fields[] = {
    {-1, Field_Kind::Label, "Title"},
    {Input_Title, Field_Kind::String, ""},
    {Input_Tabs, Field_Kind::Tab, "", {}, Input_Pages},
    {Input_OK, Field_Kind::Push_Button, "OK"},
    {Input_Cancel, Field_Kind::Push_Button, "Cancel"},
};

inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {-1, Field_Kind::Label, "Codefile:"}, {Code_File, Field_Kind::String, ""},
    {Binary_Box, Field_Kind::Check_Box, "Binary file"},
    {-2, Field_Kind::Label, "Work Directory:"}, {Work_Directory, Field_Kind::String, ""},
    {Change_Directory, Field_Kind::Push_Button, "Change..."},
    {-3, Field_Kind::Label, "Output file:"}, {Output_Name, Field_Kind::String, ""},
};

// Label -(i + 1) belongs to Cell_Fields[i]: alpha, for example, is label -4 and index 3, control
// 1011. The table is a constant expression, so an index past the end of the array fails to
// compile.
inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {-1, Field_Kind::Label, "a:"}, {Cell_Fields[0], Field_Kind::Real, ""},
    {-2, Field_Kind::Label, "b:"}, {Cell_Fields[1], Field_Kind::Real, ""},
    {-3, Field_Kind::Label, "c:"}, {Cell_Fields[2], Field_Kind::Real, ""},
    {-4, Field_Kind::Label, "alpha:"}, {Cell_Fields[3], Field_Kind::Real, ""},
    {-5, Field_Kind::Label, "beta:"}, {Cell_Fields[4], Field_Kind::Real, ""},
    {-6, Field_Kind::Label, "gamma:"}, {Cell_Fields[5], Field_Kind::Real, ""},
};

// Each radio button stands before the control it selects and its caption serves that control too,
// so the page needs no labels: 1021 goes with 1020, 1022 with 1017 and 1023 with 1018. The three
// share the last value, 1; the two empty braces before it skip columns and pages.
inline constexpr kit::Field_Template Dialog_104_Fields[] = {
    {By_Number, Field_Kind::Radio_Button, "Number on International Tables:", {}, {}, 1},
    {Group_Number, Field_Kind::Spinner, ""},
    {By_HM, Field_Kind::Radio_Button, "Hermann-Mauguin Symbol:", {}, {}, 1},
    {HM_List, Field_Kind::Menu, ""},
    {By_Hall, Field_Kind::Radio_Button, "Hall Symbol:", {}, {}, 1},
    {Hall_List, Field_Kind::Menu, ""},
};

// Label -4 is a group caption and not the name of a single field. After it, label -(i + 5) names
// Grid_Fields[i], so Ny is label -6 and control 1026.
inline constexpr kit::Field_Template Dialog_106_Fields[] = {
    {-1, Field_Kind::Label, "Fourier Synthesis"}, {Kind_List, Field_Kind::Menu, ""},
    {-2, Field_Kind::Label, "F000:"}, {F000_Field, Field_Kind::Real, ""},
    {-3, Field_Kind::Label, "Scale:"}, {Scale_Field, Field_Kind::Real, ""},
    {-4, Field_Kind::Label, "Grid Dimensions"},
    {Grid_Automatic, Field_Kind::Radio_Button, "Automatic", {}, {}, 1},
    {Grid_User, Field_Kind::Radio_Button, "User defined", {}, {}, 1},
    {-5, Field_Kind::Label, "Nx:"}, {Grid_Fields[0], Field_Kind::Spinner, ""},
    {-6, Field_Kind::Label, "Ny:"}, {Grid_Fields[1], Field_Kind::Spinner, ""},
    {-7, Field_Kind::Label, "Nz:"}, {Grid_Fields[2], Field_Kind::Spinner, ""},
};

// The position is the column's index: 0 is the label, 1 to 3 are the coordinates as fractions of
// the cell edges, 4 is Occ and 5 is B. Only column 0 holds text, so code that goes over the
// numbers starts at 1.
inline constexpr kit::Column_Template Atom_Columns[] = {
    {kit::Column_Kind::String, "Label"}, {kit::Column_Kind::Real, "x/a"}, {kit::Column_Kind::Real, "y/b"},
    {kit::Column_Kind::Real, "z/c"},     {kit::Column_Kind::Real, "Occ"}, {kit::Column_Kind::Real, "B"},
};

// The radio buttons offer three sources of atoms: none, the file named in Atom_File_Field, or the
// rows of the grid. The grid's fourth value is its column list, the place that the tab field in
// Dialog_116_Fields leaves empty.
inline constexpr kit::Field_Template Dialog_118_Fields[] = {
    {No_Atoms, Field_Kind::Radio_Button, "Not using atoms", {}, {}, 1},
    {Atoms_In_File, Field_Kind::Radio_Button, "Atoms in a file", {}, {}, 1},
    {Atoms_Listed, Field_Kind::Radio_Button, "Atoms list", {}, {}, 1},
    {Atom_File_Field, Field_Kind::String, ""},
    {Browse, Field_Kind::Push_Button, "Browse"},
    {-1, Field_Kind::Label, "Number of Atoms:"}, {Atom_Count, Field_Kind::Spinner, ""},
    {Atom_Grid, Field_Kind::Grid, "", Atom_Columns},
};

// Labels -2 and -12 are group captions. Between them, label -(i + 3) names Column_Fields[i]: SFo
// is label -8, index 5. After them, label -(i + 13) names Limit_Fields[i]. A column put in the
// middle shifts the indices behind it, so this table, the array and Column_Order must change
// together.
inline constexpr kit::Field_Template Dialog_115_Fields[] = {
    {-1, Field_Kind::Label, "Reflection file:"}, {Reflection_File_Field, Field_Kind::String, ""},
    {Browse, Field_Kind::Push_Button, "Browse"},
    {-2, Field_Kind::Label, "Column Sort"},
    {-3, Field_Kind::Label, "h"}, {Column_Fields[0], Field_Kind::Spinner, ""},
    {-4, Field_Kind::Label, "k"}, {Column_Fields[1], Field_Kind::Spinner, ""},
    {-5, Field_Kind::Label, "l"}, {Column_Fields[2], Field_Kind::Spinner, ""},
    {-6, Field_Kind::Label, "Fo"}, {Column_Fields[3], Field_Kind::Spinner, ""},
    {-7, Field_Kind::Label, "Fc"}, {Column_Fields[4], Field_Kind::Spinner, ""},
    {-8, Field_Kind::Label, "SFo"}, {Column_Fields[5], Field_Kind::Spinner, ""},
    {-9, Field_Kind::Label, "Ph"}, {Column_Fields[6], Field_Kind::Spinner, ""},
    {-10, Field_Kind::Label, "A"}, {Column_Fields[7], Field_Kind::Spinner, ""},
    {-11, Field_Kind::Label, "B"}, {Column_Fields[8], Field_Kind::Spinner, ""},
    {-12, Field_Kind::Label, "Limits"},
    {-13, Field_Kind::Label, "S min:"}, {Limit_Fields[0], Field_Kind::Real, ""},
    {-14, Field_Kind::Label, "S max:"}, {Limit_Fields[1], Field_Kind::Real, ""},
    {-15, Field_Kind::Label, "Sigma:"}, {Limit_Fields[2], Field_Kind::Real, ""},
};

inline constexpr kit::Field_Template Dialog_109_Fields[] = {
    {Peaks_On, Field_Kind::Check_Box, "Active search procedure"},
    {-1, Field_Kind::Label, "Numer of peaks to found:"}, {Peaks_Count, Field_Kind::Spinner, ""},
    {-2, Field_Kind::Label, "Peaks File:"}, {Peaks_File, Field_Kind::String, ""},
};

inline constexpr kit::Field_Template Dialog_105_Fields[] = {
    {List_Atoms, Field_Kind::Check_Box, "List atoms on Unit cell"},
    {List_Geometry, Field_Kind::Check_Box, "Geometric Calculations"},
    {-1, Field_Kind::Label, "d min (A) :"}, {Dist_Fields[0], Field_Kind::Real, ""},
    {-2, Field_Kind::Label, "d max (A):"}, {Dist_Fields[1], Field_Kind::Real, ""},
    {-3, Field_Kind::Label, "d max (A) :"}, {Dist_Fields[2], Field_Kind::Real, ""},
};

// The rows join each dialog id to its title and fields, so they come after all the field tables. A
// new page needs four things: an id, a field table, a place in Input_Pages and a row here.
inline constexpr kit::Dialog_Template Input_Dialogs[] = {
    {Dialog_Input, "Input Data", Dialog_116_Fields},
    {Page_Data_Files, "Data Files", Dialog_102_Fields},
    {Page_Cell, "Cell Parameters", Dialog_103_Fields},
    {Page_Space_Group, "Space Group", Dialog_104_Fields},
    {Page_Fourier, "Fourier Calculations", Dialog_106_Fields},
    {Page_Atoms, "Atoms List", Dialog_118_Fields},
    {Page_Reflections, "Reflections", Dialog_115_Fields},
    {Page_Peaks, "Search Peaks", Dialog_109_Fields},
    {Page_List, "Output Information", Dialog_105_Fields},
};

}  // namespace bremtok::resources::quenmap
