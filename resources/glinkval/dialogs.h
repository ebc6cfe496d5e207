// glinkval's dialogs: the main dialog (101), which fills the main window, with its banner, its
// grids and the frame round its structure, the running note (105) and the operator list (107).
// Each edit field's caption is the label beside it. The atom example stands under the atom grid:
// above it, the kit would take it for the grid's label.
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "resources/glinkval/pictures.h"

namespace bremtok::resources::glinkval {

// Constant tables that describe three dialogs to the kit: numbers identify the controls, column
// and field arrays describe them, and Dialogs joins each field array to its dialog number and
// title. The rows name their controls through the constants, so a control is renumbered in one
// place. The arrays build on one another and must stay declared in this order: columns, fields,
// dialogs. As inline constexpr data, the header can be included by several sources without a clash
// of definitions.
inline constexpr int Dialog_Main = 101;
inline constexpr int Dialog_Running = 105;
inline constexpr int Dialog_Operators = 107;

// The number matches the name of Picture_1024, the image that the banner's row in
// Dialog_101_Fields refers to.
inline constexpr int Picture_Banner = 1024;
inline constexpr int Field_Code = 1002;
inline constexpr int Field_Restr_File = 1041;
inline constexpr int Field_Work_Dir = 1022;
inline constexpr int Button_Browse = 1023;
inline constexpr int Field_Title = 1004;
inline constexpr int Group_Structure = 1018;
inline constexpr int Field_Spgr = 1006;
inline constexpr int Label_Or = 1045;
inline constexpr int Box_Symm_List = 1044;
inline constexpr int Button_View_List = 1043;
inline constexpr int Field_Cell = 1012;
inline constexpr int Box_Distances = 1009;
inline constexpr int Box_Restraints = 1011;
inline constexpr int Field_Restda = 1040;
inline constexpr int Field_Dmax = 1014;
inline constexpr int Field_Tol = 1016;
// Each grid is paired with a spinner whose caption asks for the number of its entries: 1020 with
// grid 1013, 1025 with 1015, and 1035 with 1033. The numbers follow no pattern, so a pair cannot
// be worked out from one of them.
inline constexpr int Spinner_Atoms = 1020;
inline constexpr int Label_Atom_Example = 1026;
inline constexpr int Grid_Atoms = 1013;
inline constexpr int Label_Map_Example = 1030;
// The three map buttons are neither consecutive nor in the order shown (1031, 1028, 1032), so a
// test for a range of numbers would not fit them; Map_Group is what ties them together.
inline constexpr int Radio_Bvs_Map = 1031;
inline constexpr int Radio_Bvel_Map = 1028;
inline constexpr int Radio_No_Map = 1032;
inline constexpr int Field_Map = 1029;
inline constexpr int Box_Soft_Bvs = 1036;
inline constexpr int Radio_No_Ascii = 1037;
inline constexpr int Radio_Xyz_Energy = 1038;
inline constexpr int Radio_Quenmap = 1039;
inline constexpr int Spinner_Bvpar = 1025;
inline constexpr int Grid_Bvpar = 1015;
inline constexpr int Spinner_Vsr = 1035;
inline constexpr int Grid_Vsr = 1033;

// The running note's label and the operator list's label are both 1001. They stand in different
// dialogs, 105 and 107, so the number identifies a control only together with its dialog.
inline constexpr int Label_Running = 1001;
inline constexpr int Label_Operators = 1001;
inline constexpr int Text_Operators = 1046;

// The help request comes as this push button (the main dialog has none of its own).
inline constexpr int Button_Help = 9;

// Last value in the radio buttons' rows. The main dialog has two independent choices of three
// buttons each, and the differing group numbers keep a choice of map from clearing the choice of
// output format.
inline constexpr int Map_Group = 1;
inline constexpr int Output_Group = 2;

// Rows and widths the grids are defined with.
inline constexpr int Atom_Grid_Rows = 10000;
inline constexpr int Atom_Cell_Length = 130;
inline constexpr int Bvpar_Grid_Rows = 15;
inline constexpr int Bvpar_Cell_Length = 178;
inline constexpr int Vsr_Grid_Rows = 15;
inline constexpr int Max_Atoms = 450000;
// The same figure as Bvpar_Grid_Rows and Vsr_Grid_Rows, but written out separately: a change to
// one does not reach the others.
inline constexpr int Max_Lines = 15;
// Rows the grids show as the dialog comes from the resources.
inline constexpr int Atom_Rows_Shown = 5;
// Fewer than the rows defined: 7 of the 15 in Bvpar_Grid_Rows, as for the VSR grid, while the atom
// grid shows 5 of its 10000.
inline constexpr int Bvpar_Rows_Shown = 7;
inline constexpr int Vsr_Rows_Shown = 7;

// One string column, so an atom is a single line of text with its values side by side, not one
// cell per value. The heading therefore has to tell the user the order of the items.
inline constexpr kit::Column_Template Atom_Columns[] = {
    {kit::Column_Kind::String, "Write as follows: Label  Spec.   x/a    y/b   z/c   Biso   Occ"}};
// A row holds the ion pair, d0 and B0 in one string, as in "FE+3 O-2 1.760 0.37".
inline constexpr kit::Column_Template Bvpar_Columns[] = {{kit::Column_Kind::String, "\"C-A, d0, B0\" as: FE+3 O-2 1.760 0.37"}};
inline constexpr kit::Column_Template Vsr_Columns[] = {{kit::Column_Kind::String, "Ex: conn Fe O 0.0 2.4"}};

// The group box's framed = 13 matches the 13 rows after it, from Field_Spgr to Label_Atom_Example;
// a row added or removed in that run changes the count. Field_Restda has an empty caption because
// the check box before it ends with the text for it, "D_max, Angl_min:". The radio rows fill two
// unused members with {} to reach the group number.
inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {.id = Picture_Banner, .kind = kit::Field_Kind::Image, .caption = "", .picture = Picture_1024},
    {Field_Code, kit::Field_Kind::String, "Code of files:"},
    {Field_Restr_File, kit::Field_Kind::String, "Restraints File:"},
    {Field_Work_Dir, kit::Field_Kind::String, "Working Directory:"},
    {Button_Browse, kit::Field_Kind::Push_Button, "Browse..."},
    {Field_Title, kit::Field_Kind::String, "Title:"},
    // The structure: the space group, the cell, the distance settings and the atoms.
    {.id = Group_Structure, .kind = kit::Field_Kind::Group_Box, .framed = 13},
    {Field_Spgr, kit::Field_Kind::String, "SpaceGroup (HM or Hall symbol):"},
    {Label_Or, kit::Field_Kind::Label, "or"},
    {Box_Symm_List, kit::Field_Kind::Check_Box, "List of Symmetry Operators"},
    {Button_View_List, kit::Field_Kind::Push_Button, "View List"},
    {Field_Cell, kit::Field_Kind::String, "Cell parameters: (Sigmas are optional)"},
    {Box_Distances, kit::Field_Kind::Check_Box, "Distances Output"},
    {Box_Restraints, kit::Field_Kind::Check_Box, "Restraints output    D_max, Angl_min:"},
    {Field_Restda, kit::Field_Kind::String, ""},
    {Field_Dmax, kit::Field_Kind::String, "Dmax (Dist, Angl)"},
    {Field_Tol, kit::Field_Kind::String, "Tolerance(%)"},
    {Spinner_Atoms, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Grid_Atoms, kit::Field_Kind::Grid, "", Atom_Columns},
    {Label_Atom_Example, kit::Field_Kind::Label,
     "Example of atom string:    Fe-a      Fe+3     0.2311(2)     0.00     0.1234(2)     0.45(1)      0.5"},
    {Label_Map_Example, kit::Field_Kind::Label,
     "Example for BVS/BVEL Map:   50      50      70      Li+1    8.0/10.0    0.2/2.4"},
    {Radio_Bvs_Map, kit::Field_Kind::Radio_Button, "Bond-Valence Map", {}, {}, Map_Group},
    {Radio_Bvel_Map, kit::Field_Kind::Radio_Button, "BV-Energy-Landscape Map", {}, {}, Map_Group},
    {Radio_No_Map, kit::Field_Kind::Radio_Button, "No Map", {}, {}, Map_Group},
    {Field_Map, kit::Field_Kind::String, "Number of Divisions along x,y,z, Atom Species, Drmax & delta"},
    {Box_Soft_Bvs, kit::Field_Kind::Check_Box, "softBVS"},
    {Radio_No_Ascii, kit::Field_Kind::Radio_Button, "No ASCII Map output", {}, {}, Output_Group},
    {Radio_Xyz_Energy, kit::Field_Kind::Radio_Button, "x,y,z,Energy Format", {}, {}, Output_Group},
    {Radio_Quenmap, kit::Field_Kind::Radio_Button, "Quenmap Format", {}, {}, Output_Group},
    {Spinner_Bvpar, kit::Field_Kind::Spinner, "Number of user-given Bond-Valence parameters"},
    {Grid_Bvpar, kit::Field_Kind::Grid, "", Bvpar_Columns},
    {Spinner_Vsr, kit::Field_Kind::Spinner, "Number of VSR/VESTA commands"},
    {Grid_Vsr, kit::Field_Kind::Grid, "", Vsr_Columns},
};

