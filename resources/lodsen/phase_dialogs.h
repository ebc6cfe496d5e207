// The phases dialog 101 and the two pages it opens for the phase shown: its symmetry 148 (tab
// pages 145, 149, 150) and its contribution to each pattern 168 (tab pages 216 to 222).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/pattern_dialogs.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace bremtok::resources::lodsen {

// ---- Dialog 101: phases
inline constexpr int Dialog_Phases = 101;
// The ids of dialog 101 itself. The symmetry and the contributions of the phase have dialogs of
// their own, 148 and 168, behind the two buttons below.
inline constexpr int Phase_Name_Field = 1239;
inline constexpr int Phase_Calculation = 1270;
// The two radios are group 1 and decide where the weight coefficient comes from. The coefficient
// is a separate number field, present in the dialog with either choice.
inline constexpr int Weight_Automatic = 1205;
inline constexpr int Weight_Given = 1206;
inline constexpr int Weight_Coefficient = 1268;
inline constexpr int Phase_Contribution_Button = 1283;
inline constexpr int Phase_Symmetry_Button = 1232;
// The numbers are those of the patterns dialog 107, 1136 to 1141, for the same six actions on
// phases. Code that handles them has to know which of the two dialogs it serves.
inline constexpr int Phase_First = 1136;
inline constexpr int Phase_Previous = 1137;
inline constexpr int Phase_Add = 1138;
inline constexpr int Phase_Delete = 1139;
inline constexpr int Phase_Next = 1140;
inline constexpr int Phase_Last = 1141;

// Items of combo 1270 and the phase code each stands for.
struct Calculation_Item {
    std::string_view text;
    // The signed phase code. It is unrelated to the row number beyond the first two items, so a
    // combo position must not be stored in its place.
    int jbt;
};
// A negative code is a variant of the positive one, but the variant differs: -1, -10 and -15 mean
// spherical components, -2 and -3 an external HKL file. Codes 0, 4 and 5 have no negative partner.
// For example, the third item, at index 2, gives -1, and code 10 is found at index 9.
inline constexpr Calculation_Item Calculation_Items[] = {
    {"Structural Model (Rietveld Method)", 0},
    {"Magnetic Phase (Rietveld Method)", 1},
    {"Magnetic Phase with magnetic moments in spherical mode (Rietveld Method)", -1},
    {"Profile Matching with constant scale factor", 2},
    {"Profile Matching with constant scale factor using CODFILn.HKL external file", -2},
    {"Profile Matching with constant relative intensities", 3},
    {"Profile Matching with constant relative intensities using CODFILn.HKL external file", -3},
    {"Intensities of nuclear reflections are calculated using Rigid Body", 4},
    {"Intensities of magnetic reflections are calculated using conical magnetic structures in real space", 5},
    {"Nuclear and Magnetic phase", 10},
    {"Nuclear and Magnetic phase using spherical components", -10},
    {"Commensurate modulated crystal structure", 15},
    {"Commensurate modulated structure with spherical components for magnetic contribution", -15},
};

inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {-1, kit::Field_Kind::Label, "General Information on Phases"},
    {Phase_Name_Field, kit::Field_Kind::String, "Name of Phase :"},
    {Phase_Calculation, kit::Field_Kind::Menu, "Calculation:"},
    {Weight_Automatic, kit::Field_Kind::Radio_Button, "Calculated automatically", {}, {}, 1},
    {Weight_Given, kit::Field_Kind::Radio_Button, "Provided by user", {}, {}, 1},
    {Weight_Coefficient, kit::Field_Kind::Real, "Coefficient to calculate the weight percentage of the Phase:"},
    {Phase_Contribution_Button, kit::Field_Kind::Push_Button, "Contribution to Patterns"},
    {Phase_Symmetry_Button, kit::Field_Kind::Push_Button, "Symmetry"},
    {Phase_First, kit::Field_Kind::Push_Button, "First Phase"},
    {Phase_Previous, kit::Field_Kind::Push_Button, "Previous Phase"},
    {Phase_Add, kit::Field_Kind::Push_Button, "Add Phase"},
    {Phase_Delete, kit::Field_Kind::Push_Button, "Delete Phase"},
    {Phase_Next, kit::Field_Kind::Push_Button, "Next Phase"},
    {Phase_Last, kit::Field_Kind::Push_Button, "Last Phase"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 148: phase symmetry
inline constexpr int Dialog_Symmetry = 148;
inline constexpr int Symmetry_Symbol = 1233;
// The combo's position is an index into Symmetry_Modes: 0 for operators generated from the symbol,
// 1 for user defined ones and 2 for basis functions, whose fields are on the third tab page.
inline constexpr int Symmetry_Mode = 1236;
inline constexpr int Symmetry_Automatic = 1246;
// The symbol, the mode and the automatic button stay in view above the tabs; the operators,
// matrices and basis functions are on the pages 145, 149 and 150.
inline constexpr int Symmetry_Tabs = 1216;
inline constexpr int Page_Operators = 145;
inline constexpr int Page_Magnetic = 149;
inline constexpr int Page_Representations = 150;
inline constexpr int Symmetry_Pages[] = {Page_Operators, Page_Magnetic, Page_Representations};

// The combo's positions count from 0 while Laue class numbers count from 1, so class n is entry n
// - 1 of Laue_Classes: class 3 is index 2, mmm. The rhombohedral -3 R is class 6 and the plain -3
// class 8, so the two must not be matched by the start of their text.
inline constexpr int Symmetry_Laue = 1235;
inline constexpr int Symmetry_Centric = 1238;
inline constexpr int Symmetry_Count = 1234;
inline constexpr int Operator_Grid = 1237;
inline constexpr int Inversion_Reversal = 1248;
inline constexpr int Rotation_Count = 1240;
inline constexpr int Rotation_Grid = 1241;
inline constexpr int Displacement_Count = 1249;
inline constexpr int Displacement_Grid = 1242;
inline constexpr int Irrep_Count = 1250;
inline constexpr int Irrep_Complex = 1252;
inline constexpr int Basis_Count = 1251;
inline constexpr int Basis_Grid = 1243;
inline constexpr int Coefficient_Grid = 1244;

// What the grids hold: operators two a row, matrix and basis rows, coefficient types.
inline constexpr int Operator_Rows = 24;
// The spinner rows in the page tables carry no upper limit, so the capacities stand only in these
// constants. A count above them would have no grid row to go with it.
inline constexpr int Matrix_Rows = 100;
inline constexpr int Basis_Rows = 200;
inline constexpr int Coefficient_Rows = 9;

// The order is the meaning, as there is no code beside the texts; a new mode in the middle would
// change what the later positions stand for.
inline constexpr std::string_view Symmetry_Modes[] = {
    "Generated automatically from the symbol", "User defined",
    "Basis functions of the irreducible representations of the propagation vector group"};
// In the order of the Laue class numbers 1 to 14.
inline constexpr std::string_view Laue_Classes[] = {"-1",  "2/m", "mmm", "4/m",  "4/mmm", "-3 R", "-3m R",
                                                    "-3",  "-3m1", "-31m", "6/m", "6/mmm", "m3",   "m3m"};

// Each row holds two operators side by side, the first in columns 0 to 2 and the second in columns
// 3 to 5. With 24 rows that makes 48 operators. The second one's text is in column 4, three past
// the first one's.
inline constexpr kit::Column_Template Operator_Columns[] = {
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::String, "Symmetry"}, {kit::Column_Kind::Check_Box, "TR"},
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::String, "Symmetry"}, {kit::Column_Kind::Check_Box, "TR"},
};
// The same three columns as for the displacements apart from the middle heading, so code that
// reads one grid by column index can read the other.
inline constexpr kit::Column_Template Rotation_Columns[] = {
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::String, "Rotation"}, {kit::Column_Kind::Real, "Phase"}};
inline constexpr kit::Column_Template Displacement_Columns[] = {
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::String, "Displacement"}, {kit::Column_Kind::Real, "Phase"}};
inline constexpr kit::Column_Template Basis_Columns[] = {
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::String, "Expresion"}};
// The type of coefficient Ci: its list's first entry real, the second imaginary.
inline constexpr kit::Column_Template Coefficient_Columns[] = {
    {kit::Column_Kind::Integer, "Num"}, {kit::Column_Kind::Choice, "Coefficient Ci Type"}};
