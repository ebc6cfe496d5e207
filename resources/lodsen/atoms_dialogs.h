// The atoms pages a phase page's "Atoms" button opens: nuclear phases (dialog 174), magnetic
// phases by Fourier components (178), conical (183), nuclear and magnetic (185), modulated (189),
// rigid bodies (167) and symmetry modes (115); each page heads its grids as it opens.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// Builds, at compile time, the tables that describe the atoms pages: control ids, column lists for
// the grids, field lists, and a Dialog_Template for each page that ties them together. Constexpr
// helpers lay out the repeated column patterns, chiefly a Real value followed by a Check_Box, from
// a list of headings. Column lists go into the Grid fields and field lists into the dialog
// templates, so a list has to be declared ahead of the table that names it. Headings, choices and
// captions that depend on the phase are kept as separate lists for the pages to apply. Ids that
// several pages share come first; an id needs to be unique just within its dialog.
inline constexpr int Atoms_Count = 1356;
// Six of the seven pages have this button; the symmetry modes page 115 has none, so code shared by
// the pages can't count on finding it.
inline constexpr int Refine_Positions = 1269;
inline constexpr int Refine_Biso = 1509;
// Found on pages 174, 185, 189 and 115. Page 178 can show betas in its grid 1272 yet has no such
// button, and the conical and rigid-body pages have no betas grid.
inline constexpr int Refine_Baniso = 1510;
inline constexpr int Atoms_Fix_All = 1343;

// ---- Dialog 174: atoms of nuclear phases
inline constexpr int Dialog_Nuclear_Atoms = 174;
inline constexpr int Nuclear_Atoms_Grid = 1353;
// The symmetry modes page puts a label with this same id above its own betas grid 1064, so the id
// alone doesn't tell which page a label belongs to.
inline constexpr int Nuclear_Betas_Label = 1352;
inline constexpr int Nuclear_Betas_Grid = 1354;
inline constexpr int Nuclear_Sash_Label = 1011;
inline constexpr int Nuclear_Sash_Grid = 1355;

// The choices of the "Therm. Fact." column, in their order, and of the "SASH-Type" column.
inline constexpr std::string_view Thermal_Choices[] = {"Isotropic", "Anisotropic", "SpecFormFactor", "BIso -> BAniso"};
// A column of kind Choice gives just its kind and heading, so the items stand in lists like this
// one. Positions count from 0: Spherical is 0 and Cubic 1, and reordering the list changes what a
// stored position means.
inline constexpr std::string_view Sash_Choices[] = {"Spherical", "Cubic"};

// Label, type and the five pairs X, Y, Z, B and Occ, then the columns a page adds.
template <std::size_t N>
constexpr std::array<kit::Column_Template, 12 + N> Atom_Columns(std::string_view type,
                                                               std::array<kit::Column_Template, N> more)
{
    // Two text columns, ten for the five pairs and N added ones make 12 + N; the nuclear grid,
    // with N = 2, has 14.
    std::array<kit::Column_Template, 12 + N> c{};
    c[0] = {kit::Column_Kind::String, "Label"};
    c[1] = {kit::Column_Kind::String, type};
    constexpr std::string_view pairs[] = {"X", "Y", "Z", "B", "Occ"};
    for (std::size_t k = 0; k < 5; ++k) {
        // Pair k takes columns 2 + 2k and 3 + 2k: Z (k = 2) has its value in column 6 and its
        // check box in column 7, and Occ (k = 4) ends at column 11. Code that addresses a row by
        // column number depends on this spacing.
        c[2 + 2 * k] = {kit::Column_Kind::Real, pairs[k]};
        c[3 + 2 * k] = {kit::Column_Kind::Check_Box, ""};
    }
    // The added columns start right after the check box of Occ. With N = 0 the loop doesn't run
    // and the empty array is never indexed, which is what lets the conical and free-atom grids
    // pass {}.
    for (std::size_t k = 0; k < N; ++k) c[12 + k] = more[k];
    return c;
}
// N has to be written out, because a braced list can't tell the compiler the size of a std::array
// parameter. Therm. Fact. lands in column 12 and Species in column 13. Positions in the choice
// column follow Thermal_Choices, where Anisotropic is 1; in Magnetic_Thermal_Choices it is 2, so a
// position can't be carried from one list to the other.
inline constexpr auto Nuclear_Atom_Columns = Atom_Columns<2>(
    "Ntyp", {{{kit::Column_Kind::Choice, "Therm. Fact."}, {kit::Column_Kind::Integer, "Species"}}});

