// gnormix's dialogs: the main dialog (102) that holds the whole .red input and fills the main
// window, with the entries of its two drop-down lists, and the About box (104). Group boxes and
// static texts without an id of their own get negative ids.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::gnormix {

// Holds constant tables that describe two forms as data. Ids link the tables: a field row pairs an
// id with a kind and a caption, Dialogs pairs a dialog's number and title with its rows, and
// Twin_Controls picks out the ids that follow the Twin box. The rows of the two drop-down lists
// carry no entries, so Format_Entries and Twin_Type_Entries have to reach List_Format and
// List_Twin_Type separately. The limits and number formats at the end likewise sit outside the
// field rows.
inline constexpr int Dialog_Main = 102;
// An id says nothing about position: Field_Code (1004) stands in the table ahead of Field_Title
// (1002). What matters is that no two controls of the dialog share a number.
inline constexpr int Field_Code = 1004;
inline constexpr int Box_Powder = 1024;
inline constexpr int Field_Title = 1002;
inline constexpr int Field_Cell = 1006;
inline constexpr int Field_Space_Group = 1008;
inline constexpr int Field_Wavelength = 1016;
inline constexpr int Field_File = 1011;
inline constexpr int Button_Browse = 1012;
inline constexpr int List_Format = 1014;
inline constexpr int Field_Transformation = 1019;
inline constexpr int Box_Friedel = 1017;
inline constexpr int Field_Scale = 1045;
inline constexpr int Field_K_Vector = 1021;
// Belongs to the magnetic group, not to the twin's Spinner_Domains and Grid_Domains. It is absent
// from Twin_Controls, so the Twin box does not govern it.
inline constexpr int Box_Domains = 1022;
inline constexpr int Box_Twin = 1025;
// The twin labels have ids of their own, unlike other static texts, because Twin_Controls must
// reach a label to switch it together with its field.
inline constexpr int Label_Twin_Name = 1026;
inline constexpr int Field_Twin_Name = 1027;
inline constexpr int Label_Diffractometer = 1033;
inline constexpr int Field_Diffractometer = 1034;
inline constexpr int Label_Twin_Type = 1029;
inline constexpr int List_Twin_Type = 1030;
inline constexpr int Label_Twin_Space_Group = 1031;
inline constexpr int Field_Twin_Space_Group = 1032;
inline constexpr int Label_Domain_Count = 1035;
inline constexpr int Spinner_Domains = 1037;
inline constexpr int Grid_Domains = 1038;
// The UB labels lie two below their fields (1040 with 1042, 1041 with 1043), while the twin name's
// label lies one below (1026 with 1027). Do not compute a field's id from its label's.
inline constexpr int Label_UB_Matrix = 1040;
inline constexpr int Field_UB_Matrix = 1042;
inline constexpr int Label_UB_Transformation = 1041;
inline constexpr int Field_UB_Transformation = 1043;
// The dialog's help request comes as this push button.
inline constexpr int Button_Help = 9;

// A whole matrix is one text in one cell, so its numbers have to be split out of the string by
// whoever reads the grid.
inline constexpr kit::Column_Template Domain_Columns[] = {{kit::Column_Kind::String, "Matrix (row by row)"}};

// Row order gives the form's order. Outside the twin group a field carries its own caption; inside
// it the caption is a separate Label row and the field's own is empty.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {-1, kit::Field_Kind::Group_Box, "CodeFile"},
    {Field_Code, kit::Field_Kind::String, ""},
    {Box_Powder, kit::Field_Kind::Check_Box, "Create Output File for Powder Pattern Simulation in Bremtok"},
    {-2, kit::Field_Kind::Group_Box, "General Information"},
    {Field_Title, kit::Field_Kind::String, "Title:"},
    {Field_Cell, kit::Field_Kind::String, "Cell Parameters:"},
    {Field_Space_Group, kit::Field_Kind::String, "Space Group:"},
    {Field_Wavelength, kit::Field_Kind::Real, "Wavelength:"},
    {-3, kit::Field_Kind::Group_Box, "Reflections Information"},
    {Field_File, kit::Field_Kind::String, "File:"},
    {Button_Browse, kit::Field_Kind::Push_Button, "Browse..."},
    {List_Format, kit::Field_Kind::Menu, "Format:"},
    {Field_Transformation, kit::Field_Kind::String, "Transf. Matrix:"},
    {Box_Friedel, kit::Field_Kind::Check_Box, "Friedel Law is satisfied"},
    {Field_Scale, kit::Field_Kind::Real, "Scale Factor:"},
    {-4, kit::Field_Kind::Group_Box, "Magnetic Information"},
    {Field_K_Vector, kit::Field_Kind::String, "K-vector:"},
    {Box_Domains, kit::Field_Kind::Check_Box, "Average K-domains"},
    {-5, kit::Field_Kind::Group_Box, "TWIN Information"},
    {Box_Twin, kit::Field_Kind::Check_Box, "Twin"},
    {Label_Twin_Name, kit::Field_Kind::Label, "Name:"},
    {Field_Twin_Name, kit::Field_Kind::String, ""},
    {Label_Diffractometer, kit::Field_Kind::Label, "Diffractometer:"},
    {Field_Diffractometer, kit::Field_Kind::String, ""},
    {Label_Twin_Type, kit::Field_Kind::Label, "Type:"},
    {List_Twin_Type, kit::Field_Kind::Menu, ""},
    {Label_Twin_Space_Group, kit::Field_Kind::Label, "Space Group:"},
    {Field_Twin_Space_Group, kit::Field_Kind::String, ""},
    {Label_Domain_Count, kit::Field_Kind::Label, "N. Domains:"},
    {Spinner_Domains, kit::Field_Kind::Spinner, ""},
    {Grid_Domains, kit::Field_Kind::Grid, "", Domain_Columns},
    {Label_UB_Matrix, kit::Field_Kind::Label, "UB-Matrix:"},
    {Field_UB_Matrix, kit::Field_Kind::String, ""},
    {Label_UB_Transformation, kit::Field_Kind::Label, "UB-Matrix Transformation:"},
    {Field_UB_Transformation, kit::Field_Kind::String, ""},
};

