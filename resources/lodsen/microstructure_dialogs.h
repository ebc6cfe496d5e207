// The pages of a phase's hkl-dependent shifts (dialog 199) and of its size and strain (dialog
// 198 with its strain and size tabs), with the layouts of their Laue classes: one grid takes the
// columns and headings of the class chosen.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "kit/kit.h"
#include "resources/lodsen/phase_pattern_dialogs.h"

namespace bremtok::resources::lodsen {

// A Laue class of a combo box: its text, the model value it stores (0: the blank item, none)
// and its layout.
struct Laue_Item {
    // The blank item's text is one space, not an empty string, so tell it by model or layout and
    // not by an empty text.
    std::string_view text;
    // The sign counts: 102 and -102 are the two monoclinic settings, 1 2/m 1 and 1 1 2/m. Values
    // can repeat within a table, as 17 does for m3 and m3m in Harmonic_Classes.
    int model;
    // Index into the layout table that goes with the class table: Shift_Classes with
    // Shift_Layouts, Quartic_Classes with Quartic_Layouts, Harmonic_Classes with Harmonic_Layouts.
    // The blank items hold -1, which must be tested for before indexing.
    int layout;
};

// A layout's pairs: the terms of its first and second family (the D2 and D4 shift terms, or a
// single family), then blank read-only pairs.
struct Term_Layout {
    // A view, not a copy. The arrays behind it are constants at namespace scope and last as long
    // as the program; a layout built over a local array would be left dangling.
    std::span<const kit::Column_Template> columns;
    // Their sum is the number of pairs that hold parameters. In the last row of Shift_Layouts 1 +
    // 2 = 3 of the four pairs are terms. Take the count from here and not from the width of
    // columns, or blank pairs would pass for parameters.
    int first_terms, second_terms;
};

// ---- Dialog 199: hkl-dependent shifts
inline constexpr int Dialog_Shifts = 199;
inline constexpr int Shifts_In_Use = 1386;
inline constexpr int Shifts_Grid = 1259;
inline constexpr int Shifts_Tabs = 1204;
inline constexpr int Page_Shift_Axis = 130;
inline constexpr int Page_Shift_Rules = 207;
inline constexpr int Page_Shift_General = 261;
inline constexpr int Shift_Axis_Grid = 1260;
inline constexpr int Shift_Rules_Grid = 1277;
inline constexpr int Shift_Class = 1284;

// Each id here needs a template with the same id in Microstructure_Dialogs.
inline constexpr int Shift_Pages[] = {Page_Shift_Axis, Page_Shift_Rules, Page_Shift_General};
inline constexpr auto Shifts_Columns = Pairs<3>({"Shf1", "Shf2", "Shf3"});
inline constexpr kit::Column_Template Shift_Axis_Columns[] = {
    {kit::Column_Kind::Real, "Sh1"}, {kit::Column_Kind::Real, "Sh2"}, {kit::Column_Kind::Real, "Sh3"}};
// A row is one rule and its shift. The five integers pick the reflections for which n1 h + n2 k +
// n3 l = n4 n + n5 holds for some integer n: 1, 0, 0, 2, 1 means h = 2n + 1, so h = 3 fits with n
// = 1 and h = 4 does not fit.
inline constexpr kit::Column_Template Shift_Rules_Columns[] = {
    {kit::Column_Kind::Integer, "n1"}, {kit::Column_Kind::Integer, "n2"}, {kit::Column_Kind::Integer, "n3"},
    {kit::Column_Kind::Integer, "n4"}, {kit::Column_Kind::Integer, "n5"}, {kit::Column_Kind::Real, "Shift"},
    {kit::Column_Kind::Check_Box, ""},
};

// The full set, for class -1: six D2 terms, then fifteen D4 terms, 21 in all. The D2 terms have to
// come first, because a Term_Layout splits the families by count alone. The digits of a heading
// add up to its family's number, 0 + 1 + 1 = 2 in D2_011 and 2 + 1 + 1 = 4 in D4_211. The layouts
// below are selections from this list.
inline constexpr auto Shift_Columns_101 =
    Pairs<21>({"D2_200", "D2_020", "D2_002", "D2_011", "D2_101", "D2_110", "D4_400", "D4_040", "D4_004", "D4_220", "D4_202",
               "D4_022", "D4_211", "D4_121", "D4_112", "D4_310", "D4_301", "D4_130", "D4_103", "D4_013", "D4_031"});
// With b as the unique axis the terms left are those whose middle digit is even, such as D2_101
// and D4_121.
inline constexpr auto Shift_Columns_102 = Pairs<13>({"D2_200", "D2_020", "D2_002", "D2_101", "D4_400", "D4_040", "D4_004",
                                                     "D4_220", "D4_202", "D4_022", "D4_121", "D4_301", "D4_103"});
// The same selection with c as the unique axis: here the last digit is even, which keeps D2_110
// and D4_112 in place of D2_101 and D4_121. The count is again 4 + 9, so a mix-up with the layout
// above would show in the headings but not in the number of terms.
inline constexpr auto Shift_Columns_Minus_102 = Pairs<13>({"D2_200", "D2_020", "D2_002", "D2_110", "D4_400", "D4_040",
                                                           "D4_004", "D4_220", "D4_202", "D4_022", "D4_112", "D4_310", "D4_130"});
// Orthorhombic symmetry leaves the terms with three even digits.
inline constexpr auto Shift_Columns_103 =
    Pairs<9>({"D2_200", "D2_020", "D2_002", "D4_400", "D4_040", "D4_004", "D4_220", "D4_202", "D4_022"});
// In the tetragonal classes h and k are equivalent, so one term stands for both: D2_200 also
// covers D2_020, and D4_202 covers D4_022.
inline constexpr auto Shift_Columns_104 = Pairs<6>({"D2_200", "D2_002", "D4_400", "D4_004", "D4_220", "D4_202"});
inline constexpr auto Shift_Columns_106 = Pairs<6>({"D2_200", "D2_002", "D4_400", "D4_004", "D4_112", "D4_211"});
inline constexpr auto Shift_Columns_108 = Pairs<5>({"D2_200", "D2_002", "D4_400", "D4_004", "D4_112"});
// The cubic classes have three terms; the fourth heading is a single space and belongs to a blank
// pair.
inline constexpr auto Shift_Columns_113 = Pairs<4>({"D2_200", "D4_400", "D4_220", " "});

// Laue_Item::layout counts these rows from 0, so a new layout belongs at the end. In each row the
// two counts must agree with the headings, for example 4 + 9 = 13 for the second.
inline constexpr Term_Layout Shift_Layouts[] = {
    {Shift_Columns_101, 6, 15}, {Shift_Columns_102, 4, 9}, {Shift_Columns_Minus_102, 4, 9}, {Shift_Columns_103, 3, 6},
    {Shift_Columns_104, 2, 4},  {Shift_Columns_106, 2, 4}, {Shift_Columns_108, 2, 3},       {Shift_Columns_113, 1, 2},
};
// The grid of page 261, as wide as its widest layout.
inline constexpr int Shift_Class_Grid = 1412;

// Choosing 4/mmm stores 105 and points at row 4, the row 4/m uses with 104: two D2 and four D4
// terms. To get back from a stored model, search the table, because -102 lies between 102 and 103.
// There is no blank item, so a model of 0 matches nothing here.
inline constexpr Laue_Item Shift_Classes[] = {
    {"-1", 101, 0},   {"1 2/m 1", 102, 1}, {"1 1 2/m", -102, 2}, {"mmm", 103, 3},  {"4/m", 104, 4},
    {"4/mmm", 105, 4}, {"-3R", 106, 5},    {"-3mR", 107, 5},     {"-3H", 108, 6},  {"-3m1", 109, 6},
    {"-31m", 110, 6}, {"6/m", 111, 6},     {"6/mmm", 112, 6},    {"m3", 113, 7},   {"m3m", 114, 7},
};

// The grid of Shf1 to Shf3 is a field of the dialog itself and not of a tab page, so it does not
// depend on the page chosen. Ids 1 and 2 are the usual Windows numbers for OK and Cancel.
inline constexpr kit::Field_Template Dialog_199_Fields[] = {
    {Shifts_In_Use, kit::Field_Kind::Check_Box, "Shift Parameters in use"},
    {1050, kit::Field_Kind::Label, "hkl-dependent shift parameters"},
    {Shifts_Grid, kit::Field_Kind::Grid, "", Shifts_Columns},
    {Shifts_Tabs, kit::Field_Kind::Tab, "", {}, Shift_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};
inline constexpr kit::Field_Template Page_130_Fields[] = {
    {Shift_Axis_Grid, kit::Field_Kind::Grid, "", Shift_Axis_Columns},
};
inline constexpr kit::Field_Template Page_207_Fields[] = {
    {Shift_Rules_Grid, kit::Field_Kind::Grid, "", Shift_Rules_Columns},
    {1011, kit::Field_Kind::Label, "n1 H+ n2 K+ n3 L=n4 N + n5"},
};
// Label ids are unique within a page but not across pages: 1010 is also a label on pages 210, 134
// and 265. Look a field up in its own page. The grid starts with the widest layout, 21 pairs.
inline constexpr kit::Field_Template Page_261_Fields[] = {
    {1010, kit::Field_Kind::Label, "Laue Class:"},
    {Shift_Class, kit::Field_Kind::Menu, ""},
    {Shift_Class_Grid, kit::Field_Kind::Grid, "", Shift_Columns_101},
};

// ---- Dialog 198: size and strain
inline constexpr int Dialog_Microstructure = 198;
inline constexpr int Formulation = 1413;
inline constexpr int Microstructure_Tabs = 1208;
inline constexpr int Page_Strain = 210;
inline constexpr int Page_Size = 134;
inline constexpr int Strain_Grid = 1385;
inline constexpr int Mixing_Grid = 1414;
inline constexpr int Strain_Model = 1310;
inline constexpr int Strain_Tabs = 1410;
inline constexpr int Page_Axial = 169;
inline constexpr int Page_Additional = 244;
inline constexpr int Page_Quartic = 269;
inline constexpr int Axial_Grid = 1247;
inline constexpr int Additional_Grid = 1398;
inline constexpr int Quartic_Class = 1392;
inline constexpr int Size_Model = 1255;
inline constexpr int Size_Tabs = 1290;
inline constexpr int Page_Platelet = 205;
inline constexpr int Page_Size_Rules = 265;
inline constexpr int Page_Harmonics = 280;
inline constexpr int Page_General_Size = 286;
inline constexpr int Platelet_Grid = 1294;
inline constexpr int Size_Rules_Grid = 1387;
inline constexpr int Harmonic_Class = 1393;
inline constexpr int General_Size_Grid = 1394;

inline constexpr int Microstructure_Pages[] = {Page_Strain, Page_Size};
// Same order as Strain_Model_Items without its first item, None: item 1 goes with page 0, item 3
// with page 2.
inline constexpr int Strain_Pages[] = {Page_Axial, Page_Additional, Page_Quartic};
// The first three pages follow Size_Model_Items in the same way, one place behind. The fourth,
// Page_General_Size, has no item in that list, so the size model alone cannot select it.
inline constexpr int Size_Pages[] = {Page_Platelet, Page_Size_Rules, Page_Harmonics, Page_General_Size};

// The items of combo 1413 and the formulation each stores.
inline constexpr std::string_view Formulation_Items[] = {
    "Strain/Size parameters according to selected models", "General Strain formulation", "General Size formulation",
    "General Size and Strain formulation (Quadratic form)", "General Size and Strain formulation"};
// Runs parallel to Formulation_Items, and the position is not the value: item 3, the quadratic
// form, stores -1 and item 4 stores 3. Convert through this table in both directions, and keep the
// two lists equally long.
inline constexpr int Formulation_Values[] = {0, 1, 2, -1, 3};
inline constexpr std::string_view Strain_Model_Items[] = {"None", "Axial Vector", "Additional Strain Parameters",
                                                          "Broadening Model (Quartic form)"};
inline constexpr std::string_view Size_Model_Items[] = {"None", "Platelets Vector Size", "Rules for Broadening on reflections",
                                                        "Anisotropic Lorentzian size broadening (Spherical Harmonic)"};

inline constexpr auto Strain_Columns = Pairs<3>({"Str1", "Str2", "Str3"});
inline constexpr auto Mixing_Columns = Pairs<1>({"XI"});
inline constexpr kit::Column_Template Axial_Columns[] = {
    {kit::Column_Kind::Real, "Ax1"}, {kit::Column_Kind::Real, "Ax2"}, {kit::Column_Kind::Real, "Ax3"}};
// Carries on from Strain_Columns, which ends at Str3: index 0 here is Str4 and index 8 is Str12.
inline constexpr auto Additional_Columns = Pairs<9>({"Str4", "Str5", "Str6", "Str7", "Str8", "Str9", "Str10", "Str11", "Str12"});
inline constexpr auto Additional_5_Columns = Pairs<5>({"Str4", "Str5", "Str6", "Str7", "Str8"});
// All twelve in one grid, so Str1 to Str3 appear here as well as in Strain_Columns; the two grids
// must not end up with different values for them.
inline constexpr auto General_Strain_Columns =
    Pairs<12>({"Str1", "Str2", "Str3", "Str4", "Str5", "Str6", "Str7", "Str8", "Str9", "Str10", "Str11", "Str12"});

// The same terms in the same order as the D4 part of Shift_Columns_101. The narrower quartic
// layouts match the D4 parts of their shift counterparts too.
inline constexpr auto Quartic_Columns_1 = Pairs<15>({"S_400", "S_040", "S_004", "S_220", "S_202", "S_022", "S_211", "S_121",
                                                     "S_112", "S_310", "S_301", "S_130", "S_103", "S_013", "S_031"});
inline constexpr auto Quartic_Columns_2 =
    Pairs<9>({"S_400", "S_040", "S_004", "S_220", "S_202", "S_022", "S_121", "S_301", "S_103"});
inline constexpr auto Quartic_Columns_Minus_2 =
    Pairs<9>({"S_400", "S_040", "S_004", "S_220", "S_202", "S_022", "S_112", "S_310", "S_130"});
inline constexpr auto Quartic_Columns_3 = Pairs<6>({"S_400", "S_040", "S_004", "S_220", "S_202", "S_022"});
inline constexpr auto Quartic_Columns_4 = Pairs<4>({"S_400", "S_004", "S_220", "S_202"});
inline constexpr auto Quartic_Columns_6 = Pairs<4>({"S_400", "S_004", "S_112", "S_211"});
// Three terms and one blank pair, which keeps this layout as wide as the tetragonal one.
inline constexpr auto Quartic_Columns_8 = Pairs<4>({"S_400", "S_004", "S_112", " "});
inline constexpr auto Quartic_Columns_13 = Pairs<4>({"S_400", "S_220", " ", " "});

// There is a single family, so the second count is 0. The last two rows are narrower than their
// headings: 3 of 4 and 2 of 4 pairs are terms.
inline constexpr Term_Layout Quartic_Layouts[] = {
    {Quartic_Columns_1, 15, 0}, {Quartic_Columns_2, 9, 0}, {Quartic_Columns_Minus_2, 9, 0}, {Quartic_Columns_3, 6, 0},
    {Quartic_Columns_4, 4, 0},  {Quartic_Columns_6, 4, 0}, {Quartic_Columns_8, 3, 0},       {Quartic_Columns_13, 2, 0},
};
inline constexpr int Quartic_Grid = 1402;
// Row by row the model is that of Shift_Classes without the 100, sign kept: 5 for 105, -2 for
// -102. The layout numbers agree as well, but the texts do not, since model 8 reads -3 here and
// 108 reads -3H there, so match the tables by number. The blank item comes last and has no layout.
inline constexpr Laue_Item Quartic_Classes[] = {
    {"-1", 1, 0},    {"1 2/m 1", 2, 1}, {"1 1 2/m", -2, 2}, {"mmm", 3, 3},    {"4/m", 4, 4},   {"4/mmm", 5, 4},
    {"-3R", 6, 5},   {"-3mR", 7, 5},    {"-3", 8, 6},       {"-3m1", 9, 6},   {"-31m", 10, 6}, {"6/m", 11, 6},
    {"6/mmm", 12, 6}, {"m3", 13, 7},    {"m3m", 14, 7},     {" ", 0, -1},
};

inline constexpr kit::Column_Template Platelet_Columns[] = {
    {kit::Column_Kind::Real, "V1"}, {kit::Column_Kind::Real, "V2"}, {kit::Column_Kind::Real, "V3"}};
// Built like Shift_Rules_Columns, with a size in the sixth column. The integers stand in the order
// of the rule's terms, n4 and n5 being its right-hand side, so the columns cannot be reordered
// without changing what a row means.
inline constexpr kit::Column_Template Size_Rules_Columns[] = {
    {kit::Column_Kind::Integer, "n1"}, {kit::Column_Kind::Integer, "n2"}, {kit::Column_Kind::Integer, "n3"},
    {kit::Column_Kind::Integer, "n4"}, {kit::Column_Kind::Integer, "n5"}, {kit::Column_Kind::Real, "Sz"},
    {kit::Column_Kind::Check_Box, ""},
};
inline constexpr auto General_Size_Columns = Pairs<6>({"Sz1", "Sz2", "Sz3", "Sz4", "Sz5", "Sz6"});

// The number in the name is the model value that Harmonic_Classes stores for this layout.
inline constexpr auto Harmonic_Columns_22 = Pairs<6>({"Y00", "Y20", "Y21+", "Y21-", "Y22+", "Y22-"});
inline constexpr auto Harmonic_Columns_15 = Pairs<9>({"Y00", "Y22+", "Y22-", "Y20", "Y44+", "Y44-", "Y42+", "Y42-", "Y40"});
inline constexpr auto Harmonic_Columns_16 = Pairs<7>({"Y00", "Y20", "Y40", "Y43-", "Y60", "Y63", "Y66+"});
// The cubic set has headings with K where the others have Y, and both cubic classes share it.
inline constexpr auto Harmonic_Columns_17 = Pairs<5>({"K00", "K41", "K61", "K62", "K81"});
inline constexpr auto Harmonic_Columns_18 = Pairs<6>({"Y00", "Y20", "Y22+", "Y40", "Y42+", "Y44+"});
inline constexpr auto Harmonic_Columns_19 = Pairs<6>({"Y00", "Y20", "Y40", "Y60", "Y66+", "Y66-"});
inline constexpr auto Harmonic_Columns_20 = Pairs<5>({"Y00", "Y20", "Y40", "Y43+", "Y43-"});
inline constexpr auto Harmonic_Columns_21 = Pairs<8>({"Y00", "Y20", "Y40", "Y44+", "Y44-", "Y60", "Y64+", "Y64-"});

// Not in order of the model: 22 comes first, then 15 to 21. The row is model - 14 for 15 to 21, so
// 17 gives row 3, while 22 is row 0. Go through Harmonic_Classes instead of calculating it. No row
// has blank pairs.
inline constexpr Term_Layout Harmonic_Layouts[] = {
    {Harmonic_Columns_22, 6, 0}, {Harmonic_Columns_15, 9, 0}, {Harmonic_Columns_16, 7, 0}, {Harmonic_Columns_17, 5, 0},
    {Harmonic_Columns_18, 6, 0}, {Harmonic_Columns_19, 6, 0}, {Harmonic_Columns_20, 5, 0}, {Harmonic_Columns_21, 8, 0},
};
inline constexpr int Harmonic_Grid = 1391;
// Three models serve two classes each: 17 for m3 and m3m, 19 for 6/m and 6/mmm, 21 for 4/m and
// 4/mmm. The stored value does not tell the two apart, so a search from the front turns a saved
// m3m into m3, with the same terms.
inline constexpr Laue_Item Harmonic_Classes[] = {
    {"-1", 22, 0},  {"2/m", 15, 1},   {"-3mH", 16, 2}, {"m3", 17, 3},  {"m3m", 17, 3},   {"mmm", 18, 4},
    {"6/m", 19, 5}, {"6/mmm", 19, 5}, {"-3H", 20, 6},  {"4/m", 21, 7}, {"4/mmm", 21, 7}, {" ", 0, -1},
};

inline constexpr kit::Field_Template Dialog_198_Fields[] = {
    {1007, kit::Field_Kind::Label, "Model:"},
    {Formulation, kit::Field_Kind::Menu, ""},
    {Microstructure_Tabs, kit::Field_Kind::Tab, "", {}, Microstructure_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Refine_All, kit::Field_Kind::Push_Button, "Refine All"},
    {Fix_All, kit::Field_Kind::Push_Button, "Fix All"},
    {Help_Button, kit::Field_Kind::Push_Button, "Help"},
};
inline constexpr kit::Field_Template Page_210_Fields[] = {
    {1012, kit::Field_Kind::Label, "Anisotropic strain parameters"},
    {Strain_Grid, kit::Field_Kind::Grid, "", Strain_Columns},
    {1011, kit::Field_Kind::Label, "Lorentzian strain mixing coefficient"},
    {Mixing_Grid, kit::Field_Kind::Grid, "", Mixing_Columns},
    {1010, kit::Field_Kind::Label, "Model:"},
    {Strain_Model, kit::Field_Kind::Menu, ""},
    {Strain_Tabs, kit::Field_Kind::Tab, "", {}, Strain_Pages},
};
inline constexpr kit::Field_Template Page_169_Fields[] = {{Axial_Grid, kit::Field_Kind::Grid, "", Axial_Columns}};
// The nine-parameter form of page 244. The two forms below keep the grid's id and change just its
// columns, so code that fills the grid must go by the columns in force and not assume nine pairs.
inline constexpr kit::Field_Template Page_244_Fields[] = {{Additional_Grid, kit::Field_Kind::Grid, "", Additional_Columns}};
inline constexpr kit::Field_Template Page_244_5_Fields[] = {{Additional_Grid, kit::Field_Kind::Grid, "", Additional_5_Columns}};
inline constexpr kit::Field_Template Page_244_General_Fields[] = {
    {Additional_Grid, kit::Field_Kind::Grid, "", General_Strain_Columns}};
inline constexpr kit::Field_Template Page_269_Fields[] = {
    {1027, kit::Field_Kind::Label, "Laue class:"},
    {Quartic_Class, kit::Field_Kind::Menu, ""},
    {Quartic_Grid, kit::Field_Kind::Grid, "", Quartic_Columns_1},
};
inline constexpr kit::Field_Template Page_134_Fields[] = {
    {1010, kit::Field_Kind::Label, "Model:"},
    {Size_Model, kit::Field_Kind::Menu, ""},
    {Size_Tabs, kit::Field_Kind::Tab, "", {}, Size_Pages},
};
inline constexpr kit::Field_Template Page_205_Fields[] = {{Platelet_Grid, kit::Field_Kind::Grid, "", Platelet_Columns}};
inline constexpr kit::Field_Template Page_265_Fields[] = {
    {Size_Rules_Grid, kit::Field_Kind::Grid, "", Size_Rules_Columns},
    {1010, kit::Field_Kind::Label, "n1 H + n2 K + n3 L = n4 N + n5"},
};
// The grid starts with the widest layout, nine pairs, and not with that of the first class, -1,
// which has six.
inline constexpr kit::Field_Template Page_280_Fields[] = {
    {1024, kit::Field_Kind::Label, "Laue class:"},
    {Harmonic_Class, kit::Field_Kind::Menu, ""},
    {Harmonic_Grid, kit::Field_Kind::Grid, "", Harmonic_Columns_15},
};
inline constexpr kit::Field_Template Page_286_Fields[] = {{General_Size_Grid, kit::Field_Kind::Grid, "", General_Size_Columns}};

// Both dialogs and the twelve pages of their tabs, looked up by id or, for the two dialogs, by
// position below. A page added to one of the page lists needs an entry here.
inline constexpr kit::Dialog_Template Microstructure_Dialogs[] = {
    {Dialog_Shifts, "Shift Parameters", Dialog_199_Fields},
    {Page_Shift_Axis, "Shift Axis Vector", Page_130_Fields},
    {Page_Shift_Rules, "Rules for Shifts on Bragg Pos.", Page_207_Fields},
    {Page_Shift_General, "General Shift Formulation", Page_261_Fields},
    {Dialog_Microstructure, "Anisotropic Microestructure Information", Dialog_198_Fields},
    {Page_Strain, "Strain", Page_210_Fields},
    {Page_Axial, "Axial Vector", Page_169_Fields},
    {Page_Additional, "Additional Parameters", Page_244_Fields},
    {Page_Quartic, "Broadening model (Quartic form)", Page_269_Fields},
    {Page_Size, "Size", Page_134_Fields},
    {Page_Platelet, "Platelets Vector", Page_205_Fields},
    {Page_Size_Rules, "Broadening rules on reflections", Page_265_Fields},
    {Page_Harmonics, "Broadening Size (SH)", Page_280_Fields},
    {Page_General_Size, "Generalized Size Parameters", Page_286_Fields},
};
// References to the table's own entries, not copies, so the entry found through either way is the
// same object.
inline constexpr const kit::Dialog_Template& Shifts_Template = Microstructure_Dialogs[0];
inline constexpr const kit::Dialog_Template& Microstructure_Template = Microstructure_Dialogs[4];
// The positions 0 and 4 are written by hand. An entry put in ahead of the microstructure dialog
// would make its reference name the wrong template, and this stops the build when that happens.
static_assert(Shifts_Template.id == Dialog_Shifts && Microstructure_Template.id == Dialog_Microstructure);

// Page 244 by what it shows: five additional parameters, twelve general ones.
inline constexpr kit::Dialog_Template Additional_5_Page = {Page_Additional, "Additional Parameters", Page_244_5_Fields};
// Kept out of Microstructure_Dialogs, as is the five-parameter page: both have the id 244, which
// the nine-parameter page already holds there, so a search by id could not tell them apart.
inline constexpr kit::Dialog_Template General_Strain_Page = {Page_Additional, "General Parameters", Page_244_General_Fields};

}  // namespace bremtok::resources::lodsen
