// The restraints dialog 139 and its five tab pages: range limits 294, linear restraints 296,
// distance 297, angle 311 and moment 312 restraints of a phase; and the texts of the rotations
// a restraint's operator code selects.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// ---- Dialog 139
inline constexpr int Dialog_Restraints = 139;
inline constexpr int Restraint_Tabs = 1508;
inline constexpr int Restraints_Help = 9;
inline constexpr int Limits_Page = 294, Linear_Page = 296, Distance_Page = 297, Angle_Page = 311, Moment_Page = 312;
// The ids are not consecutive, so a page cannot be computed from a tab index by adding an offset:
// index 2 is 297 but index 3 is 311. The array has to be read instead.
inline constexpr int Restraint_Pages[] = {Limits_Page, Linear_Page, Distance_Page, Angle_Page, Moment_Page};

inline constexpr int Limits_Count = 1214, Limits_Grid = 1215;
inline constexpr int Linear_Count = 1371, Linear_Grid = 1427;
inline constexpr int Distance_Count = 1256, Distance_Grid = 1320;
inline constexpr int Angle_Count = 1257, Angle_Grid = 1319;
inline constexpr int Moment_Count = 1258, Moment_Grid = 1261;
// Pages 297, 311 and 312 each carry this pair, so three spinners and three name labels share two
// ids, and a lookup needs the page too. Pages 294 and 296 have no phase field.
inline constexpr int Restraint_Phase = 1507, Restraint_Phase_Name = 1254;

// A "Variable" cell chooses among the refined names, a "Rotation Part" cell among the rotations.
inline constexpr kit::Column_Template Limits_Columns[] = {
    {kit::Column_Kind::Choice, "Variable"}, {kit::Column_Kind::Real, "Low Limit"}, {kit::Column_Kind::Real, "High Limit"},
    {kit::Column_Kind::Real, "Step"},       {kit::Column_Kind::Check_Box, "BP"},
};
// Four leading columns are followed by ten pairs of coefficient and variable, 24 columns in all.
// Counted from 0, pair n has its coefficient at 2n + 2 and its variable at 2n + 3: pair 3 sits at
// columns 8 and 9, pair 10 at 22 and 23. A new leading column would shift every pair, and a
// relation with more than ten terms does not fit in a row.
inline constexpr kit::Column_Template Linear_Columns[] = {
    {kit::Column_Kind::String, "Name"},      {kit::Column_Kind::Integer, "N. Coeff"},
    {kit::Column_Kind::Real, "Value"},       {kit::Column_Kind::Real, "Sigma"},
    {kit::Column_Kind::Real, "Coeff 1"},     {kit::Column_Kind::Choice, "Variable 1"},
    {kit::Column_Kind::Real, "Coeff 2"},     {kit::Column_Kind::Choice, "Variable 2"},
    {kit::Column_Kind::Real, "Coeff 3"},     {kit::Column_Kind::Choice, "Variable 3"},
    {kit::Column_Kind::Real, "Coeff 4"},     {kit::Column_Kind::Choice, "Variable 4"},
    {kit::Column_Kind::Real, "Coeff 5"},     {kit::Column_Kind::Choice, "Variable 5"},
    {kit::Column_Kind::Real, "Coeff 6"},     {kit::Column_Kind::Choice, "Variable 6"},
    {kit::Column_Kind::Real, "Coeff 7"},     {kit::Column_Kind::Choice, "Variable 7"},
    {kit::Column_Kind::Real, "Coeff 8"},     {kit::Column_Kind::Choice, "Variable 8"},
    {kit::Column_Kind::Real, "Coeff 9"},     {kit::Column_Kind::Choice, "Variable 9"},
    {kit::Column_Kind::Real, "Coeff 10"},    {kit::Column_Kind::Choice, "Variable 10"},
};
// Atom #1 has no rotation or translation columns; those belong to atom #2 alone. The rotation cell
// draws on Rotation_Options, where the two headers make the step from option to code uneven:
// option 5 is code 3 (5 - 2), while option 28, past the second header, is code 25 (28 - 3). The
// blank and the headers have no code.
inline constexpr kit::Column_Template Distance_Columns[] = {
    {kit::Column_Kind::String, "Atom #1"},       {kit::Column_Kind::String, "Atom #2"},
    {kit::Column_Kind::Choice, "Rotation Part #2"}, {kit::Column_Kind::Check_Box, "C"},
    {kit::Column_Kind::String, "Traslation #2"}, {kit::Column_Kind::Real, "Distance"},
    {kit::Column_Kind::Real, "Sigma"},
};
// Two columns are headed "C", at index 4 for atom #2 and at 6 for atom #3, so they have to be told
// apart by position. Each stands directly after the rotation of its atom, whereas the two
// translations follow together at 7 and 8.
inline constexpr kit::Column_Template Angle_Columns[] = {
    {kit::Column_Kind::String, "Atom #1"},          {kit::Column_Kind::String, "Atom #2"},
    {kit::Column_Kind::String, "Atom #3"},          {kit::Column_Kind::Choice, "Rotation Part #2"},
    {kit::Column_Kind::Check_Box, "C"},             {kit::Column_Kind::Choice, "Rotarion Part #3"},
    {kit::Column_Kind::Check_Box, "C"},             {kit::Column_Kind::String, "Traslation #2"},
    {kit::Column_Kind::String, "Traslation #3"},    {kit::Column_Kind::Real, "Angle"},
    {kit::Column_Kind::Real, "Sigma"},
};
// A single atom and no symmetry columns, so a row here needs no rotation code, unlike the distance
// and angle rows.
inline constexpr kit::Column_Template Moment_Columns[] = {
    {kit::Column_Kind::String, "Atom"}, {kit::Column_Kind::Real, "Moment"}, {kit::Column_Kind::Real, "Sigma"}};

