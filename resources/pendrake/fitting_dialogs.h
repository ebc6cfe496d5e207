// Pendrake's set-up dialogs of its embedded peak fits: constant wavelength (170) and time of
// flight (178). Grid columns follow the rows the fits read; check-box columns carry the codes.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Describes two dialogs as constant data: field ids, the columns of their grids, the fields in
// order, and last a table that gives each dialog its title. Nothing runs here; the kit's templates
// are filled at compile time, and an array has to be declared before the one that names it:
// columns before fields, fields before dialogs. The dialogs share an id for some common controls,
// such as Load IRF file, and use separate ones for others, such as the grids, so an id points to
// one field only together with its dialog number.
inline constexpr int Dialog_Setup_CW = 170;
inline constexpr int Dialog_Setup_TOF = 178;

// 1012 labels the cycle count in both tables, but the spinners beside it differ: 1612 in dialog
// 170, 1051 in 178. Code that reads the count has to choose by dialog.
inline constexpr int Setup_Cycles_Label = 1012;
inline constexpr int Setup_CW_Cycles = 1612, Setup_TOF_Cycles = 1051;
// In dialog 170 this number is both a caption's id and the group of the three radio buttons; in
// 178 it is only a caption. A changed value has to suit both uses.
inline constexpr int Setup_Irf_Group = 1383;
inline constexpr int Setup_None = 1621, Setup_Make_Irf = 1622, Setup_Make_Ipc = 1623;
inline constexpr int Setup_CW_Background = 1624, Setup_TOF_Background = 1052;
// The Fit_ prefix is needed: hkl_dialogs.h defines Setup_Wavelength (1421) in this same namespace,
// and one name with two values would not compile where both headers are included.
inline constexpr int Fit_Setup_Wavelength = 1614;
inline constexpr int Setup_CW_Profile = 1615, Setup_TOF_Profile = 1053;
inline constexpr int Setup_Asymmetry = 1619;
inline constexpr int Setup_CW_Peaks = 1625, Setup_TOF_Peaks = 1630;
inline constexpr int Setup_CW_Irf_File = 1632, Setup_TOF_Irf_File = 1035;
inline constexpr int Setup_D2tof_Label = 1031, Setup_D2tof = 1631;
// One id serves both dialogs, though the file name field next to it is 1632 in dialog 170 and 1035
// in 178.
inline constexpr int Setup_Load_Irf = 1050;
inline constexpr int Setup_Vary_Background = 1718, Setup_Fix_Background = 1719;
// Dialog 170's pair for the peak positions; the matching buttons of 178 have their own ids, 1723
// and 1724, unlike the background pair, which is shared.
inline constexpr int Setup_Vary_Positions = 1727, Setup_Fix_Positions = 1728;
inline constexpr int Setup_Vary_Fwhm = 1729, Setup_Fix_Fwhm = 1730;
inline constexpr int Setup_Vary_Eta = 1731, Setup_Fix_Eta = 1732;
// "Fix all Shifts" is 1733 here and 1722 in dialog 178 under the same caption, while "Nullify all
// Shifts" is 1726 in both.
inline constexpr int Setup_CW_Fix_Shifts = 1733, Setup_Nullify_Shifts = 1726;
inline constexpr int Setup_Vary_Tof_Positions = 1723, Setup_Fix_Tof_Positions = 1724;
inline constexpr int Setup_Vary_Sigma = 1720, Setup_Fix_Sigma = 1721;
// Setup_Fix_All appears in dialog 178 only; 170 has no button that fixes everything at once.
inline constexpr int Setup_TOF_Fix_Shifts = 1722, Setup_Fix_All = 1725;
inline constexpr int Setup_Plot_Peaks = 1738, Setup_Save_Calc = 1737;

// Two values are followed by one check box, so a background point has a single code. Both dialogs
// use this array: a column added or moved here changes both grids.
inline constexpr kit::Column_Template Setup_Background_Columns[] = {
    {kit::Column_Kind::Real, "Position"}, {kit::Column_Kind::Real, "Background"}, {kit::Column_Kind::Check_Box, ""}};
// The three values of a row share the one box at its end, unlike the profile grids, where each
// value has its own.
inline constexpr kit::Column_Template Fit_Setup_Wavelength_Columns[] = {
    {kit::Column_Kind::Real, "Lambda1"}, {kit::Column_Kind::Real, "Lambda2"}, {kit::Column_Kind::Real, "I (Ka2/Ka1)"},
    {kit::Column_Kind::Check_Box, ""}};
