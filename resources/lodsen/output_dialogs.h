// The output dialog 326 with its general (108), pattern (327) and phase (328) pages and their
// sub-pages of output requests.
#pragma once

#include <array>
#include <string_view>

#include "kit/kit.h"

namespace bremtok::resources::lodsen {

// ---- Dialog 326
inline constexpr int Dialog_Output = 326;
inline constexpr int Output_Pcr_Update = 1016;
inline constexpr int Output_Single_Pattern = 1299;
inline constexpr int Output_Summary = 1019;
inline constexpr int Output_Cif = 1020;
inline constexpr int Output_Symmetry = 1018;
inline constexpr int Output_Tabs = 1550;
// The usual Windows number of a Help button, as 1 and 2 in Dialog_326_Fields are those of OK and
// Cancel.
inline constexpr int Output_Help = 9;
inline constexpr int General_Page = 108, Patterns_Page = 327, Phases_Page = 328;
// The tabs are nested: each of these three pages holds nothing but a tab field of its own, and the
// grids lie one level further down. Code that reads or fills a grid has to go from the dialog to
// the page and then to the sub-page.
inline constexpr int Output_Pages[] = {General_Page, Patterns_Page, Phases_Page};

// ---- Page 108 and its sub-pages
inline constexpr int General_Tabs = 1551;
inline constexpr int Out_Page = 332, Sim_Page = 340, Sum_Page = 335;
// The page numbers have no order of their own, 332, 340, 335, so a sub-page is found through this
// list and not by counting up.
inline constexpr int General_Sub_Pages[] = {Out_Page, Sim_Page, Sum_Page};
inline constexpr int Out_Last_Cycle = 1031, Out_Correlation = 1032, Out_Grid = 1514;
inline constexpr int Sim_Grid = 1515, Sum_Grid = 1516;

// ---- Page 327 and its sub-pages
inline constexpr int Pattern_Output_Tabs = 1552;
inline constexpr int Bac_Page = 156, Fou_Page = 288, Hkl_Page = 157, Prf_Page = 141, Sub_Page = 155, Sav_Page = 315,
                     Plot_Page = 352;
// The last two, Sav_Page and Plot_Page, have grids of Range_Columns; the other five have
// Pattern_Columns. A loop over all seven must not treat their grids alike.
inline constexpr int Pattern_Sub_Pages[] = {Bac_Page, Fou_Page, Hkl_Page, Prf_Page, Sub_Page, Sav_Page, Plot_Page};
inline constexpr int Bac_Grid = 1517, Fou_Grid = 1518, Hkl_Grid = 1519, Prf_Grid = 1520, Sub_Grid = 1521,
                     Sav_Grid = 1525, Plot_Grid = 1526;

// ---- Page 328 and its sub-pages
inline constexpr int Phase_Output_Tabs = 1553;
inline constexpr int Sch_Page = 350, Int_Page = 250, Dis_Page = 318, Atm_Page = 317;
// Dis_Page is the odd one out: its grid takes Geometry_Columns, while the other three have one
// check box per phase.
inline constexpr int Phase_Sub_Pages[] = {Sch_Page, Int_Page, Dis_Page, Atm_Page};
inline constexpr int Sch_Grid = 1523, Int_Grid = 1513, Dis_Grid = 1524, Atm_Grid = 1522;

// One column per pattern, with the options as rows, so a box stands for one option of one pattern.
// The headings count from 1 and the columns from 0: pattern 3 is column 2. Seven patterns is the
// limit these grids can show.
inline constexpr kit::Column_Template Pattern_Columns[] = {
    {kit::Column_Kind::Check_Box, "1"}, {kit::Column_Kind::Check_Box, "2"}, {kit::Column_Kind::Check_Box, "3"},
    {kit::Column_Kind::Check_Box, "4"}, {kit::Column_Kind::Check_Box, "5"}, {kit::Column_Kind::Check_Box, "6"},
    {kit::Column_Kind::Check_Box, "7"},
};
// The same for phases, up to 16; the SCH, INT and ATM grids share it.
inline constexpr kit::Column_Template Phase_Columns[] = {
    {kit::Column_Kind::Check_Box, "1"},  {kit::Column_Kind::Check_Box, "2"},  {kit::Column_Kind::Check_Box, "3"},
    {kit::Column_Kind::Check_Box, "4"},  {kit::Column_Kind::Check_Box, "5"},  {kit::Column_Kind::Check_Box, "6"},
    {kit::Column_Kind::Check_Box, "7"},  {kit::Column_Kind::Check_Box, "8"},  {kit::Column_Kind::Check_Box, "9"},
    {kit::Column_Kind::Check_Box, "10"}, {kit::Column_Kind::Check_Box, "11"}, {kit::Column_Kind::Check_Box, "12"},
    {kit::Column_Kind::Check_Box, "13"}, {kit::Column_Kind::Check_Box, "14"}, {kit::Column_Kind::Check_Box, "15"},
    {kit::Column_Kind::Check_Box, "16"},
};
// Here the columns are a switch and the two ends of its range, so unlike Pattern_Columns they say
// nothing of the pattern. The switch has no heading.
inline constexpr kit::Column_Template Range_Columns[] = {
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "TH_min"}, {kit::Column_Kind::Real, "TH_max"}};