// Fourteen value pairs under the given headings.
constexpr std::array<kit::Column_Template, 28> Pair_Columns(std::array<std::string_view, 14> headings)
{
    // The 28 columns are twice the 14 headings, and the loop bound repeats that 14, so the three
    // numbers have to change together. A blank heading still gets its two columns.
    std::array<kit::Column_Template, 28> c{};
    for (std::size_t k = 0; k < 14; ++k) {
        // Heading k stands over column 2k, with its check box at 2k + 1: B23 (k = 5) is at columns
        // 10 and 11, and F14 (k = 13) ends the row at 26 and 27.
        c[2 * k] = {kit::Column_Kind::Real, headings[k]};
        c[2 * k + 1] = {kit::Column_Kind::Check_Box, ""};
    }
    return c;
}

// The headings of a betas grid: betas only (the grid cut to seven pairs, the seventh blank and
// read-only), form factors only, or both.
using Beta_Headings = std::array<std::string_view, 14>;
// The blanks are written out as single spaces to fill all 14 places; a place left out would hold
// an empty string instead. The first blank, at index 6, is the heading of column 12.
inline constexpr Beta_Headings Betas_Headings = {"B11", "B22", "B33", "B12", "B13", "B23", " ",
                                                 " ",   " ",   " ",   " ",   " ",   " ",   " "};
// F 1 takes the place that B11 has in the betas list, so changing from one set of headings to the
// other leaves the column positions as they are.
inline constexpr Beta_Headings Form_Factor_Headings = {"F 1", "F 2", "F 3", "F 4",  "F 5",  "F 6",  "F 7",
                                                       "F 8", "F 9", "F10", "F11", "F12", "F13", "F14"};
// The first six headings name both readings of a column: B11 and F1 share column 0, B23 and F6
// share column 10. From the seventh on there are form factors alone.
inline constexpr Beta_Headings Betas_Form_Factor_Headings = {"B11/F1", "B22/F2", "B33/F3", "B12/F4", "B13/F5",
                                                             "B23/F6", "F 7",    "F 8",    "F 9",    "F10",
                                                             "F11",    "F12",    "F13",    "F14"};
// Page 189 starts with this list, pages 174 and 185 with the next one. Both have 28 columns and
// differ in their headings alone.
inline constexpr auto Betas_Columns = Pair_Columns(Betas_Headings);
inline constexpr auto Betas_Form_Factor_Columns = Pair_Columns(Betas_Form_Factor_Headings);