// The choice column itself holds no entries; this list has to be given to it. Index 0 is real and
// index 1 imaginary.
inline constexpr std::string_view Coefficient_Types[] = {"Real", "Imaginary"};

inline constexpr kit::Field_Template Dialog_148_Fields[] = {
    {Symmetry_Symbol, kit::Field_Kind::String, "Spacegroup:"},
    {Symmetry_Mode, kit::Field_Kind::Menu, "Symmetry Operators:"},
    {Symmetry_Automatic, kit::Field_Kind::Push_Button, "Symm.Op. Automatic"},
    {Symmetry_Tabs, kit::Field_Kind::Tab, "", {}, Symmetry_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};
// Inversion is not a row of the operator grid: the centrosymmetric box states that it is present,
// and its time reversal therefore has a box of its own instead of a TR cell.
inline constexpr kit::Field_Template Page_145_Fields[] = {
    {Symmetry_Laue, kit::Field_Kind::Menu, "Laue Class:"},
    {Symmetry_Centric, kit::Field_Kind::Check_Box, "Centrosymmetric Case"},
    {Symmetry_Count, kit::Field_Kind::Spinner, "Number of Symmetry Operators:"},
    {Operator_Grid, kit::Field_Kind::Grid, "", Operator_Columns},
    {Inversion_Reversal, kit::Field_Kind::Check_Box, "Time Reversal for Inversion operator"},
};
inline constexpr kit::Field_Template Page_149_Fields[] = {
    {Rotation_Count, kit::Field_Kind::Spinner, "Number of Magnetic Rotation Matrices for each symmetry operator:"},
    {Rotation_Grid, kit::Field_Kind::Grid, "", Rotation_Columns},
    {Displacement_Count, kit::Field_Kind::Spinner,
     "Number of Atomic Displacement rotation matrices for each symmetry operator:"},
    {Displacement_Grid, kit::Field_Kind::Grid, "", Displacement_Columns},
};
// The two grids have separate capacities, 200 rows for basis functions and 9 for coefficient
// types. One is sized by atoms and functions, the other by the coefficients Ci.
inline constexpr kit::Field_Template Page_150_Fields[] = {
    {Irrep_Count, kit::Field_Kind::Spinner, "Number of Irreducible Representations:"},
    {Irrep_Complex, kit::Field_Kind::Check_Box, "Complex basis functions"},
    {Basis_Count, kit::Field_Kind::Spinner, "Number of Atomic basis functions:"},
    {Basis_Grid, kit::Field_Kind::Grid, "", Basis_Columns},
    {Coefficient_Grid, kit::Field_Kind::Grid, "", Coefficient_Columns},
};

// ---- Dialog 168: the contribution of a phase to each pattern
inline constexpr int Dialog_Contribution = 168;
inline constexpr int Contribution_Tabs = 1170;
// Pattern n is on page 215 + n, so pattern 3 is page 218. Seven pages are the most patterns this
// dialog can show for a phase.
inline constexpr int Contribution_Pages[] = {216, 217, 218, 219, 220, 221, 222};
// The ids from here to 1318 exist once on each of the seven pages, since all of them use the same
// field table. A control has to be looked up within its page, or the answer may come from another
// pattern.
inline constexpr int Contributes_Box = 1300;
// The six ids run on without a gap, so id minus 1301 is the index into Pattern_Kinds: radio 1305
// is index 4 and stands for 3, the constant wavelength neutron calculation. The field table writes
// these ids out as numbers, so they do not follow a change made here.
inline constexpr int Pattern_Kind_1 = 1301;  // to 1306
// The combo's texts and Npr values come from Shape_Items in the pattern dialogs, of which the
// first thirteen apply. The fifth, at index 4, is the numerical profile with Npr 8.
inline constexpr int Contribution_Shape = 1307;
inline constexpr int Shape_File_Own = 1286;
inline constexpr int Shape_File_Global = 1288;
inline constexpr int Reflection_List = 1308;
inline constexpr int More_Box = 1568;
inline constexpr int Brindley_Field = 1309;
// Each label's id is that of its number field plus 3: 1313 goes with 1316. They are separate
// controls so that the wording can change while the number stays.
inline constexpr int Rmua_Field = 1313;
inline constexpr int Rmub_Field = 1314;
inline constexpr int Rmuc_Field = 1315;
inline constexpr int Rmua_Label = 1316;
inline constexpr int Rmub_Label = 1317;
inline constexpr int Rmuc_Label = 1318;

// The radios 1301 to 1306 in order, and the kind of pattern each stands for.
inline constexpr int Pattern_Kinds[] = {0, 1, -1, 2, 3, -3};

// The item of the peak-shape combo (the data-file page's table) that stands for a numerical
// profile; the fourteenth item is shown by no contribution tab.
inline constexpr int Numerical_Profile_Item = 5;

// Items of combo 1308 and the source of the reflection list each stands for.
struct Reflection_Item {
    std::string_view text;
    int irf;
};
// The satellite list, code -1, is the second item, so position and code differ from there on:
// index 2 is code 1 and index 5 is code 4. Items with codes 1 to 3 read their reflections from the
// HKL file, with more values per reflection as the code rises.
inline constexpr Reflection_Item Reflection_Items[] = {
    {"Automatically generated from the Space Group symbol", 0},
    {"Satellite reflections are generated automatically from Space group symbol", -1},
    {"H,K,L,Mult (read from CODFILn.HKL)", 1},
    {"H,K,L,Mult,Intensity (read from CODFILn.HKL)", 2},
    {"H,K,L,Mult, Freal, Fimag (read from CODFILn.HKL)", 3},
    {"Integrated Intensities", 4},
};
// Counted from 1, like Numerical_Profile_Item: the sixth item is Reflection_Items[5], whose irf is
// 4. Used as an index without subtracting 1 it would point past the end of the six entries.
inline constexpr int Integrated_Item = 6;

// The factor and divisor labels each have two wordings. The field table starts with Rmub_Text and
// Rmuc_Text; the weight label Rmua has one wording only.
inline constexpr std::string_view Rmub_Text = "Factor for excluding reflections [  I < Factor * Sigma(I) ]:";
inline constexpr std::string_view Rmuc_Text = "Weights are divided by reduced Chi**2 of precedent cycle:";
inline constexpr std::string_view Rmub_Integrated = "Factor for excluding reflections [ < Factor * Sigma(I)]: ";
inline constexpr std::string_view Rmuc_Integrated = "Weights are divide by reduced Chi**2 of precedent cycle: ";
inline constexpr std::string_view Cluster_I = " Reflections on same cluster: Condition I";
inline constexpr std::string_view Cluster_II = " Reflections on same cluster: Condition II";

// One table serves the seven pages 216 to 222, so a change here shows on all of them. The pattern
// kinds are group 1 and the shape file radios group 2, which keeps the two choices apart.
inline constexpr kit::Field_Template Contribution_Page_Fields[] = {
    {Contributes_Box, kit::Field_Kind::Check_Box, "Current Phase contributes to the pattern"},
    {-1, kit::Field_Kind::Label, "Type of Pattern"},
    {1301, kit::Field_Kind::Radio_Button, "X-Ray", {}, {}, 1},
    {1302, kit::Field_Kind::Radio_Button, "Neutron (Constant Wavelength)", {}, {}, 1},
    {1303, kit::Field_Kind::Radio_Button, "Neutron (T.O.F)", {}, {}, 1},
    {1304, kit::Field_Kind::Radio_Button, "Pattern Calculation (X-Ray)", {}, {}, 1},
    {1305, kit::Field_Kind::Radio_Button, "Pattern Calculation (Neutron - Constant Wavelength)", {}, {}, 1},
    {1306, kit::Field_Kind::Radio_Button, "Pattern Calculation (Neutron - T.O.F.)", {}, {}, 1},
    {Contribution_Shape, kit::Field_Kind::Menu, "Peak Shape"},
    {Shape_File_Own, kit::Field_Kind::Radio_Button, "Codefil.shp", {}, {}, 2},
    {Shape_File_Global, kit::Field_Kind::Radio_Button, "Global.shp", {}, {}, 2},
    {Reflection_List, kit::Field_Kind::Menu, "Reflection list:"},
    {More_Box, kit::Field_Kind::Check_Box,
     "Use special control of parameters for peak overlap, rejected reflections for current phase"},
    {Brindley_Field, kit::Field_Kind::Real, "Brindley coefficient:"},
    {Rmua_Label, kit::Field_Kind::Label, "Global weight of the integrated intensity data vs profile data:"},
    {Rmua_Field, kit::Field_Kind::Real, ""},
    {Rmub_Label, kit::Field_Kind::Label, Rmub_Text},
    {Rmub_Field, kit::Field_Kind::Real, ""},
    {Rmuc_Label, kit::Field_Kind::Label, Rmuc_Text},
    {Rmuc_Field, kit::Field_Kind::Real, ""},
};

inline constexpr kit::Field_Template Dialog_168_Fields[] = {
    {Contribution_Tabs, kit::Field_Kind::Tab, "", {}, Contribution_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// Rows 0, 1 and 5 are the outer dialogs and the rest are tab pages, among them seven rows that
// differ only in id and title. An eighth pattern would need a row here and its id in
// Contribution_Pages.
inline constexpr kit::Dialog_Template Phase_Dialogs[] = {
    {Dialog_Phases, "Phases Information", Dialog_101_Fields},
    {Dialog_Symmetry, "Symmetry Information", Dialog_148_Fields},
    {Page_Operators, "Symmetry operators", Page_145_Fields},
    {Page_Magnetic, "Magnetic/Displacement Operators", Page_149_Fields},
    {Page_Representations, "Irreducible representations", Page_150_Fields},
    {Dialog_Contribution, "Pattern Contribution Information", Dialog_168_Fields},
    {216, "Pattern 1", Contribution_Page_Fields},
    {217, "Pattern 2", Contribution_Page_Fields},
    {218, "Pattern 3", Contribution_Page_Fields},
    {219, "Pattern 4", Contribution_Page_Fields},
    {220, "Pattern 5", Contribution_Page_Fields},
    {221, "Pattern 6", Contribution_Page_Fields},
    {222, "Pattern 7", Contribution_Page_Fields},
};
// The indices depend on the order of the table above; putting a row before the contribution dialog
// would make index 5 a different one.
inline constexpr const kit::Dialog_Template& Phases_Template = Phase_Dialogs[0];
inline constexpr const kit::Dialog_Template& Symmetry_Template = Phase_Dialogs[1];
inline constexpr const kit::Dialog_Template& Contribution_Template = Phase_Dialogs[5];
// Compares the id in each of the three rows with the dialog it should be, so a moved row stops the
// build instead of opening the wrong dialog.
static_assert(Phases_Template.id == Dialog_Phases && Symmetry_Template.id == Dialog_Symmetry &&
              Contribution_Template.id == Dialog_Contribution);

}  // namespace bremtok::resources::lodsen
