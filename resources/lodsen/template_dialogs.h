// The template dialog 213 of a simple calculation, with its cell and atoms pages 252 and 259.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// Describes a dialog that collects what a simple pattern calculation needs: the kind of radiation,
// the source of the instrumental resolution, and a structure that is typed in or imported. The
// outer dialog holds the choices, the import buttons and a tab field, and the tab leads through
// Template_Pages to the two pages with the structure's grids. Template_Dialogs ties the three ids
// to their titles and field arrays, so the pages are listed in two places that must agree.
inline constexpr int Dialog_Calculation_Template = 213;
inline constexpr int Template_Xray = 1377;
inline constexpr int Template_Neutron = 1379;
inline constexpr int Template_Tof = 1384;
inline constexpr int Template_Default = 1245;
inline constexpr int Template_Irf = 1450;
inline constexpr int Template_Irf_Name = 1370;
// The same number as Irf_Browse of dialog 305. Control ids are distinct only within a dialog, so
// the dialog has to be known before 1105 means one button.
inline constexpr int Template_Browse = 1105;
inline constexpr int Template_Ascii = 1456;
inline constexpr int Template_Cif = 1452;
inline constexpr int Template_Shelx = 1451;
inline constexpr int Template_Tabs = 1388;
inline constexpr int Page_Template_Cell = 252;
inline constexpr int Page_Template_Atoms = 259;
inline constexpr int Template_Pages[] = {Page_Template_Cell, Page_Template_Atoms};
inline constexpr int Template_Help = 9;

inline constexpr int Template_Cell = 1372;
inline constexpr int Template_Group = 1373;
inline constexpr int Template_Magnetic = 1375;
inline constexpr int Template_Operator_Count = 1390;
inline constexpr int Template_Operators = 1376;
inline constexpr int Template_Atoms = 1374;
inline constexpr int Template_Moments = 1395;
// The grid templates list columns but no row counts, so a bound on rows has to be a constant of
// its own.
inline constexpr int Template_Max_Rows = 100;

inline constexpr kit::Column_Template Template_Cell_Columns[] = {
    {kit::Column_Kind::Real, "a"},    {kit::Column_Kind::Real, "b"},    {kit::Column_Kind::Real, "c"},
    {kit::Column_Kind::Real, "alpha"}, {kit::Column_Kind::Real, "beta"}, {kit::Column_Kind::Real, "gamma"}};
// All three columns are text, the phase included, so a number in it has to be parsed from the
// cell. In the moments grid the phase is a real column.
inline constexpr kit::Column_Template Template_Operator_Columns[] = {
    {kit::Column_Kind::String, "Num"}, {kit::Column_Kind::String, "Symmetry"}, {kit::Column_Kind::String, "Phase"}};
inline constexpr kit::Column_Template Template_Atom_Columns[] = {
    {kit::Column_Kind::String, "Name"}, {kit::Column_Kind::String, "Type"}, {kit::Column_Kind::Real, "X"},
    {kit::Column_Kind::Real, "Y"},      {kit::Column_Kind::Real, "Z"},      {kit::Column_Kind::Real, "B"},
    {kit::Column_Kind::Real, "Occ"}};
// The row has no name column, so it does not say which atom it belongs to; only its position can
// link it to a row of the atoms grid. The real parts fill columns 0 to 2 and the imaginary parts 3
// to 5, so component c has its imaginary part at c + 3.
inline constexpr kit::Column_Template Template_Moment_Columns[] = {
    {kit::Column_Kind::Real, "Rx"}, {kit::Column_Kind::Real, "Ry"}, {kit::Column_Kind::Real, "Rz"},
    {kit::Column_Kind::Real, "Ix"}, {kit::Column_Kind::Real, "Iy"}, {kit::Column_Kind::Real, "Iz"},
    {kit::Column_Kind::Real, "MPhase"}};

// The last number of a radio button is its group. The three radiation types form group 1 and the
// two resolution choices group 2, so picking "IRF File" leaves the radiation alone. The empty
// braces fill the places of columns and pages, which a radio button does not have.
inline constexpr kit::Field_Template Dialog_213_Fields[] = {
    {-1, kit::Field_Kind::Label, "Type"},
    {Template_Xray, kit::Field_Kind::Radio_Button, "Xray", {}, {}, 1},
    {Template_Neutron, kit::Field_Kind::Radio_Button, "Neutron", {}, {}, 1},
    {Template_Tof, kit::Field_Kind::Radio_Button, "T.O.F.", {}, {}, 1},
    {-2, kit::Field_Kind::Label, "Instrumental Resolution File"},
    {Template_Default, kit::Field_Kind::Radio_Button, "Default values", {}, {}, 2},
    {Template_Irf, kit::Field_Kind::Radio_Button, "IRF File", {}, {}, 2},
    {Template_Irf_Name, kit::Field_Kind::String, ""},
    {Template_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-3, kit::Field_Kind::Label, "Import Files"},
    {Template_Ascii, kit::Field_Kind::Push_Button, "Ascii"},
    {Template_Cif, kit::Field_Kind::Push_Button, "Cif"},
    {Template_Shelx, kit::Field_Kind::Push_Button, "Shelx"},
    {Template_Tabs, kit::Field_Kind::Tab, "", {}, Template_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Template_Help, kit::Field_Kind::Push_Button, "Help"},
};

// The labels start again at -1, as in dialog 213: negative ids need to differ only within one
// field array.
inline constexpr kit::Field_Template Page_252_Fields[] = {
    {Template_Cell, kit::Field_Kind::Grid, "", Template_Cell_Columns},
    {-1, kit::Field_Kind::Label, "Space Group:"},
    {Template_Group, kit::Field_Kind::String, ""},
    {Template_Magnetic, kit::Field_Kind::Check_Box, "Magnetic Phase"},
    {-2, kit::Field_Kind::Label, "Number of total Operators:"},
    {Template_Operator_Count, kit::Field_Kind::Spinner, ""},
    {Template_Operators, kit::Field_Kind::Grid, "", Template_Operator_Columns},
};

inline constexpr kit::Field_Template Page_259_Fields[] = {
    {Template_Atoms, kit::Field_Kind::Grid, "", Template_Atom_Columns},
    {Template_Moments, kit::Field_Kind::Grid, "", Template_Moment_Columns},
};

inline constexpr kit::Dialog_Template Template_Dialogs[] = {
    {Dialog_Calculation_Template, "Simple Calculation Template", Dialog_213_Fields},
    {Page_Template_Cell, "Cell Parameters/ SpaceGroup", Page_252_Fields},
    {Page_Template_Atoms, "Atoms Information", Page_259_Fields},
};

}  // namespace bremtok::resources::lodsen
