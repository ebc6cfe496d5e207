// The atoms pages a phase page's "Atoms" button opens: the page of nuclear phases, dialog 174,
// with its betas and form-factor grid in each of its heading sets.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

inline constexpr int Atoms_Count = 1356;
inline constexpr int Refine_Positions = 1269;
inline constexpr int Refine_Biso = 1509;
inline constexpr int Refine_Baniso = 1510;
inline constexpr int Atoms_Fix_All = 1343;

// ---- Dialog 174: atoms of nuclear phases
inline constexpr int Dialog_Nuclear_Atoms = 174;
inline constexpr int Nuclear_Atoms_Grid = 1353;
inline constexpr int Nuclear_Betas_Label = 1352;
inline constexpr int Nuclear_Betas_Grid = 1354;
inline constexpr int Nuclear_Sash_Label = 1011;
inline constexpr int Nuclear_Sash_Grid = 1355;

// The choices of the "Therm. Fact." column, in their order.
inline constexpr std::string_view Thermal_Choices[] = {"Isotropic", "Anisotropic", "SpecFormFactor", "BIso -> BAniso"};

inline constexpr kit::Column_Template Nuclear_Atom_Columns[] = {
    {kit::Column_Kind::String, "Label"}, {kit::Column_Kind::String, "Ntyp"},
    {kit::Column_Kind::Real, "X"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Y"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Z"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "B"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Occ"},     {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::String, "Therm. Fact."}, {kit::Column_Kind::Integer, "Species"},
};

// Fourteen value pairs under the given headings.
constexpr std::array<kit::Column_Template, 28> Pair_Columns(std::array<std::string_view, 14> headings)
{
    std::array<kit::Column_Template, 28> c{};
    for (std::size_t k = 0; k < 14; ++k) {
        c[2 * k] = {kit::Column_Kind::Real, headings[k]};
        c[2 * k + 1] = {kit::Column_Kind::Check_Box, ""};
    }
    return c;
}

// The kit neither cuts a grid nor sets a heading at run time: each heading set is a grid of its
// own, betas only (pairs 7 to 14 blank and read-only), form factors only, or both.
inline constexpr auto Betas_Columns = Pair_Columns(
    {"B11", "B22", "B33", "B12", "B13", "B23", " ", " ", " ", " ", " ", " ", " ", " "});
inline constexpr auto Form_Factor_Columns = Pair_Columns(
    {"F 1", "F 2", "F 3", "F 4", "F 5", "F 6", "F 7", "F 8", "F 9", "F10", "F11", "F12", "F13", "F14"});
inline constexpr auto Betas_Form_Factor_Columns = Pair_Columns(
    {"B11/F1", "B22/F2", "B33/F3", "B12/F4", "B13/F5", "B23/F6", "F 7", "F 8", "F 9", "F10", "F11", "F12", "F13", "F14"});

inline constexpr kit::Column_Template Sash_Columns[] = {
    {kit::Column_Kind::String, "SASH-Type"}, {kit::Column_Kind::String, "Matrix"},
    {kit::Column_Kind::Real, "j=1"},        {kit::Column_Kind::Real, "j=2"},
    {kit::Column_Kind::Real, "j=3"},        {kit::Column_Kind::Integer, "N. Coeff."},
    {kit::Column_Kind::String, "Indices"},  {kit::Column_Kind::Integer, "#1"},
    {kit::Column_Kind::Integer, "#2"},      {kit::Column_Kind::Integer, "#3"},
    {kit::Column_Kind::Integer, "#4"},      {kit::Column_Kind::Integer, "#5"},
    {kit::Column_Kind::Integer, "#6"},      {kit::Column_Kind::Integer, "#7"},
    {kit::Column_Kind::Integer, "#8"},      {kit::Column_Kind::Integer, "#9"},
    {kit::Column_Kind::Integer, "#10"},     {kit::Column_Kind::Integer, "#11"},
    {kit::Column_Kind::Integer, "#12"},
};

constexpr std::array<kit::Field_Template, 14> Dialog_174_With(std::span<const kit::Column_Template> betas)
{
    return {{
        {-1, kit::Field_Kind::Label, "List of Atoms"},
        {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
        {Nuclear_Atoms_Grid, kit::Field_Kind::Grid, "", Nuclear_Atom_Columns},
        {Nuclear_Betas_Label, kit::Field_Kind::Label, "Anisotropic Thermal Factors / Form Factors"},
        {Nuclear_Betas_Grid, kit::Field_Kind::Grid, "", betas},
        {Nuclear_Sash_Label, kit::Field_Kind::Label, "Special Form Factors"},
        {Nuclear_Sash_Grid, kit::Field_Kind::Grid, "", Sash_Columns},
        {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
        {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
        {Refine_Baniso, kit::Field_Kind::Push_Button, "Refine B_aniso"},
        {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
        {1, kit::Field_Kind::Push_Button, "OK"},
        {2, kit::Field_Kind::Push_Button, "Cancel"},
        {9, kit::Field_Kind::Push_Button, "Help"},
    }};
}
inline constexpr auto Dialog_174_Betas_Fields = Dialog_174_With(Betas_Columns);
inline constexpr auto Dialog_174_Form_Factor_Fields = Dialog_174_With(Form_Factor_Columns);
inline constexpr auto Dialog_174_Both_Fields = Dialog_174_With(Betas_Form_Factor_Columns);

// Dialog 174 by the rows its betas grid opens with: betas only (or none), form factors only, both.
inline constexpr kit::Dialog_Template Nuclear_Atoms_Dialogs[] = {
    {Dialog_Nuclear_Atoms, "Atoms Information", Dialog_174_Betas_Fields},
    {Dialog_Nuclear_Atoms, "Atoms Information", Dialog_174_Form_Factor_Fields},
    {Dialog_Nuclear_Atoms, "Atoms Information", Dialog_174_Both_Fields},
};

}  // namespace bremtok::resources::lodsen