inline constexpr int Dialog_About = 104;
// The row's caption is empty, so the table itself shows no version text; the positive id lets the
// label be addressed and filled.
inline constexpr int About_Version = 1047;

// The negative ids start again at -1, which works because ids need to differ only within one
// dialog. Id 1 is the standard Windows number for OK.
inline constexpr kit::Field_Template Dialog_104_Fields[] = {
    {-1, kit::Field_Kind::Label, "GUI Normix Program"},
    {-2, kit::Field_Kind::Label, "Data reduction of single-crystal reflections for Normix"},
    {About_Version, kit::Field_Kind::Label, ""},
    {-3, kit::Field_Kind::Label, "The Bremtok developers"},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Main, "Normix Input Data", Dialog_102_Fields},
    {Dialog_About, "About GUI Normix", Dialog_104_Fields},
};

// The twin controls, enabled exactly when the Twin box is checked.
inline constexpr std::array<int, 15> Twin_Controls = {
    Label_Twin_Name, Label_Diffractometer, Label_Twin_Type, Label_Twin_Space_Group, Label_Domain_Count,
    Label_UB_Matrix, Label_UB_Transformation, Field_Twin_Name, Field_Diffractometer, List_Twin_Type,
    Field_Twin_Space_Group, Spinner_Domains, Grid_Domains, Field_UB_Matrix, Field_UB_Transformation};

// List 1014: entry n is Data_Type n - 1.
inline constexpr std::array<std::string_view, 10> Format_Entries = {
    "h, k, l, F^2, sigma(F^2) (Shelx Format, HKL_T=0)",
    "h, k, l, Int, Sigma (Free Format, HKL_T=1)",
    "Numor, h, k, l, Int, Sigma, Gamma, Nu, Phi (C5 - Z91,Two lines/reflection, HKL_T=2)",
    "h, k, l, Int, Sigma, Code, 2Theta, Omega, Chi, Phi (Bremtok,HKL_T=3)",
    "Numor, h, k, l, Int, Sigma, Theta, Omega, Chi, Phi (TABU7 - hkl Integers, HKL_T=4)",
    "Numor, h, k, l, Int, Sigma, Theta, Omega, Chi, Phi (TABU7 - hkl reals, HKL_T=5)",
    "Numor, h, k, l, Int, Sigma, Theta, Omega, Chi, Phi (TABU7 - 1R8, HKL_T=6)",
    "h, k, l, F^2, Sigma(F^2), Code,  Lambda, 2Theta, Absorpt, Tbar (SXD-ISIS, HKL_T=7)",
    "Flipping Ratios - V5 (HKL_T=8)",
    "Numor,h,k,l,F2,SF2,Gamma,Omega,Chi,Phi (Ruvel, HKL_T=9)",
};
inline constexpr std::array<std::string_view, 3> Twin_Type_Entries = {"Type 1", "Type 2", "Type 3"};

// The upper bound of 24 domains lies below Grid_Max_Rows (100), so a domain count within these
// bounds fits the grid. Raise the two with that in mind.
inline constexpr int Domain_Spinner_Low = 0;
inline constexpr int Domain_Spinner_High = 24;
inline constexpr int Grid_Max_Rows = 100;
// A Fortran edit descriptor: 12 characters, five decimals, right-justified, so 1.5406 becomes
// 1.54060 after five blanks.
inline constexpr std::string_view Format_Wavelength = "(f12.5)";
// Four significant digits: 1 gives 1.000, while 0.00123 falls below 0.1 and takes the exponent
// form 0.1230E-02.
inline constexpr std::string_view Format_Scale = "(g12.4)";

}  // namespace bremtok::resources::gnormix