// The geometric grid's column definitions: the seven fixed columns, then the cation and the anion
// columns, of which the page shows as many as the phases name (at most 16 of each).
inline constexpr int Geometry_Fixed_Columns = 7;
// Holds for cations and anions alike. Raising it to 17 asks for 7 + 2 * 17 = 41 columns, so one
// more entry of each kind has to go into Geometry_Columns or the build stops.
inline constexpr int Geometry_Names_Max = 16;
// Columns 0 to 6 are fixed, 7 to 22 are cations and 23 to 38 anions. The third anion is at 7 + 16
// + 2 = 25 in this table, however many cations are shown. As the headings within a run are alike,
// position is the one thing that tells the columns apart.
inline constexpr kit::Column_Template Geometry_Columns[] = {
    {kit::Column_Kind::Check_Box, "GC"},       {kit::Column_Kind::Real, "Max. Distance"},
    {kit::Column_Kind::Real, "Max. Distance (Angle)"}, {kit::Column_Kind::Check_Box, "BVS"},
    {kit::Column_Kind::Integer, "N. Cations"}, {kit::Column_Kind::Integer, "N. Anions"},
    {kit::Column_Kind::Real, "(%) Tolerance"},
    {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"}, {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Cation"},
    {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},
    {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},
    {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},
    {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},
    {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},  {kit::Column_Kind::String, "Anion"},
    {kit::Column_Kind::String, "Anion"},
};
// Checks the total, 7 + 2 * 16 = 39, but not the split: 17 cations and 15 anions would pass, so
// keep the two runs equal when editing them.
static_assert(std::size(Geometry_Columns) == Geometry_Fixed_Columns + 2 * Geometry_Names_Max);