// Each value is followed by its own box, so value n stands in column 2n-1 and its box in 2n,
// counted from 1: Eta, the fifth value, is column 9 with its box in 10. The boxes have empty
// headings, so only the order ties a code to its value.
inline constexpr kit::Column_Template Setup_CW_Profile_Columns[] = {
    {kit::Column_Kind::Real, "U"},   {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "V"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "W"},   {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Z"},   {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Eta"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "X"},   {kit::Column_Kind::Check_Box, ""}};
inline constexpr kit::Column_Template Setup_Asymmetry_Columns[] = {
    {kit::Column_Kind::Real, "S_L"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "D_L"},
    {kit::Column_Kind::Check_Box, ""}};
// The row opens with a box that has no value before it, which moves everything on by one against
// the profile grid: value n is column 2n and its box 2n+1. Shift FWHM, the third value, is column
// 6 with its box in 7.
inline constexpr kit::Column_Template Setup_CW_Peak_Columns[] = {
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "2Theta-Position"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Area Ka1+Ka2"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Shift FWHM"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Shift ETA"}, {kit::Column_Kind::Check_Box, ""}};
// Same pairing as the profile grid of dialog 170, but with other parameters in the columns: Eta is
// column 11 here and column 9 there. The Sig terms run downwards, from Sig_2 to Sig_0.
inline constexpr kit::Column_Template Setup_TOF_Profile_Columns[] = {
    {kit::Column_Kind::Real, "Alpha"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Beta"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Sig_2"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Sig_1"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Sig_0"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Eta"},   {kit::Column_Kind::Check_Box, ""}};
// Begins like the peak grid of dialog 170, with a lone box first, but Shift Alpha and Shift Beta
// come before Shift Eta. Column 8 is therefore Shift Alpha here and Shift ETA there; Shift Eta is
// column 12 with its box in 13.
inline constexpr kit::Column_Template Setup_TOF_Peak_Columns[] = {
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "TOF_Position"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Area"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Shift Sigma"},
    {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Shift Alpha"}, {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::Real, "Shift Beta"}, {kit::Column_Kind::Check_Box, ""}, {kit::Column_Kind::Real, "Shift Eta"},
    {kit::Column_Kind::Check_Box, ""}};

// Members go by position: id, kind, text, columns, then an unused one, then the radio group, hence
// the two empty braces in the radio entries. Bare numbers belong to captions and to the buttons 1
// and 2, which have no named constant.
inline constexpr kit::Field_Template Dialog_170_Fields[] = {
    {Setup_Cycles_Label, kit::Field_Kind::Label, "Number of Cycles:"},
    {Setup_CW_Cycles, kit::Field_Kind::Spinner, ""},
    {Setup_Irf_Group, kit::Field_Kind::Label, "IRF / IPC File"},
    {Setup_None, kit::Field_Kind::Radio_Button, "None", {}, {}, Setup_Irf_Group},
    {Setup_Make_Irf, kit::Field_Kind::Radio_Button, "Create .IRF File", {}, {}, Setup_Irf_Group},
    {Setup_Make_Ipc, kit::Field_Kind::Radio_Button, "Create .IPC File", {}, {}, Setup_Irf_Group},
    {1019, kit::Field_Kind::Label, "Background Information"},
    {Setup_CW_Background, kit::Field_Kind::Grid, "", Setup_Background_Columns},
    {1056, kit::Field_Kind::Label, "Wavelength"},
    {Fit_Setup_Wavelength, kit::Field_Kind::Grid, "", Fit_Setup_Wavelength_Columns},
    {1111, kit::Field_Kind::Label, "General Profile Parameters"},
    {Setup_CW_Profile, kit::Field_Kind::Grid, "", Setup_CW_Profile_Columns},
    {1382, kit::Field_Kind::Label, "Asymmetry Parameters"},
    {Setup_Asymmetry, kit::Field_Kind::Grid, "", Setup_Asymmetry_Columns},
    {1113, kit::Field_Kind::Label, "Peaks Parameters"},
    {Setup_CW_Peaks, kit::Field_Kind::Grid, "", Setup_CW_Peak_Columns},
    {1385, kit::Field_Kind::Label, "IRF  File"},
    {Setup_CW_Irf_File, kit::Field_Kind::String, ""},
    {Setup_Load_Irf, kit::Field_Kind::Push_Button, "Load IRF file"},
    {Setup_Vary_Background, kit::Field_Kind::Push_Button, "Vary all backg. points"},
    {Setup_Fix_Background, kit::Field_Kind::Push_Button, "Fix all backg. points"},
    {Setup_Vary_Positions, kit::Field_Kind::Push_Button, "Vary all 2Theta_Positions"},
    {Setup_Fix_Positions, kit::Field_Kind::Push_Button, "Fix all 2Theta_Positions"},
    {Setup_Vary_Fwhm, kit::Field_Kind::Push_Button, "Vary all Shift-FWHM"},
    {Setup_Fix_Fwhm, kit::Field_Kind::Push_Button, "Fix all Shift-FWHM"},
    {Setup_Vary_Eta, kit::Field_Kind::Push_Button, "Vary all Shift-ETA"},
    {Setup_Fix_Eta, kit::Field_Kind::Push_Button, "Fix all Shift-ETA"},
    {Setup_CW_Fix_Shifts, kit::Field_Kind::Push_Button, "Fix all Shifts"},
    {Setup_Nullify_Shifts, kit::Field_Kind::Push_Button, "Nullify all Shifts"},
    {Setup_Plot_Peaks, kit::Field_Kind::Check_Box, "Plot Individual Peaks"},
    {Setup_Save_Calc, kit::Field_Kind::Check_Box, "Save Calculated Pattern"},
    {1, kit::Field_Kind::Push_Button, "OK/Start Refinement"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Reuses caption ids 1111 and 1113 from dialog 170, the first with another text. Of the shifts,
// only Sigma has a Vary and Fix pair of buttons; Alpha, Beta and Eta have just their boxes in the
// grid and the buttons that act on all shifts.
inline constexpr kit::Field_Template Dialog_178_Fields[] = {
    {Setup_Cycles_Label, kit::Field_Kind::Label, "Number of Cycles:"},
    {Setup_TOF_Cycles, kit::Field_Kind::Spinner, ""},
    {Setup_D2tof_Label, kit::Field_Kind::Label, "d to TOF Coeff:"},
    {Setup_D2tof, kit::Field_Kind::Real, ""},
    {1055, kit::Field_Kind::Label, "Background Information"},
    {Setup_TOF_Background, kit::Field_Kind::Grid, "", Setup_Background_Columns},
    {1111, kit::Field_Kind::Label, "Global Profile Parameters"},
    {Setup_TOF_Profile, kit::Field_Kind::Grid, "", Setup_TOF_Profile_Columns},
    {1113, kit::Field_Kind::Label, "Peaks Parameters"},
    {Setup_TOF_Peaks, kit::Field_Kind::Grid, "", Setup_TOF_Peak_Columns},
    {Setup_Irf_Group, kit::Field_Kind::Label, "IRF  File"},
    {Setup_TOF_Irf_File, kit::Field_Kind::String, ""},
    {Setup_Load_Irf, kit::Field_Kind::Push_Button, "Load IRF file"},
    {Setup_Vary_Background, kit::Field_Kind::Push_Button, "Vary all backg. points"},
    {Setup_Fix_Background, kit::Field_Kind::Push_Button, "Fix all backg. points"},
    {Setup_Vary_Tof_Positions, kit::Field_Kind::Push_Button, "Vary all TOF_Positions"},
    {Setup_Fix_Tof_Positions, kit::Field_Kind::Push_Button, "Fix all TOF_Positions"},
    {Setup_Vary_Sigma, kit::Field_Kind::Push_Button, "Vary all Shift-Sigma"},
    {Setup_Fix_Sigma, kit::Field_Kind::Push_Button, "Fix all Shift-Sigma"},
    {Setup_TOF_Fix_Shifts, kit::Field_Kind::Push_Button, "Fix all Shifts"},
    {Setup_Fix_All, kit::Field_Kind::Push_Button, "Fix All Parameters"},
    {Setup_Nullify_Shifts, kit::Field_Kind::Push_Button, "Nullify all Shifts"},
    {Setup_Plot_Peaks, kit::Field_Kind::Check_Box, "Plot Individual Peaks"},
    {Setup_Save_Calc, kit::Field_Kind::Check_Box, "Save Calculated Pattern"},
    {1, kit::Field_Kind::Push_Button, "OK/Start Refinement"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Joins a dialog number to its title and fields. Swapping the two field arrays would still
// compile, so the pairing has to be checked by eye.
inline constexpr kit::Dialog_Template Fitting_Dialogs[] = {
    {Dialog_Setup_CW, "Starting parameters for CWL data profile fitting procedure", Dialog_170_Fields},
    {Dialog_Setup_TOF, "Starting parameters for TOF data profile fitting procedure", Dialog_178_Fields},
};

}  // namespace bremtok::resources::pendrake
