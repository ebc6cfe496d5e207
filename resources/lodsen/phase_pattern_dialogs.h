// The pages of a phase's refinable values that the refinement dialog's phase pages open: the
// profile parameters 200 (with a variant of page 143 for each width of its FWHM grid and of page
// 266 for each caption of its tab; other headings are set as the page opens), the
// integrated intensities 194, the further parameters 172 and the propagation vectors 170.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/refinement_dialogs.h"

namespace bremtok::resources::lodsen {

// Value and check-box columns, one pair a heading.
template <std::size_t N>
constexpr std::array<kit::Column_Template, 2 * N> Pairs(const std::array<std::string_view, N>& headings)
{
    // Value initialisation gives every column a defined state before the loop overwrites it. The
    // result always has 2 * N columns.
    std::array<kit::Column_Template, 2 * N> c{};
    // Heading i lands in column 2 * i and its check box in 2 * i + 1, counted from 0. Pairs<2> of
    // "Scale" and "Overall B-factor" gives Scale, box, Overall B-factor, box, so the second value
    // is column 2, not 1.
    for (std::size_t i = 0; i < N; ++i) {
        c[2 * i] = {kit::Column_Kind::Real, headings[i]};
        c[2 * i + 1] = {kit::Column_Kind::Check_Box, ""};
    }
    return c;
}

// ---- Dialog 200: profile parameters
inline constexpr int Dialog_Profile = 200;
// Field ids are distinct within one dialog or page only. Sl_Dl_Grid is 1383 on page 266, and so is
// Phase_Hkl_Shifts on the phase pages, so a field is found by its page and id together.
inline constexpr int Factors_Grid = 1266;
inline constexpr int Profile_Cell_Grid = 1378;
inline constexpr int Profile_Tabs = 1441;
inline constexpr int Page_Fwhm = 143;
inline constexpr int Page_Asymmetry = 266;
inline constexpr int Page_Orientation = 287;
inline constexpr int Fwhm_Grid = 1381;
inline constexpr int Shape_Grid = 1380;
inline constexpr int Second_Wavelength = 1104;
inline constexpr int Second_Grid = 1222;
inline constexpr int Asymmetry_Grid = 1382;
inline constexpr int Sl_Dl_Grid = 1383;
inline constexpr int Asymmetry_Grid_2 = 1384;
inline constexpr int Orientation_Grid = 1068;
inline constexpr int Orientation_Axes = 1511;
inline constexpr int Orientation_Steps = 1512;
inline constexpr int Axes_Grid = 1069;

// The order here is the order of the page ids handed to the Profile_Tabs field: FWHM first, then
// asymmetry, then orientation.
inline constexpr int Profile_Pages[] = {Page_Fwhm, Page_Asymmetry, Page_Orientation};

// The count has to be spelled out, as the compiler can't deduce N from a braced list. One heading
// too many fails to compile, while one too few compiles and leaves the last value column with an
// empty heading.
inline constexpr auto Factors_Columns = Pairs<2>({"Scale", "Overall B-factor"});
// Here every cell constant has a check box, so gamma is column 10 with its box in 11. The cell
// grid of dialog 194 has no boxes and keeps gamma in column 5; column arithmetic can't be shared
// between the two.
inline constexpr auto Profile_Cell_Columns = Pairs<6>({"a", "b", "c", "alpha", "beta", "gamma"});

// Labels that are never looked up by a name carry negative ids, distinct within their list. OK and
// Cancel are 1 and 2 in each dialog of this header that has them.
inline constexpr kit::Field_Template Dialog_200_Fields[] = {
    {-1, kit::Field_Kind::Label, "Factors"},
    {Factors_Grid, kit::Field_Kind::Grid, "", Factors_Columns},
    {-2, kit::Field_Kind::Label, "Cell Parameters"},
    {Profile_Cell_Grid, kit::Field_Kind::Grid, "", Profile_Cell_Columns},
    {Profile_Tabs, kit::Field_Kind::Tab, "", {}, Profile_Pages},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// The FWHM grid: 8 columns, 18 for the split profile (11), 20 for time of flight.
inline constexpr auto Fwhm_Columns = Pairs<4>({"U", "V", "W", "IG"});
// The two shape values belong to this grid in the split layout: Shp1 is column 14 and Shp2 column
// 16, each followed by its box.
inline constexpr auto Fwhm_Split_Columns = Pairs<9>({"Ul", "Vl", "Wl", "IG", "U_r", "V_r", "W_r", "Shp1", "Shp2"});
// The tenth heading is a blank, not a missing pair: columns 18 and 19 still exist, which is what
// makes the grid 20 wide.
inline constexpr auto Fwhm_Tof_Columns =
    Pairs<10>({"Sig_2", "Sig_1", "Sig_0", "Z1", "Gam_2", "Gam_1", "Gam_0", "LStr", "LSiz", " "});

// The shape grid's four pairs by profile function, and the columns left read-only; the page
// heads the grid with them as it opens.
struct Shape_Layout {
    // Both bounds are inclusive. The rows cover 0 to 13 without a gap or an overlap, and the
    // time-of-flight row has -1 in both so that no such number falls into it; it has to be picked
    // by its place in the table.
    int npr_low, npr_high;
    // Every layout has eight columns, with blank headings for the unused pairs, so that changing
    // the layout changes headings only and never the column count.
    std::array<kit::Column_Template, 8> columns;
    // Counted from 1, and it holds from that column to the last. With two named pairs, as for 5,
    // columns 1 to 4 stay editable and 5 to 8 do not; three named pairs give 7, and 1 locks the
    // whole grid.
    int first_read_only;  // 0: none
};
// Page_143_Fields takes rows 0, 6 and 9 by index: the first range, the split profile 11 and time
// of flight. A row inserted before one of these shifts the index, and nothing checks it at build
// time.
inline constexpr Shape_Layout Shape_Layouts[] = {
    {0, 3, Pairs<4>({" ", " ", " ", " "}), 1},
    {4, 4, Pairs<4>({"Eta_0", "X", "Y", "Shp1"}), 0},
    {5, 5, Pairs<4>({"Eta_0", "X", " ", " "}), 5},
    {6, 6, Pairs<4>({"m_0", "X", "Y", " "}), 7},
    {7, 7, Pairs<4>({"X", "Y", "SZ", " "}), 7},
    {8, 10, Pairs<4>({"Shp1", "Shp2", " ", " "}), 5},
    {11, 11, Pairs<4>({"Eta_0l", "X_l", "Eta_0r", "X_r "}), 0},
    {12, 12, Pairs<4>({"Eta_0", "X", " ", " "}), 5},
    {13, 13, Pairs<4>({" ", " ", " ", " "}), 1},
    // Time of flight, whatever the profile function.
    {-1, -1, Pairs<4>({"Extinc", "Abs1", "Abs2", " "}), 7},
};
inline constexpr auto Second_Columns = Pairs<3>({"U2", "V2", "W2"});

// Only the columns of the two upper grids vary; ids, captions and field order are the same in
// every variant, so code that finds a field by id works with all of them. The spans don't own
// their columns, so pass arrays with static storage, as the calls below do.
constexpr std::array<kit::Field_Template, 7> Page_143_With(std::span<const kit::Column_Template> fwhm,
                                                           std::span<const kit::Column_Template> shape)
{
    // The outer braces open the std::array and the inner ones the plain array inside it. Both are
    // needed because the elements are braced lists themselves.
    return {{
        {-1, kit::Field_Kind::Label, "FWHM Parameters"},
        {Fwhm_Grid, kit::Field_Kind::Grid, "", fwhm},
        {-2, kit::Field_Kind::Label, "Shape Parameters"},
        {Shape_Grid, kit::Field_Kind::Grid, "", shape},
        {Second_Wavelength, kit::Field_Kind::Check_Box, "Refine FWHM for second wavelength"},
        {-3, kit::Field_Kind::Label, "FWHM for second wavelength"},
        {Second_Grid, kit::Field_Kind::Grid, "", Second_Columns},
    }};
}

// Page 143 by the width of its FWHM grid (the kit sets no column count at run time): 8 columns,
// 18 for the split profile, 20 for time of flight.
inline constexpr std::array<std::array<kit::Field_Template, 7>, 3> Page_143_Fields = {
    Page_143_With(Fwhm_Columns, Shape_Layouts[0].columns), Page_143_With(Fwhm_Split_Columns, Shape_Layouts[6].columns),
    Page_143_With(Fwhm_Tof_Columns, Shape_Layouts[9].columns)};
// Indexes into Page_143_Fields and equally into Fwhm_Pages, which is built from it in the same
// order. The eight-column variant is index 0 and has no name.
inline constexpr std::size_t Fwhm_Split_Layout = 1, Fwhm_Tof_Layout = 2;

// Page 266: asymmetry (constant wavelength) or exponential decay (time of flight); the headings
// of its first and third grids by layout, set as the page opens.
using Pair_Headings = std::array<std::string_view, 4>;
// Each set has four headings, one for each pair of the eight-column grids, and heading i belongs
// to column 2 * i. The check-box columns between them keep their empty headings.
inline constexpr Pair_Headings Asymmetry_Headings = {"Asym1", "Asym2", "Asym3", "Asym4"};
inline constexpr Pair_Headings Decay_Headings = {"Alph0", "Beta0", "Alph1", "Beta1"};
// Differs from Decay_Headings in the fourth value alone: column 6 reads kappa in place of Beta1.
inline constexpr Pair_Headings Decay_Kappa_Headings = {"Alph0", "Beta0", "Alph1", "kappa"};
inline constexpr Pair_Headings Thermal_Decay_Headings = {"Alph0T", "Beta0T", "Alph1T", "Beta1T"};
// The constant-wavelength headings double as the ones the grid starts with.
inline constexpr auto Asymmetry_Columns = Pairs<4>(Asymmetry_Headings);
inline constexpr auto Sl_Dl_Columns = Pairs<2>({"S_L", "D_L"});
inline constexpr auto Asymmetry_2_Columns = Pairs<4>({"P5", "P6", "P7", "P8"});

// Both grids passed in have four pairs, while the S_L and D_L grid between them is fixed at two.
constexpr std::array<kit::Field_Template, 3> Page_266_With(std::span<const kit::Column_Template> first,
                                                           std::span<const kit::Column_Template> second)
{
    return {{
        {Asymmetry_Grid, kit::Field_Kind::Grid, "", first},
        {Sl_Dl_Grid, kit::Field_Kind::Grid, "", Sl_Dl_Columns},
        {Asymmetry_Grid_2, kit::Field_Kind::Grid, "", second},
    }};
}
// One field list serves both captions of page 266. It carries the constant-wavelength headings, so
// under the decay caption the first grid is right only once its headings have been replaced.
inline constexpr auto Page_266_Fields = Page_266_With(Asymmetry_Columns, Asymmetry_2_Columns);

inline constexpr auto Orientation_Columns = Pairs<2>({"G1", "G2"});
// Not a plain row of pairs: h, k and l have no check box. MD-r is column 3 with its box in 4, and
// Fraction is column 5 with its box in 6, so the 2 * i rule of Pairs does not hold here.
inline constexpr kit::Column_Template Axes_Columns[] = {
    {kit::Column_Kind::Real, "h"},    {kit::Column_Kind::Real, "k"},         {kit::Column_Kind::Real, "l"},
    {kit::Column_Kind::Real, "MD-r"}, {kit::Column_Kind::Check_Box, ""},     {kit::Column_Kind::Real, "Fraction"},
    {kit::Column_Kind::Check_Box, ""},
};
// Like the other two tab pages, this one has no buttons of its own: Refine All, Fix All, OK,
// Cancel and Help sit on dialog 200 around the tab.
inline constexpr kit::Field_Template Page_287_Fields[] = {
    {-1, kit::Field_Kind::Label, "Preferred Orientation Parameters"},
    {Orientation_Grid, kit::Field_Kind::Grid, "", Orientation_Columns},
    {Orientation_Axes, kit::Field_Kind::Spinner, "N. of Preferred Orientations:"},
    {Orientation_Steps, kit::Field_Kind::Spinner, "Integration Step:"},
    {Axes_Grid, kit::Field_Kind::Grid, "", Axes_Columns},
};

inline constexpr std::string_view Asymmetry_Caption = "Asymmetry Parameters";
inline constexpr std::string_view Decay_Caption = "Exponential Decay Parameters";

// Expands to one template for each index, and std::array deduces its size from their number, so a
// further row in Page_143_Fields yields a further page by itself. All of them share id 143 and the
// same title, hence a variant can be told only by its index.
template <std::size_t... I>
constexpr auto Fwhm_Page_Templates(std::index_sequence<I...>)
{
    return std::array{kit::Dialog_Template{Page_Fwhm, "FWHM / Shape Parameters", Page_143_Fields[I]}...};
}
// Page 143 by the width of its FWHM grid: 8 columns, the split profile, time of flight.
inline constexpr auto Fwhm_Pages = Fwhm_Page_Templates(std::make_index_sequence<Page_143_Fields.size()>{});
// Page 266 under the caption of its tab (the kit sets no tab caption at run time): constant
// wavelength, time of flight.
inline constexpr kit::Dialog_Template Asymmetry_Pages[] = {
    {Page_Asymmetry, Asymmetry_Caption, Page_266_Fields},
    {Page_Asymmetry, Decay_Caption, Page_266_Fields},
};

// ---- Dialog 194: integrated intensities
inline constexpr int Dialog_Intensities = 194;
inline constexpr int Intensities_Cell_Grid = 1267;
inline constexpr int Scale_Grid = 1359;
inline constexpr int Extinction_Grid = 1369;

// The cell is listed without check boxes, so the columns are numbered 0 to 5 straight through.
inline constexpr kit::Column_Template Intensities_Cell_Columns[] = {
    {kit::Column_Kind::Real, "a"},     {kit::Column_Kind::Real, "b"},    {kit::Column_Kind::Real, "c"},
    {kit::Column_Kind::Real, "alpha"}, {kit::Column_Kind::Real, "beta"}, {kit::Column_Kind::Real, "gamma"},
};
inline constexpr auto Scale_Columns = Pairs<6>({"1", "2", "3", "4", "5", "6"});
// Seven pairs make 14 columns; the last value is column 12 and its box 13.
inline constexpr auto Extinction_Columns = Pairs<7>({"1", "2", "3", "4", "5", "6", "7"});

inline constexpr kit::Field_Template Dialog_194_Fields[] = {
    {1025, kit::Field_Kind::Label, "Cell Parameters"},
    {Intensities_Cell_Grid, kit::Field_Kind::Grid, "", Intensities_Cell_Columns},
    {1015, kit::Field_Kind::Label, "Scale Factors"},
    {Scale_Grid, kit::Field_Kind::Grid, "", Scale_Columns},
    {1017, kit::Field_Kind::Label, "Extintion Parameters"},
    {Extinction_Grid, kit::Field_Kind::Grid, "", Extinction_Columns},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 172: further parameters
inline constexpr int Dialog_Further = 172;
inline constexpr int Further_Count = 1274;
inline constexpr int Further_Grid = 1350;

// The name column comes first and shifts the pair by one: the coefficient is column 1 and its
// check box column 2.
inline constexpr kit::Column_Template Further_Columns[] = {
    {kit::Column_Kind::String, "Name"}, {kit::Column_Kind::Real, "Coefficients"}, {kit::Column_Kind::Check_Box, ""}};

inline constexpr kit::Field_Template Dialog_172_Fields[] = {
    {Further_Count, kit::Field_Kind::Spinner, "Number of Parameters:"},
    {Further_Grid, kit::Field_Kind::Grid, "", Further_Columns},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// ---- Dialog 170: propagation vectors
inline constexpr int Dialog_Vectors = 170;
inline constexpr int Vectors_Count = 1347;
inline constexpr int Vectors_Minus_K = 1348;
inline constexpr int Vectors_Grid = 1349;

// Three pairs, so X, Y and Z are columns 0, 2 and 4.
inline constexpr auto Vectors_Columns = Pairs<3>({"X", "Y", "Z"});

inline constexpr kit::Field_Template Dialog_170_Fields[] = {
    {Vectors_Count, kit::Field_Kind::Spinner, "Number of Propagation vectors:"},
    {Vectors_Minus_K, kit::Field_Kind::Check_Box, "-k is added to the list"},
    {Vectors_Grid, kit::Field_Kind::Grid, "", Vectors_Columns},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};

// The order matters, since the references below pick entries by index. Pages 143 and 266 appear
// once each, in their constant-wavelength variant; a search by id in this table finds only that
// one, and the others have to be taken from Fwhm_Pages and Asymmetry_Pages.
inline constexpr kit::Dialog_Template Phase_Pattern_Dialogs[] = {
    {Dialog_Profile, "Profile Parameters", Dialog_200_Fields},
    Fwhm_Pages[0],
    Asymmetry_Pages[0],
    {Page_Orientation, "Preferred Orientation", Page_287_Fields},
    {Dialog_Intensities, "Integrate Intensity", Dialog_194_Fields},
    {Dialog_Further, "Further Parameters", Dialog_172_Fields},
    {Dialog_Vectors, "Propagation vectors", Dialog_170_Fields},
};

// These are references to the table's entries, not copies, so both routes lead to the same object.
inline constexpr const kit::Dialog_Template& Profile_Template = Phase_Pattern_Dialogs[0];
inline constexpr const kit::Dialog_Template& Intensities_Template = Phase_Pattern_Dialogs[4];
inline constexpr const kit::Dialog_Template& Further_Template = Phase_Pattern_Dialogs[5];
inline constexpr const kit::Dialog_Template& Vectors_Template = Phase_Pattern_Dialogs[6];
// Stops the build when an entry is added, removed or moved so that one of the four indexes no
// longer fits. The tab pages at 1 to 3 are not checked.
static_assert(Profile_Template.id == Dialog_Profile && Intensities_Template.id == Dialog_Intensities &&
              Further_Template.id == Dialog_Further && Vectors_Template.id == Dialog_Vectors);

}  // namespace bremtok::resources::lodsen