// The check box and the combo box apply to the OUT file as a whole, whereas the grid below them is
// set pattern by pattern. The combo box has a caption here but no list of choices.
inline constexpr kit::Field_Template Page_332_Fields[] = {
    {Out_Last_Cycle, kit::Field_Kind::Check_Box, "Only Information from the last cycle is printed"},
    {Out_Correlation, kit::Field_Kind::Menu, "Correlation Matrix Ouput:"},
    {Out_Grid, kit::Field_Kind::Grid, "", Pattern_Columns},
};
inline constexpr kit::Field_Template Page_340_Fields[] = {{Sim_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_335_Fields[] = {{Sum_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_108_Fields[] = {
    {General_Tabs, kit::Field_Kind::Tab, "", {}, General_Sub_Pages}};

inline constexpr kit::Field_Template Page_156_Fields[] = {{Bac_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_288_Fields[] = {{Fou_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_157_Fields[] = {{Hkl_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_141_Fields[] = {{Prf_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_155_Fields[] = {{Sub_Grid, kit::Field_Kind::Grid, "", Pattern_Columns}};
inline constexpr kit::Field_Template Page_315_Fields[] = {{Sav_Grid, kit::Field_Kind::Grid, "", Range_Columns}};
inline constexpr kit::Field_Template Page_352_Fields[] = {{Plot_Grid, kit::Field_Kind::Grid, "", Range_Columns}};
inline constexpr kit::Field_Template Page_327_Fields[] = {
    {Pattern_Output_Tabs, kit::Field_Kind::Tab, "", {}, Pattern_Sub_Pages}};

inline constexpr kit::Field_Template Page_350_Fields[] = {{Sch_Grid, kit::Field_Kind::Grid, "", Phase_Columns}};
inline constexpr kit::Field_Template Page_250_Fields[] = {{Int_Grid, kit::Field_Kind::Grid, "", Phase_Columns}};
// The labels take negative ids, clear of the positive ids of the controls. They differ within one
// field list but are used again in Dialog_326_Fields, so they do not identify a label across the
// dialogs.
inline constexpr kit::Field_Template Page_318_Fields[] = {
    {Dis_Grid, kit::Field_Kind::Grid, "", Geometry_Columns},
    {-1, kit::Field_Kind::Label, "GC= Active the Geometric Calculations"},
    {-2, kit::Field_Kind::Label, "BVS= Active the Bond Valence Sum calculations"},
};
inline constexpr kit::Field_Template Page_317_Fields[] = {{Atm_Grid, kit::Field_Kind::Grid, "", Phase_Columns}};
inline constexpr kit::Field_Template Page_328_Fields[] = {
    {Phase_Output_Tabs, kit::Field_Kind::Tab, "", {}, Phase_Sub_Pages}};

// These settings hold for the whole job; what is set per pattern or per phase lies on the pages
// under Output_Tabs.
inline constexpr kit::Field_Template Dialog_326_Fields[] = {
    {-1, kit::Field_Kind::Label, "PCR Input File"},
    {Output_Pcr_Update, kit::Field_Kind::Menu, "PCR Update:"},
    {Output_Single_Pattern, kit::Field_Kind::Check_Box, "Classical Output Format for a Single Pattern in PCR File"},
    {-2, kit::Field_Kind::Label, "Output Files"},
    {Output_Summary, kit::Field_Kind::Check_Box, "Summary of refined parameters (RPA)"},
    {Output_Cif, kit::Field_Kind::Check_Box, "Crystallographic Information File (CIF)"},
    {Output_Symmetry, kit::Field_Kind::Check_Box, "List of Symmetry operators on file (SYM)"},
    {Output_Tabs, kit::Field_Kind::Tab, "", {}, Output_Pages},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
    {Output_Help, kit::Field_Kind::Push_Button, "Help"},
};

// One entry for the dialog and one for each page id in the four page lists, 1 + 3 + 3 + 7 + 4 =
// 18. A page added to a list needs its entry here under the same id.
inline constexpr kit::Dialog_Template Output_Dialogs[] = {
    {Dialog_Output, "Output Information", Dialog_326_Fields},
    {General_Page, "General Output Information", Page_108_Fields},
    {Out_Page, "Output Information File (OUT)", Page_332_Fields},
    {Sim_Page, "Simulated Diffraction File (SIM)", Page_340_Fields},
    {Sum_Page, "Summary Parameters File (SUM)", Page_335_Fields},
    {Patterns_Page, "Patterns Output Information", Page_327_Fields},
    {Bac_Page, "Background File (BAC)", Page_156_Fields},
    {Fou_Page, "Structure Factors File (FOU)", Page_288_Fields},
    {Hkl_Page, "Reflections File (HKL)", Page_157_Fields},
    {Prf_Page, "Refinement Profile File (PRF)", Page_141_Fields},
    {Sub_Page, "Calculated Profile File (SUB)", Page_155_Fields},
    {Sav_Page, "List Reflections File (SAV)", Page_315_Fields},
    {Plot_Page, "Refinement Plot on Screen", Page_352_Fields},
    {Phases_Page, "Phases Output Information", Page_328_Fields},
    {Sch_Page, "Graphical Format (SCH)", Page_350_Fields},
    {Int_Page, "Overlapped peaks List (INT)", Page_250_Fields},
    {Dis_Page, "Geometric Calculations (DIS)", Page_318_Fields},
    {Atm_Page, "Atoms Information File (ATM)", Page_317_Fields},
};

// The rows of the OUT grid, and of each page of one option per pattern: the labels and the
// value each row stands for.
inline constexpr std::array<std::string_view, 6> Out_Rows = {
    "Reflection list is written before starting cycle", "Corrected profile intensities are written",
    "Merged reflections list is written",               "Cal. and Obs. profile intensities are written",
    "Cal. and Obs. integrated intensities are written", "List reflec. from second wavelength is written",
};
// A row of a grid in which a pattern takes one option out of several. The value is written out
// because it need not follow from the row's position.
struct Option_Row {
    std::string_view label;
    int value;
};
// The values start at 2, so row 0 stands for 2 and row 1 for 3; neither the row nor the row plus
// one may be stored in their place.
inline constexpr Option_Row Bac_Rows[] = {{"Background File", 2}, {"Difference pattern File", 3}};
inline constexpr Option_Row Fou_Rows[] = {
    {"CAMBRIDGE", 1}, {"SHELX (hkl, ins)", 2}, {"FOURIER (fou, inp)", 3}, {"QUENMAP (fou,inp)", 4}};
// Values 1 to 5 in the order of the rows. The labels list the fields of the file in question, so
// their text is shown to the user and must not serve as a key.
inline constexpr Option_Row Hkl_Rows[] = {
    {"Code, h,k,l,mult,d,2TH,FWHM, I_o, I_c, (I_o - I_c)", 1},
    {"h,k,l,mult,sin_TH/Lambda,2TH, FWHM,F**2,Sigm(F**2)", 2},
    {"h,k,l,mult,F_real,F_imag,2Theta,Intensity", 3},
    {"h,k,l,F**2,Sigma(F**2)", 4},
    {"h,k,l,mult,F_calc,T_hkl,d_hkl,Q_hkl", 5},
};
// A label on its own, outside Hkl_Rows and without a value, so a search of those rows by value
// does not lead to it.
inline constexpr std::string_view Hkl_Calculated_Row = "h,k,l,mult,I_calc,2TH,d_hkl";
inline constexpr Option_Row Prf_Rows[] = {
    {"PENDRAKE", 1}, {"PENDRAKE+IGOR", 2}, {"PENDRAKE+KALEINDAGRAPH", 3}, {"PICSURE, XVGR", 4}, {"XGRACE", 5}};
// Numbered from 2, like Bac_Rows.
inline constexpr Option_Row Sub_Rows[] = {
    {"Calculate Profile for each Phase", 2}, {"Calculate Profile + Backgrounf for each Phase", 3}};
// Plain labels; the value of a row is at the same index in Atm_Values.
inline constexpr std::array<std::string_view, 3> Atm_Rows = {
    "Atoms within a primitive cell for magnetic phase", "Magnetic phase information for SARLIND program",
    "Atoms inside a conventional cell"};
// Parallel to Atm_Rows, row 1 being the negative one: SARLIND information stores -1 and the
// conventional cell 2. The two lists must keep one length and order. If the size were raised
// without a new value, the missing element would be 0, and the compiler would accept it.
inline constexpr std::array<int, 3> Atm_Values = {1, -1, 2};

}  // namespace bremtok::resources::lodsen