// There are 19 columns and no check boxes, so the value and check box spacing of the other grids
// doesn't apply. Index column #n is at 6 + n: #1 is column 7 and #12 is column 18. N. Coeff. is
// column 5.
inline constexpr kit::Column_Template Sash_Columns[] = {
    {kit::Column_Kind::Choice, "SASH-Type"}, {kit::Column_Kind::String, "Matrix"},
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

// The betas columns are a parameter, so the other thirteen fields don't depend on which headings
// that grid starts with. The span takes a list of any length and refers to the caller's array
// without copying it.
constexpr std::array<kit::Field_Template, 14> Dialog_174_With(std::span<const kit::Column_Template> betas)
{
    // The order of the fields here is the order of the template: each label comes just before the
    // grid it heads. The return type fixes the count at 14, so one more field won't compile until
    // that number is raised too.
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
// The page starts with headings that fit both kinds of rows. Storing the result as a constexpr
// object gives Nuclear_Atoms_Dialog a lasting list to refer to, not the temporary a call returns.
inline constexpr auto Dialog_174_Fields = Dialog_174_With(Betas_Form_Factor_Columns);

// Dialog 174; the page heads its betas grid by the rows it holds.
inline constexpr kit::Dialog_Template Nuclear_Atoms_Dialog = {Dialog_Nuclear_Atoms, "Atoms Information", Dialog_174_Fields};

// ---- The pages of magnetic phases
inline constexpr int Dialog_Magnetic_Atoms = 178;
inline constexpr int Dialog_Conical_Atoms = 183;
inline constexpr int Dialog_Nuclear_Magnetic_Atoms = 185;
inline constexpr int Dialog_Modulated_Atoms = 189;
inline constexpr int Magnetic_Atoms_Grid = 1357, Magnetic_Moments_Grid = 1358, Magnetic_Other_Grid = 1272;
// Both labels have positive ids, because page 178 sets their text when it opens, unlike the fixed
// "List of Atoms" label with its id of -1.
inline constexpr int Magnetic_Moments_Label = 1406, Magnetic_Other_Label = 1397;
inline constexpr int Conical_Atoms_Grid = 1360, Conical_Cone_Grid = 1440;
inline constexpr int Nuclear_Magnetic_Atoms_Grid = 1362, Nuclear_Magnetic_Moments_Grid = 1363,
                     Nuclear_Magnetic_Betas_Grid = 1364;
inline constexpr int Modulated_Atoms_Grid = 1365, Modulated_Moments_Grid = 1366, Modulated_Betas_Grid = 1367,
                     Modulated_Waves_Grid = 1368;

// The "Therm. Fact." choices of kinds 10 and 15, in their order.
inline constexpr std::string_view Magnetic_Thermal_Choices[] = {"Isotropic",   "Magnetic",    "Anisotropic",
                                                                "Mag + Aniso", "Form Factor", "Biso -> BAniso"};

// Label, type, the moment's matrix and vector, five pairs, and the last columns of kinds 10 and 15.
constexpr std::array<kit::Column_Template, 16> Magnetic_Atom_Columns_With(std::string_view last)
{
    // Two Integer columns come between the type and X, so the pairs start at column 4, not at 2 as
    // in Atom_Columns: Z is at 8 and 9, Occ at 12 and 13. Therm. Fact. is column 14 and the column
    // headed by the argument is 15. Column numbers meant for the nuclear grid don't fit here.
    return {{{kit::Column_Kind::String, "Label"},     {kit::Column_Kind::String, "Ntyp"},
             {kit::Column_Kind::Integer, "Mag. Rot."}, {kit::Column_Kind::Integer, "Prog. Vec."},
             {kit::Column_Kind::Real, "X"},           {kit::Column_Kind::Check_Box, ""},
             {kit::Column_Kind::Real, "Y"},           {kit::Column_Kind::Check_Box, ""},
             {kit::Column_Kind::Real, "Z"},           {kit::Column_Kind::Check_Box, ""},
             {kit::Column_Kind::Real, "B"},           {kit::Column_Kind::Check_Box, ""},
             {kit::Column_Kind::Real, "Occ"},         {kit::Column_Kind::Check_Box, ""},
             {kit::Column_Kind::Choice, "Therm. Fact."}, {kit::Column_Kind::Integer, last}}};
}
inline constexpr auto Nuclear_Magnetic_Atom_Columns = Magnetic_Atom_Columns_With("Species");
// This differs from the list above in the heading of column 15 alone, so the same column numbers
// hold for both grids.
inline constexpr auto Modulated_Atom_Columns = Magnetic_Atom_Columns_With("Ndvk");
// A view of the first 14 of the 16 columns, ending with the check box of Occ, so page 178 has
// neither Therm. Fact. nor Species. The span owns nothing and relies on the static array it points
// into; a column inserted there before Occ would push the end of the pairs out of this view.
inline constexpr std::span<const kit::Column_Template> Magnetic_Atom_Columns{Nuclear_Magnetic_Atom_Columns.data(), 14};
// Twelve columns, with nothing after Occ. There are no Mag. Rot. and Prog. Vec. columns, so X is
// at column 2 as in the nuclear grid, not at 4 as on the other magnetic pages.
inline constexpr auto Conical_Atom_Columns = Atom_Columns<0>("NTyp", {});

// Seven value pairs: six moment headings and "MPhase".
constexpr std::array<kit::Column_Template, 14> Moment_Pair_Columns(std::array<std::string_view, 6> h)
{
    std::array<kit::Column_Template, 14> c{};
    for (std::size_t k = 0; k < 7; ++k) {
        // The test on k keeps h[6] from being read, since h has six entries; the seventh pair is
        // headed MPhase whatever the kind of moment. Iy (k = 4) is over column 8, MPhase over
        // column 12 with its check box at 13.
        c[2 * k] = {kit::Column_Kind::Real, k < 6 ? h[k] : std::string_view("MPhase")};
        c[2 * k + 1] = {kit::Column_Kind::Check_Box, ""};
    }
    return c;
}
// The six moment headings of each kind of moment; the pages head their moment grids with them.
using Moment_Headings = std::array<std::string_view, 6>;
// Place k in each of these lists heads column 2k, so place 3 is Ix, Im[M], Im[x], C4 or Im[m], all
// over column 6. The real half comes first and the imaginary half second, except in the
// coefficient list, which is simply numbered.
inline constexpr Moment_Headings Cartesian_Headings = {"Rx", "Ry", "Rz", "Ix", "Iy", "Iz"};
inline constexpr Moment_Headings Spherical_Headings = {"Re[M]", "Re[Phi]", "Re[Thet]", "Im[M]", "Im[Phi]", "Im[The]"};
inline constexpr Moment_Headings Complex_Headings = {"Re[x]", "Re[y]", "Re[z]", "Im[x]", "Im[y]", "Im[z]"};
inline constexpr Moment_Headings Coefficient_Headings = {"C1", "C2", "C3", "C4", "C5", "C6"};
inline constexpr Moment_Headings Polar_Headings = {"Re[m]", "Re[Phi]", "Re[Thet]", "Im[m]", "Im[Phi]", "Im[Thet]"};
// These three are what the pages start with: Cartesian on page 178, complex on 185 and polar on
// 189. All have 14 columns, so a page can change the headings without touching the layout.
inline constexpr auto Cartesian_Moments = Moment_Pair_Columns(Cartesian_Headings);
inline constexpr auto Complex_Moments = Moment_Pair_Columns(Complex_Headings);
inline constexpr auto Polar_Moments = Moment_Pair_Columns(Polar_Headings);

// Grid 1272: betas only, or the basis-function coefficients with "MPhase".
constexpr std::array<kit::Column_Template, 20> Other_Columns(std::array<std::string_view, 10> h)
{
    // Ten pairs make 20 columns. Unlike Moment_Pair_Columns, this adds no MPhase by itself; the
    // caller gives all ten headings, and Other_Coefficient_Headings puts MPhase last, over column
    // 18.
    std::array<kit::Column_Template, 20> c{};
    for (std::size_t k = 0; k < 10; ++k) {
        c[2 * k] = {kit::Column_Kind::Real, h[k]};
        c[2 * k + 1] = {kit::Column_Kind::Check_Box, ""};
    }
    return c;
}
using Other_Headings = std::array<std::string_view, 10>;
// The seven blanks keep the list at ten pairs, so the same grid has room for nine coefficients and
// MPhase. C1 then stands where B11 did, over column 0.
inline constexpr Other_Headings Other_Betas_Headings = {"B11", "B22", "B33", " ", " ", " ", " ", " ", " ", " "};
inline constexpr Other_Headings Other_Coefficient_Headings = {"C1", "C2", "C3", "C4", "C5", "C6", "C7", "C8", "C9", "MPhase"};
inline constexpr auto Other_Betas = Other_Columns(Other_Betas_Headings);
// The labels over the moment and other grids: betas, or basis-function coefficients (Isy -2).
inline constexpr std::string_view Moments_Caption = "Magnetic Parameters", Coefficient_Moments_Caption = " ";
// The first caption of each pair is the one dialog 178 starts with; the second takes its place
// when the grids show coefficients. The blank moments caption is a space, not an empty string.
inline constexpr std::string_view Other_Caption = "Other Parameters", Coefficients_Caption = "Basis Functions Coefficients";

// Five pairs from column 0, with no label column: Moment is at 0 and 1, Cone (Theta) at 8 and 9.
// The grid can't name its atoms by itself, so its rows have to be matched with the atoms grid by
// position.
inline constexpr kit::Column_Template Cone_Columns[] = {
    {kit::Column_Kind::Real, "Moment"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Beta"},         {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Phase"},        {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Cone (Phi)"},   {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Cone (Theta)"}, {kit::Column_Kind::Check_Box, ""},
};

// Seven pairs fill columns 0 to 13, DPhas being the last at 12 and 13. Dep and Dvek follow at 14
// and 15 and have no check box, so a loop over pairs must stop after the seventh.
inline constexpr kit::Column_Template Wave_Columns[] = {
    {kit::Column_Kind::Real, "Dx"},    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Dy"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Dz"},    {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Dxi"},   {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Dyi"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Dzi"},   {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "DPhas"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Integer, "Dep"},
    {kit::Column_Kind::Integer, "Dvek"},
};

// The dialogs below copy these entries by index, which keeps the ids 1, 2 and 9 the same on each
// of them. Dialog 174 is declared earlier and spells out its own three.
inline constexpr kit::Field_Template Ok_Cancel_Help[] = {
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {9, kit::Field_Kind::Push_Button, "Help"},
};

// The page heads its grids and labels for Jbt and Isy as it opens.
inline constexpr kit::Field_Template Dialog_178_Fields[] = {
    {-1, kit::Field_Kind::Label, "List of Atoms"},
    {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Magnetic_Atoms_Grid, kit::Field_Kind::Grid, "", Magnetic_Atom_Columns},
    {Magnetic_Moments_Label, kit::Field_Kind::Label, Moments_Caption},
    {Magnetic_Moments_Grid, kit::Field_Kind::Grid, "", Cartesian_Moments},
    {Magnetic_Other_Label, kit::Field_Kind::Label, Other_Caption},
    {Magnetic_Other_Grid, kit::Field_Kind::Grid, "", Other_Betas},
    {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
};

inline constexpr std::array<kit::Field_Template, 11> Dialog_183_Fields = {{
    {-1, kit::Field_Kind::Label, "List of Atoms"},
    {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Conical_Atoms_Grid, kit::Field_Kind::Grid, "", Conical_Atom_Columns},
    {Conical_Cone_Grid, kit::Field_Kind::Grid, "", Cone_Columns},
    {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
}};

// The page heads its moment and betas grids for Jbt, Isy and the stored atoms as it opens.
inline constexpr kit::Field_Template Dialog_185_Fields[] = {
    {-1, kit::Field_Kind::Label, "List of Atoms"},
    {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Nuclear_Magnetic_Atoms_Grid, kit::Field_Kind::Grid, "", Nuclear_Magnetic_Atom_Columns},
    {Nuclear_Magnetic_Moments_Grid, kit::Field_Kind::Grid, "", Complex_Moments},
    {Nuclear_Magnetic_Betas_Grid, kit::Field_Kind::Grid, "", Betas_Form_Factor_Columns},
    {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Refine_Baniso, kit::Field_Kind::Push_Button, "Refine B_aniso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
};

// The page heads its moment grid for Jbt as it opens.
inline constexpr kit::Field_Template Dialog_189_Fields[] = {
    {-1, kit::Field_Kind::Label, "List of Atoms"},
    {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Modulated_Atoms_Grid, kit::Field_Kind::Grid, "", Modulated_Atom_Columns},
    {Modulated_Moments_Grid, kit::Field_Kind::Grid, "", Polar_Moments},
    {Modulated_Betas_Grid, kit::Field_Kind::Grid, "", Betas_Columns},
    {Modulated_Waves_Grid, kit::Field_Kind::Grid, "", Wave_Columns},
    {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Refine_Baniso, kit::Field_Kind::Push_Button, "Refine B_aniso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
};

// Dialog 174 is declared before this and writes the same title itself, so a change of title has to
// be made in both places. The symmetry modes dialog has a title of its own.
inline constexpr std::string_view Atoms_Caption = "Atoms Information";
inline constexpr kit::Dialog_Template Magnetic_Atoms_Dialog = {Dialog_Magnetic_Atoms, Atoms_Caption, Dialog_178_Fields};
inline constexpr kit::Dialog_Template Conical_Atoms_Dialog = {Dialog_Conical_Atoms, Atoms_Caption, Dialog_183_Fields};
inline constexpr kit::Dialog_Template Nuclear_Magnetic_Atoms_Dialog = {Dialog_Nuclear_Magnetic_Atoms, Atoms_Caption,
                                                                       Dialog_185_Fields};
inline constexpr kit::Dialog_Template Modulated_Atoms_Dialog = {Dialog_Modulated_Atoms, Atoms_Caption, Dialog_189_Fields};

// ---- Dialog 167: rigid bodies
inline constexpr int Dialog_Rigid_Atoms = 167;
// This page counts free atoms and rigid blocks apart, each with its own spinner, and doesn't use
// Atoms_Count. Code shared by the atoms pages that looks for that spinner won't find it here.
inline constexpr int Rigid_Free_Count = 1411, Rigid_Free_Grid = 1361;
inline constexpr int Rigid_Block_Count = 1409, Rigid_Block_Grid = 1407;
// The internal-coordinates grid has no count spinner beside it, unlike the other two grids of the
// page; the atom numbers stand in the N. Atoms column of the block grid.
inline constexpr int Rigid_Z_Matrix = 1311, Rigid_Internal_Grid = 1408;

inline constexpr auto Free_Atom_Columns = Atom_Columns<0>("Ntyp", {});
// Six pairs follow the name and the atom count, pair k at 2 + 2k: X is at columns 2 and 3, Theta
// at 8 and 9, Chi at 12 and 13.
inline constexpr kit::Column_Template Block_Columns[] = {
    {kit::Column_Kind::String, "Name"},  {kit::Column_Kind::Integer, "N. Atoms"},
    {kit::Column_Kind::Real, "X"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Y"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Z"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Theta"},   {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Phi"},     {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Chi"},     {kit::Column_Kind::Check_Box, ""},
};
// One text column comes before the pairs, so values fall on odd columns and check boxes on even
// ones, the reverse of the block grid: R is at 1 and 2, Occ at 9 and 10, and N closes the row at
// 11.
inline constexpr kit::Column_Template Internal_Columns[] = {
    {kit::Column_Kind::String, "Type"}, {kit::Column_Kind::Real, "R"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Theta"},  {kit::Column_Kind::Check_Box, ""},   {kit::Column_Kind::Real, "Phi"},
    {kit::Column_Kind::Check_Box, ""},  {kit::Column_Kind::Real, "B"},       {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Occ"},    {kit::Column_Kind::Check_Box, ""},   {kit::Column_Kind::Integer, "N"},
};

// The three headings keep positive ids of their own, and 1010 serves as a label id in dialog 246
// too, which is harmless as the dialogs differ. There is no Refine B_aniso button, since none of
// the grids holds betas.
inline constexpr kit::Field_Template Dialog_167_Fields[] = {
    {1015, kit::Field_Kind::Label, "Free Atoms"},
    {Rigid_Free_Count, kit::Field_Kind::Spinner, "Number of free Atoms:"},
    {Rigid_Free_Grid, kit::Field_Kind::Grid, "", Free_Atom_Columns},
    {1050, kit::Field_Kind::Label, "Rigid Block Definition"},
    {Rigid_Block_Count, kit::Field_Kind::Spinner, "Number of rigid blocks:"},
    {Rigid_Block_Grid, kit::Field_Kind::Grid, "", Block_Columns},
    {1010, kit::Field_Kind::Label, "Internal Coordinates"},
    {Rigid_Z_Matrix, kit::Field_Kind::Check_Box, "Z Matrix Representation"},
    {Rigid_Internal_Grid, kit::Field_Kind::Grid, "", Internal_Columns},
    {Refine_Positions, kit::Field_Kind::Push_Button, "Refine Positions"},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
};
inline constexpr kit::Dialog_Template Rigid_Atoms_Dialog = {Dialog_Rigid_Atoms, Atoms_Caption, Dialog_167_Fields};

// ---- Dialog 115: symmetry modes
inline constexpr int Dialog_Mode_Atoms = 115;
inline constexpr int Mode_Atoms_Grid = 1028, Mode_Betas_Grid = 1064;
// Each count spinner belongs to the grid on the same line: 1062 to the polarisation vectors, 1061
// to the amplitudes. The atoms keep the shared Atoms_Count.
inline constexpr int Mode_Vector_Count = 1062, Mode_Vector_Grid = 1065;
inline constexpr int Mode_Amplitude_Count = 1061, Mode_Amplitude_Grid = 1066;
inline constexpr int Refine_Amplitudes = 1060, Fix_Amplitudes = 1063;

// From the seventh on the headings have no space, "F7" where Betas_Form_Factor_Headings has "F 7",
// so heading texts can't be compared between the two grids. The column positions are the same.
inline constexpr auto Mode_Betas_Columns = Pair_Columns(
    {"B11/F1", "B22/F2", "B33/F3", "B12/F4", "B13/F5", "B23/F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13", "F14"});
// Seven columns without a check box: a vector's components are at 3 to 5 and its coefficient at 6.
// Refinement is marked in the amplitude grid instead.
inline constexpr kit::Column_Template Vector_Columns[] = {
    {kit::Column_Kind::Integer, "Mode Number"}, {kit::Column_Kind::String, "Atom Label"},
    {kit::Column_Kind::String, "Irrep Label"},  {kit::Column_Kind::Real, "Vx"},
    {kit::Column_Kind::Real, "Vy"},             {kit::Column_Kind::Real, "Vz"},
    {kit::Column_Kind::Real, "Coefficient"},
};
// The amplitude is column 1 and its check box column 2, as the label comes first.
inline constexpr kit::Column_Template Amplitude_Columns[] = {
    {kit::Column_Kind::String, "Label Amplitude"}, {kit::Column_Kind::Real, "Amplitude"},
    {kit::Column_Kind::Check_Box, ""},             {kit::Column_Kind::Integer, "VSR Output"},
};

// Two buttons read "Fix All", one for atoms and one for amplitudes, so they can be told apart by
// id alone. The two fixed headings use -1 and -2 to stay distinct within the dialog. The atoms
// grid shares the 14 columns of dialog 174, but there is no Refine Positions button.
inline constexpr kit::Field_Template Dialog_115_Fields[] = {
    {-1, kit::Field_Kind::Label, "List of Atoms"},
    {Atoms_Count, kit::Field_Kind::Spinner, "Number of Atoms:"},
    {Mode_Atoms_Grid, kit::Field_Kind::Grid, "", Nuclear_Atom_Columns},
    {Nuclear_Betas_Label, kit::Field_Kind::Label, "Anisotropic Thermal Factors / Form Factors"},
    {Mode_Betas_Grid, kit::Field_Kind::Grid, "", Mode_Betas_Columns},
    {Refine_Biso, kit::Field_Kind::Push_Button, "Refine B_iso"},
    {Refine_Baniso, kit::Field_Kind::Push_Button, "Refine B_aniso"},
    {Atoms_Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {-2, kit::Field_Kind::Label, "Symmetry Modes Information"},
    {Mode_Vector_Count, kit::Field_Kind::Spinner, "Number of Polarisation Vectors"},
    {Mode_Vector_Grid, kit::Field_Kind::Grid, "", Vector_Columns},
    {Mode_Amplitude_Count, kit::Field_Kind::Spinner, "Number of Symmetry Modes"},
    {Mode_Amplitude_Grid, kit::Field_Kind::Grid, "", Amplitude_Columns},
    {Refine_Amplitudes, kit::Field_Kind::Push_Button, "Refine Mode Amplitudes"},
    {Fix_Amplitudes, kit::Field_Kind::Push_Button, "Fix All"},
    Ok_Cancel_Help[0], Ok_Cancel_Help[1], Ok_Cancel_Help[2],
};
inline constexpr kit::Dialog_Template Mode_Atoms_Dialog = {Dialog_Mode_Atoms, "Atoms information (Symmetry Modes)",
                                                           Dialog_115_Fields};

}  // namespace bremtok::resources::lodsen