// The five pages share one pattern, a spinner for the number of relations above the grid that
// lists them. The caption sits on the spinner itself, so these pages need no separate labels with
// negative ids.
inline constexpr kit::Field_Template Page_294_Fields[] = {
    {Limits_Count, kit::Field_Kind::Spinner, "Number of  Range Limiting relations:"},
    {Limits_Grid, kit::Field_Kind::Grid, "", Limits_Columns},
};
inline constexpr kit::Field_Template Page_296_Fields[] = {
    {Linear_Count, kit::Field_Kind::Spinner, "Number of linear restrains:"},
    {Linear_Grid, kit::Field_Kind::Grid, "", Linear_Columns},
};
// The phase spinner comes ahead of the count and the grid, since both of those belong to the phase
// it shows. The name label starts empty and has an id of its own, through which its text can be
// set.
inline constexpr kit::Field_Template Page_297_Fields[] = {
    {Restraint_Phase, kit::Field_Kind::Spinner, "Phase:"},
    {Restraint_Phase_Name, kit::Field_Kind::Label, ""},
    {Distance_Count, kit::Field_Kind::Spinner, "Number of Distance Restraints:"},
    {Distance_Grid, kit::Field_Kind::Grid, "", Distance_Columns},
};
inline constexpr kit::Field_Template Page_311_Fields[] = {
    {Restraint_Phase, kit::Field_Kind::Spinner, "Phase:"},
    {Restraint_Phase_Name, kit::Field_Kind::Label, ""},
    {Angle_Count, kit::Field_Kind::Spinner, "Number of Angle Restraints:"},
    {Angle_Grid, kit::Field_Kind::Grid, "", Angle_Columns},
};
inline constexpr kit::Field_Template Page_312_Fields[] = {
    {Restraint_Phase, kit::Field_Kind::Spinner, "Phase:"},
    {Restraint_Phase_Name, kit::Field_Kind::Label, ""},
    {Moment_Count, kit::Field_Kind::Spinner, "Number of Magnetic Moment Restraints:"},
    {Moment_Grid, kit::Field_Kind::Grid, "", Moment_Columns},
};

// The Pendrake calculation dialogs also have a dialog 139 and an array of this name. The
// namespaces keep the two arrays apart, but the number alone does not tell which dialog is meant.
inline constexpr kit::Field_Template Dialog_139_Fields[] = {
    {Restraint_Tabs, kit::Field_Kind::Tab, "", {}, Restraint_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Restraints_Help, kit::Field_Kind::Push_Button, "Help"},
};

// Each id in Restraint_Pages needs its entry here, because the tab field holds nothing but the
// ids; titles and fields come from this list.
inline constexpr kit::Dialog_Template Restraint_Dialogs[] = {
    {Dialog_Restraints, "Restraints Information", Dialog_139_Fields},
    {Limits_Page, "Range Limits  Relations", Page_294_Fields},
    {Linear_Page, "Linear Restraints Relations", Page_296_Fields},
    {Distance_Page, "Atoms distance restraints", Page_297_Fields},
    {Angle_Page, "Atoms angle restraints", Page_311_Fields},
    {Moment_Page, "Magnetic momements restraints", Page_312_Fields},
};

// The options of a "Rotation Part" list, option k at [k - 1]: 1 blank, 2 and 27 headers, 3 to 26
// the codes 1 to 24, 28 to 39 the codes 25 to 36.
inline constexpr std::array<std::string_view, 39> Rotation_Options = {
    "",               "Non-Hexagonal Frames", "( x, y, z)",      "(-x,-y, z)",      "(-x, y,-z)",
    "( x,-y,-z)",     "( z, x, y)",           "( z,-x,-y)",      "(-z,-x, y)",      "(-z, x,-y)",
    "( y, z, x)",     "(-y, z,-x)",           "( y,-z,-x)",      "(-y,-z, x)",      "( y, x,-z)",
    "(-y,-x,-z)",     "( y,-x, z)",           "(-y, x, z)",      "( x, z,-y)",      "(-x, z, y)",
    "(-x,-z,-y)",     "( x,-z, y)",           "( z, y,-x)",      "( z,-y, x)",      "(-z, y, x)",
    "(-z,-y,-x)",     "Hexagonal Frames",     "( x,    y, z)",   "(  -y, x-y, z)",  "(-x+y,-x  , z)",
    "(-x   ,   -y, z)", "(   y,-x+y, z)",     "( x-y, x  , z)",  "(    y, x  ,-z)", "( x-y,   -y,-z)",
    "(-x   ,-x+y,-z)", "(   -y,-x   ,-z)",    "(-x+y,   y,-z)",  "( x   , x-y,-z)",
};

}  // namespace bremtok::resources::lodsen