// A label and no push button: the note offers the user no OK or Cancel to answer it with.
inline constexpr kit::Field_Template Dialog_105_Fields[] = {
    {Label_Running, kit::Field_Kind::Label, "The program   Linkval   is running"},
};

// OK and Cancel take the kit's common numbers, so they have no constants among the control numbers
// above.
inline constexpr kit::Field_Template Dialog_107_Fields[] = {
    {Label_Operators, kit::Field_Kind::Label, "List of Symmetry Operators (user-defined Space Group)"},
    {Text_Operators, kit::Field_Kind::Text, ""},
    {kit::Common_OK, kit::Field_Kind::Push_Button, "OK"},
    {kit::Common_Cancel, kit::Field_Kind::Push_Button, "Cancel"},
};

// A field array belongs to a dialog only through its row here, so a new dialog needs its number,
// title and fields added to this table.
inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "Linkval Input", Dialog_101_Fields},
    {Dialog_Running, "Running program Linkval", Dialog_105_Fields},
    {Dialog_Operators, "Symmetry Operators", Dialog_107_Fields},
};

// The running note's label: 18-point bold, red.
inline constexpr int Running_Colour = 0xFF0000;

// Description and pattern, each closed by a bar; the CIF filter has the same description and
// differs only in its pattern.
inline constexpr std::string_view Kvf_Filter = "Linkval Input File|*.kvf|";
inline constexpr std::string_view Cif_Filter = "Linkval Input File|*.cif|";
inline constexpr std::string_view Selector_Title = "Linkval GU-Interface";

}  // namespace bremtok::resources::glinkval
