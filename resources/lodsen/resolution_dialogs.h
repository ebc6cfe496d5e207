// The resolution-file dialog 305 and its three pages: constant wavelength 310, time of flight
// 309 and the table of half widths 308; the profile, job and geometry lists they choose from.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/pattern_dialogs.h"

namespace bremtok::resources::lodsen {

// Builds, at compile time, the tables that describe a tabbed dialog: integer constants name the
// controls, column templates describe the grids, field arrays gather both, and Resolution_Dialogs
// joins each field array to a dialog id and a title. Each layer uses the ones above it, so a
// constant or column array must stay ahead of the array that names it. The dialog reaches its
// pages through Irf_Pages, held by the tab field, and the same page ids reappear as entries of
// Resolution_Dialogs. The tables describe the controls and their choices, not the values of a
// particular resolution file.
inline constexpr int Dialog_Resolution = 305;
inline constexpr int Irf_Name = 1460;
inline constexpr int Irf_Browse = 1105;
inline constexpr int Irf_Load = 1459;
inline constexpr int Irf_Save = 1458;
inline constexpr int Irf_Exit = 1486;
inline constexpr int Irf_Title = 1463;
inline constexpr int Irf_Kind = 1488;
inline constexpr int Irf_Tabs = 1131;
inline constexpr int Page_Irf_Angle = 310;
inline constexpr int Page_Irf_Tof = 309;
inline constexpr int Page_Irf_Table = 308;
// The order in which the pages are handed to the tab field: 310 at index 0, 309 at 1 and 308 at 2,
// so the index runs against the ids. A tab position has to be turned into a page through this
// array, and a new page needs an entry both here and in Resolution_Dialogs.
inline constexpr int Irf_Pages[] = {Page_Irf_Angle, Page_Irf_Tof, Page_Irf_Table};

// Both wavelength pages.
inline constexpr int Irf_Jobt_Box = 1501;
// One id serves two controls: pages 310 and 309 both carry a JOBT menu 1465 and a check box 1501.
// The id alone does not tell them apart, so the page has to be part of any lookup.
inline constexpr int Irf_Jobt = 1465;

// Page 310.
inline constexpr int Irf_Prof_Box = 1467;
inline constexpr int Irf_Prof = 1470;
inline constexpr int Irf_Shapes = 1461;
inline constexpr int Irf_Wave_Box = 1466;
inline constexpr int Irf_Wave = 1469;
inline constexpr int Irf_Geom_Box = 1496;
inline constexpr int Irf_Geom = 1499;
inline constexpr int Irf_Geom_Value = 1500;
inline constexpr int Irf_Cthm_Box = 1494;
inline constexpr int Irf_Cthm = 1497;
inline constexpr int Irf_Rkk_Box = 1495;
inline constexpr int Irf_Rkk = 1498;
inline constexpr int Irf_Thrg_Box = 1502;
inline constexpr int Irf_Thrg = 1503;
inline constexpr int Irf_Asym_Box = 1468;
inline constexpr int Irf_Asym = 1471;
inline constexpr int Irf_Uvw_Box = 1484;
inline constexpr int Irf_Uvw = 1485;

// Page 309.
inline constexpr int Irf_Twoth_Box = 1475;
inline constexpr int Irf_Twoth = 1481;
inline constexpr int Irf_Tofrg_Box = 1504;
inline constexpr int Irf_Tofrg = 1505;
inline constexpr int Irf_D2tof_Box = 1472;
inline constexpr int Irf_D2tof = 1480;
inline constexpr int Irf_Sigma_Box = 1476;
inline constexpr int Irf_Sigma = 1482;
inline constexpr int Irf_Gamma_Box = 1477;
inline constexpr int Irf_Gamma = 1483;
inline constexpr int Irf_D2tot_Box = 1474;
inline constexpr int Irf_D2tot = 1462;
inline constexpr int Irf_Alfbe_Box = 1478;
inline constexpr int Irf_Alfbe = 1464;
inline constexpr int Irf_Alfbt_Box = 1479;
inline constexpr int Irf_Alfbt = 1473;

// Page 308.
inline constexpr int Irf_Points = 1493;
inline constexpr int Irf_Table = 1489;
// A row of the table holds two points side by side, so 30 rows x 2 points give the 60 of
// Irf_Max_Points. The two constants have to change together: with 30 rows, a 61st point has no
// cells.
inline constexpr int Irf_Table_Rows = 30;
inline constexpr int Irf_Max_Points = 60;

// The profile list: the pattern page's first eleven shapes, then two time-of-flight entries of
// its own.
inline constexpr auto Profile_Entries = [] {
    // The size is written out: 11 copied entries and 2 added ones. A further entry means changing
    // this 13 as well as the indices below.
    std::array<Shape_Item, 13> entries{};
    // Copies by position, so a change of order in Shape_Items carries over to this list, and an
    // insertion among its first eleven pushes the last of them out.
    for (std::size_t k = 0; k < 11; ++k) entries[k] = Shape_Items[k];
    // The number beside a text is not its place in the list: the entry at index 11 carries 9 and
    // the one at index 12 carries 10. A menu position therefore has to be turned into the number
    // through the entry itself.
    entries[11] = {"T.O.F. pseudo-Voigt * Exponential function", 9};
    entries[12] = {"T.O.F. pseudo-Voigt * D-Spacing", 10};
    return entries;
}();
// The profile without shapes (entry 10).
inline constexpr int Profile_Without_Shapes = 7;

// The jobs come in pairs, the plain one first and its pattern calculation second. For index k, k /
// 2 picks X-ray, neutron or time of flight, and k % 2 tells a calculation: index 3 gives 1 and 1,
// a calculated neutron pattern. An item put in between would break both readings.
inline constexpr std::string_view Irf_Job_Items[] = {"X-Ray", "X-Ray - Pattern calculation", "Neutron",
                                                     "Neutron - Pattern Calculation", "T.O.F.",
                                                     "T.O.F. - Pattern Calculation"};
// Plain texts with no number beside them, unlike Profile_Entries, so the position is all that
// identifies a geometry here. Index 2 covers both BB and DS in one entry.
inline constexpr std::string_view Irf_Geometry_Items[] = {"Bragg-Bretano (BB)", "Debye-Scherrer (DS)",
                                                          "Synchroton (BB, DS)", "Flat plate PSD Geometry",
                                                          "Transmission bisecting Geometry",
                                                          "Transmission fixed Geometry"};

inline constexpr kit::Column_Template Irf_Shape_Columns[] = {
    {kit::Column_Kind::Real, "Shape_1"}, {kit::Column_Kind::Real, "Shape_2"}, {kit::Column_Kind::Real, "Shape_3"}};
inline constexpr kit::Column_Template Irf_Wave_Columns[] = {
    {kit::Column_Kind::Real, "Lambda1"}, {kit::Column_Kind::Real, "Lambda2"}, {kit::Column_Kind::Real, "Ratio"}};
// The step stands between the limits, not after them: column 0 is the minimum, 1 the step and 2
// the maximum. Irf_Tofrg_Columns keeps the same order.
inline constexpr kit::Column_Template Irf_Thrg_Columns[] = {
    {kit::Column_Kind::Real, "Th_min"}, {kit::Column_Kind::Real, "Step"}, {kit::Column_Kind::Real, "Th_max"}};
inline constexpr kit::Column_Template Irf_Asym_Columns[] = {{kit::Column_Kind::Real, "S_L"},
                                                        {kit::Column_Kind::Real, "D_L"}};
inline constexpr kit::Column_Template Irf_Uvw_Columns[] = {
    {kit::Column_Kind::Real, "U_ins"}, {kit::Column_Kind::Real, "V_ins"}, {kit::Column_Kind::Real, "W_ins"},
    {kit::Column_Kind::Real, "X_ins"}, {kit::Column_Kind::Real, "Y_ins"}, {kit::Column_Kind::Real, "Z_ins"}};
inline constexpr kit::Column_Template Irf_Tofrg_Columns[] = {
    {kit::Column_Kind::Real, "TOF_min"}, {kit::Column_Kind::Real, "Step"}, {kit::Column_Kind::Real, "TOF_max"}};
inline constexpr kit::Column_Template Irf_D2tof_Columns[] = {{kit::Column_Kind::Real, "Dtt1_i"},
                                                         {kit::Column_Kind::Real, "Dtt2_i"}};
// The coefficients run from the highest index down, so column c holds index 2 - c: Sig2_i at 0,
// Sig0_i at 2. Irf_Gamma_Columns runs the same way; filling either from index 0 upward would swap
// its first and last values.
inline constexpr kit::Column_Template Irf_Sigma_Columns[] = {
    {kit::Column_Kind::Real, "Sig2_i"}, {kit::Column_Kind::Real, "Sig1_i"}, {kit::Column_Kind::Real, "Sig0_i"}};
inline constexpr kit::Column_Template Irf_Gamma_Columns[] = {{kit::Column_Kind::Real, "Gamma2_i"},
                                                         {kit::Column_Kind::Real, "Gamma1_i"},
                                                         {kit::Column_Kind::Real, "Gamma0_i"}};
inline constexpr kit::Column_Template Irf_D2tot_Columns[] = {
    {kit::Column_Kind::Real, "Dtt1t_i"}, {kit::Column_Kind::Real, "Dtt2t_i"}, {kit::Column_Kind::Real, "Xcross_i"},
    {kit::Column_Kind::Real, "Width"}};
// Alfa and beta alternate, so the pair with index n sits at columns 2n and 2n + 1: Alfa1_i at 2
// and Beta1_i at 3. Irf_Alfbt_Columns follows the same layout.
inline constexpr kit::Column_Template Irf_Alfbe_Columns[] = {
    {kit::Column_Kind::Real, "Alfa0_i"}, {kit::Column_Kind::Real, "Beta0_i"}, {kit::Column_Kind::Real, "Alfa1_i"},
    {kit::Column_Kind::Real, "Beta1_i"}};
inline constexpr kit::Column_Template Irf_Alfbt_Columns[] = {
    {kit::Column_Kind::Real, "Alfa0t_i"}, {kit::Column_Kind::Real, "Beta0t_i"}, {kit::Column_Kind::Real, "Alfa1t_i"},
    {kit::Column_Kind::Real, "Beta1t_i"}};
// Columns 4 to 7 repeat the headings of 0 to 3, so a heading does not single out a column and a
// cell has to be addressed by position. The left point has its two widths at columns 2 and 3, the
// right one at 6 and 7.
inline constexpr kit::Column_Template Irf_Table_Columns[] = {
    {kit::Column_Kind::String, "N"}, {kit::Column_Kind::Real, "2Theta"}, {kit::Column_Kind::Real, "HG(2Th)"},
    {kit::Column_Kind::Real, "HL(2Th)"}, {kit::Column_Kind::String, "N"}, {kit::Column_Kind::Real, "2Theta"},
    {kit::Column_Kind::Real, "HG(2Th)"}, {kit::Column_Kind::Real, "HL(2Th)"}};

// The members are positional: id, kind, caption, columns of a grid, pages of a tab. The tab has no
// columns, and the empty braces hold that place so that Irf_Pages lands in the next one. The
// negative ids of the labels are unique only inside one array; page 308 starts again at -1.
inline constexpr kit::Field_Template Dialog_305_Fields[] = {
    {-1, kit::Field_Kind::Label, "IRF File"},
    {Irf_Name, kit::Field_Kind::String, ""},
    {Irf_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {Irf_Load, kit::Field_Kind::Push_Button, "Load"},
    {Irf_Save, kit::Field_Kind::Push_Button, "Save"},
    {Irf_Exit, kit::Field_Kind::Push_Button, "Exit"},
    {-2, kit::Field_Kind::Label, "General"},
    {-3, kit::Field_Kind::Label, "TITLE"},
    {Irf_Title, kit::Field_Kind::String, ""},
    {-4, kit::Field_Kind::Label, "IRESO"},
    {Irf_Kind, kit::Field_Kind::Spinner, ""},
    {Irf_Tabs, kit::Field_Kind::Tab, "", {}, Irf_Pages},
};

// Each of the nine keywords has a check box followed by what holds its value. PROF and GEOM have
// two such controls, so 9 boxes and 11 controls make 20 fields, and code stepping through them two
// at a time would lose its place after the PROF menu.
inline constexpr kit::Field_Template Page_310_Fields[] = {
    {Irf_Jobt_Box, kit::Field_Kind::Check_Box, "JOBT"},
    {Irf_Jobt, kit::Field_Kind::Menu, ""},
    {Irf_Prof_Box, kit::Field_Kind::Check_Box, "PROF"},
    {Irf_Prof, kit::Field_Kind::Menu, ""},
    {Irf_Shapes, kit::Field_Kind::Grid, "", Irf_Shape_Columns},
    {Irf_Wave_Box, kit::Field_Kind::Check_Box, "WAVE"},
    {Irf_Wave, kit::Field_Kind::Grid, "", Irf_Wave_Columns},
    {Irf_Geom_Box, kit::Field_Kind::Check_Box, "GEOM"},
    {Irf_Geom, kit::Field_Kind::Menu, ""},
    {Irf_Geom_Value, kit::Field_Kind::Real, ""},
    {Irf_Cthm_Box, kit::Field_Kind::Check_Box, "CTHM"},
    {Irf_Cthm, kit::Field_Kind::Real, ""},
    {Irf_Rkk_Box, kit::Field_Kind::Check_Box, "RKK"},
    {Irf_Rkk, kit::Field_Kind::Real, ""},
    {Irf_Thrg_Box, kit::Field_Kind::Check_Box, "THRG"},
    {Irf_Thrg, kit::Field_Kind::Grid, "", Irf_Thrg_Columns},
    {Irf_Asym_Box, kit::Field_Kind::Check_Box, "ASYM"},
    {Irf_Asym, kit::Field_Kind::Grid, "", Irf_Asym_Columns},
    {Irf_Uvw_Box, kit::Field_Kind::Check_Box, "UVW"},
    {Irf_Uvw, kit::Field_Kind::Grid, "", Irf_Uvw_Columns},
};

// Here the fields do pair up: nine check boxes, each followed by exactly one value control, 18 in
// all. Keeping a box directly ahead of its control preserves that.
inline constexpr kit::Field_Template Page_309_Fields[] = {
    {Irf_Jobt_Box, kit::Field_Kind::Check_Box, "JOBT"},
    {Irf_Jobt, kit::Field_Kind::Menu, ""},
    {Irf_Twoth_Box, kit::Field_Kind::Check_Box, "TWOTH"},
    {Irf_Twoth, kit::Field_Kind::Real, ""},
    {Irf_Tofrg_Box, kit::Field_Kind::Check_Box, "TOFRG"},
    {Irf_Tofrg, kit::Field_Kind::Grid, "", Irf_Tofrg_Columns},
    {Irf_D2tof_Box, kit::Field_Kind::Check_Box, "D2TOF"},
    {Irf_D2tof, kit::Field_Kind::Grid, "", Irf_D2tof_Columns},
    {Irf_Sigma_Box, kit::Field_Kind::Check_Box, "SIGMA"},
    {Irf_Sigma, kit::Field_Kind::Grid, "", Irf_Sigma_Columns},
    {Irf_Gamma_Box, kit::Field_Kind::Check_Box, "GAMMA"},
    {Irf_Gamma, kit::Field_Kind::Grid, "", Irf_Gamma_Columns},
    {Irf_D2tot_Box, kit::Field_Kind::Check_Box, "D2TOT"},
    {Irf_D2tot, kit::Field_Kind::Grid, "", Irf_D2tot_Columns},
    {Irf_Alfbe_Box, kit::Field_Kind::Check_Box, "ALFBE"},
    {Irf_Alfbe, kit::Field_Kind::Grid, "", Irf_Alfbe_Columns},
    {Irf_Alfbt_Box, kit::Field_Kind::Check_Box, "ALFBT"},
    {Irf_Alfbt, kit::Field_Kind::Grid, "", Irf_Alfbt_Columns},
};

// Neither the spinner nor the grid states a limit or a row count, so those have to come from
// Irf_Max_Points and Irf_Table_Rows.
inline constexpr kit::Field_Template Page_308_Fields[] = {
    {-1, kit::Field_Kind::Label, "N. of Points:"},
    {Irf_Points, kit::Field_Kind::Spinner, ""},
    {Irf_Table, kit::Field_Kind::Grid, "", Irf_Table_Columns},
};

// The three ids in Irf_Pages get their titles and fields here. Dropping a page from this list
// alone would leave the tab naming a page that has no description.
inline constexpr kit::Dialog_Template Resolution_Dialogs[] = {
    {Dialog_Resolution, "Visualize | Create | Modify Instrumental Resolution File", Dialog_305_Fields},
    {Page_Irf_Angle, "X-Ray / Neutron (CW)", Page_310_Fields},
    {Page_Irf_Tof, "T.O.F.", Page_309_Fields},
    {Page_Irf_Table, "Gaussian - Lorentzian Table", Page_308_Fields},
};

}  // namespace bremtok::resources::lodsen
