// Pendrake's dialogs of its file routines: the format of data files (104), the efficiency
// correction of raw files (158), the XY export window (183) and the settings of the peak lists
// for Propfind (164), DICVOL06 (150), ITO15 (167) and TREOR90 (168).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Sets out seven dialogs as constant data: for each, the ids of its controls, the list of its
// fields and, at the end, a row in File_Dialogs that ties number, title and fields together.
// Several choices are also kept as arrays of ids in which the position stands for the value, so
// the order of those arrays carries meaning and the size of the ids does not. The field lists
// write many of the same ids again as bare numbers, and an id changed in one place has to be
// changed in the other.
inline constexpr int Dialog_Data_Format = 104;
inline constexpr int Data_Format_Group = -1;
// The radio buttons in the order of the format table (index 1 to 14).
inline constexpr int Data_Format_Buttons[] = {1002, 1003, 1004, 1005, 1006, 1007, 1008,
                                              1009, 1010, 1011, 1599, 1601, 1600, 1602};

// The "Inst." number in a caption is not the index in the format table. Index 12 is
// Data_Format_Buttons[11], which is 1601, "PANALYTICAL (Inst. 13)", and index 13 is 1600,
// "Variable Time (Inst. 11)". The rows here stand in the same order as that array, so a new format
// goes into both at the same place.
inline constexpr kit::Field_Template Dialog_104_Fields[] = {
    {Data_Format_Group, kit::Field_Kind::Label, "Format of data file:"},
    {1002, kit::Field_Kind::Radio_Button, "Free Format (Inst. 0)", {}, {}, Data_Format_Group},
    {1003, kit::Field_Kind::Radio_Button, "R7M, M73 (Inst. 3)", {}, {}, Data_Format_Group},
    {1004, kit::Field_Kind::Radio_Button, "NLS (Inst. 4)", {}, {}, Data_Format_Group},
    {1005, kit::Field_Kind::Radio_Button, "H97, AltR7M, M73 (Inst. 5)", {}, {}, Data_Format_Group},
    {1006, kit::Field_Kind::Radio_Button, "H6W, 9K5, H95 (Inst. 6)", {}, {}, Data_Format_Group},
    {1007, kit::Field_Kind::Radio_Button, "Old: W4K (Inst. 1)", {}, {}, Data_Format_Group},
    {1008, kit::Field_Kind::Radio_Button, "DMC, HRPT PSI (Inst.8)", {}, {}, Data_Format_Group},
    {1009, kit::Field_Kind::Radio_Button, "SOCABIM (Inst. 9)", {}, {}, Data_Format_Group},
    {1010, kit::Field_Kind::Radio_Button, "XYSIGMA (Inst. 10)", {}, {}, Data_Format_Group},
    {1011, kit::Field_Kind::Radio_Button, "GSAS (CW)", {}, {}, Data_Format_Group},
    {1599, kit::Field_Kind::Radio_Button, "GSAS (TOF)  (Inst. 12)", {}, {}, Data_Format_Group},
    {1601, kit::Field_Kind::Radio_Button, "PANALYTICAL (Inst. 13)", {}, {}, Data_Format_Group},
    {1600, kit::Field_Kind::Radio_Button, "Variable Time (Inst. 11)", {}, {}, Data_Format_Group},
    {1602, kit::Field_Kind::Radio_Button, "ISIS (Inst. 14)", {}, {}, Data_Format_Group},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Raw_Efficiency = 158;
inline constexpr int Raw_Correct = 1525, Raw_Do_Not_Correct = 1526;

// The group -1 is no field's id here, unlike in dialog 104, where it is also the heading label: a
// group number has only to be the same for all its buttons. There is no button 2, so the dialog
// offers no Cancel.
inline constexpr kit::Field_Template Dialog_158_Fields[] = {
    {Raw_Correct, kit::Field_Kind::Radio_Button, "Correct for Efficiency", {}, {}, -1},
    {Raw_Do_Not_Correct, kit::Field_Kind::Radio_Button, "DO NOT correct for Efficiency", {}, {}, -1},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr int Dialog_Export_Xys = 183;
inline constexpr int Xys_Min = 1674, Xys_Max = 1681, Xys_A = 1685, Xys_B = 1686;

// The formula is fixed text that tells the user what A and B mean: with A = 2 and B = 5 the
// background at X = 10 is 25. With both at 0 it is zero everywhere and there is nothing to
// subtract.
inline constexpr kit::Field_Template Dialog_183_Fields[] = {
    {-1, kit::Field_Kind::Label, "Xmin ="},
    {Xys_Min, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "Xmax ="},
    {Xys_Max, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Subtract a linear background"},
    {-4, kit::Field_Kind::Label, "Backg=  A  *  X  +  B"},
    {-5, kit::Field_Kind::Label, "A ="},
    {Xys_A, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "B ="},
    {Xys_B, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Propfind = 164;
inline constexpr int Propfind_Title = 1565, Propfind_Lattice = 1566, Propfind_Cell = 1567;
inline constexpr int Propfind_Tolerance = 1568, Propfind_K_Range = 1569, Propfind_K_Divisions = 1570;
inline constexpr int Propfind_Wavelength = 1575, Propfind_Special_K = 1574;
// Position 0 is the short output, 1 the long one and 2 no intermediate output, matching the
// captions of the three radio buttons below.
inline constexpr int Propfind_Output[] = {1571, 1572, 1573};

// The parameters are String fields even where they hold numbers, since a field such as the K range
// takes several values in one line; splitting and checking them is left to the code that reads
// them. The wavelength field has two meanings, a wavelength for CW data and Dtt1 for TOF.
inline constexpr kit::Field_Template Dialog_164_Fields[] = {
    {-1, kit::Field_Kind::Label, "Title"},
    {Propfind_Title, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "Lattice Type"},
    {Propfind_Lattice, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Cell Parameters"},
    {Propfind_Cell, kit::Field_Kind::String, ""},
    {-4, kit::Field_Kind::Label, "Tolerance (TOF/2theta)"},
    {Propfind_Tolerance, kit::Field_Kind::String, ""},
    {-5, kit::Field_Kind::Label, "K range (kxmin,kxmax, ...)"},
    {Propfind_K_Range, kit::Field_Kind::String, ""},
    {-6, kit::Field_Kind::Label, "Number of Points (Na* Nb* Nc*)"},
    {Propfind_K_Divisions, kit::Field_Kind::String, ""},
    {-7, kit::Field_Kind::Label, "Wavelength (CW) / Dtt1(TOF)"},
    {Propfind_Wavelength, kit::Field_Kind::String, ""},
    {1571, kit::Field_Kind::Radio_Button, "Short Output", {}, {}, -8},
    {1572, kit::Field_Kind::Radio_Button, "Long Output", {}, {}, -8},
    {1573, kit::Field_Kind::Radio_Button, "No output of intermediate calculations", {}, {}, -8},
    {Propfind_Special_K, kit::Field_Kind::Check_Box, "Search only special k-vectors"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Dicvol = 150;
inline constexpr int Dicvol_Title = 1386, Dicvol_Lines = 1384;
// The spacing buttons in the order of ITYPE (1 to 4).
inline constexpr int Dicvol_Spacing[] = {1019, 1021, 1020, 1022};
// From cubic at position 0 to triclinic at position 5. These are check boxes with no group, so
// several systems can be ticked together, or none.
inline constexpr int Dicvol_Systems[] = {1360, 1361, 1362, 1363, 1364, 1365};
// AMAX, BMAX, CMAX, BEMIN, BEMAX, VOLMIN, VOLMAX, WAVE, POIMOL, DENS, DELDEN, EPS, FOM.
inline constexpr int Dicvol_Reals[] = {1366, 1367, 1368, 1369, 1370, 1371, 1372, 1373, 1374, 1375, 1376, 1377, 1378};
// The impurity count carries on the run of ids of Dicvol_Reals but is an Integer field, so it must
// stay out of a loop that reads that array as reals.
inline constexpr int Dicvol_Impurities = 1379, Dicvol_Zero_Search = 1380, Dicvol_Zero_Refinement = 1381;
inline constexpr int Dicvol_Option = 1593;

// Type 2 is Dicvol_Spacing[1], which is 1021, "2-theta angle", and type 3 is 1020, "d-spacing";
// putting that array in rising order would swap the two. The reals stand here in the order of
// Dicvol_Reals: position 5, VOLMIN, is 1366 + 5 = 1371, the field after the label "VOLmin".
inline constexpr kit::Field_Template Dialog_150_Fields[] = {
    {-1, kit::Field_Kind::Label, "Title"},
    {Dicvol_Title, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "# of lines used"},
    {Dicvol_Lines, kit::Field_Kind::Integer, ""},
    {1019, kit::Field_Kind::Radio_Button, "Theta Bragg", {}, {}, -3},
    {1021, kit::Field_Kind::Radio_Button, "2-theta angle", {}, {}, -3},
    {1020, kit::Field_Kind::Radio_Button, "d-spacing", {}, {}, -3},
    {1022, kit::Field_Kind::Radio_Button, "Q specified", {}, {}, -3},
    {1360, kit::Field_Kind::Check_Box, "Cubic"},
    {1361, kit::Field_Kind::Check_Box, "Tetragonal"},
    {1362, kit::Field_Kind::Check_Box, "Hexagonal"},
    {1363, kit::Field_Kind::Check_Box, "Orthorhombic"},
    {1364, kit::Field_Kind::Check_Box, "Monoclinic"},
    {1365, kit::Field_Kind::Check_Box, "Triclinic"},
    {-4, kit::Field_Kind::Label, "Amax"},
    {1366, kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "Bmax"},
    {1367, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "Cmax"},
    {1368, kit::Field_Kind::Real, ""},
    {-7, kit::Field_Kind::Label, "BEmin"},
    {1369, kit::Field_Kind::Real, ""},
    {-8, kit::Field_Kind::Label, "BEmax"},
    {1370, kit::Field_Kind::Real, ""},
    {-9, kit::Field_Kind::Label, "VOLmin"},
    {1371, kit::Field_Kind::Real, ""},
    {-10, kit::Field_Kind::Label, "VOLmax"},
    {1372, kit::Field_Kind::Real, ""},
    {-11, kit::Field_Kind::Label, "Wavelength"},
    {1373, kit::Field_Kind::Real, ""},
    {-12, kit::Field_Kind::Label, "Molecular weight"},
    {1374, kit::Field_Kind::Real, ""},
    {-13, kit::Field_Kind::Label, "Density"},
    {1375, kit::Field_Kind::Real, ""},
    {-14, kit::Field_Kind::Label, "Density error"},
    {1376, kit::Field_Kind::Real, ""},
    {-15, kit::Field_Kind::Label, "EPS"},
    {1377, kit::Field_Kind::Real, ""},
    {-16, kit::Field_Kind::Label, "FOM"},
    {1378, kit::Field_Kind::Real, ""},
    {-17, kit::Field_Kind::Label, "Max. impurity lines"},
    {Dicvol_Impurities, kit::Field_Kind::Integer, ""},
    {Dicvol_Zero_Search, kit::Field_Kind::Check_Box, "A priori search of zero shift"},
    {Dicvol_Zero_Refinement, kit::Field_Kind::Check_Box, "Zero shift refinement"},
    {Dicvol_Option, kit::Field_Kind::Check_Box, "DicVOL06 option"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Ito = 167;
// 1602 is also the ISIS radio button of dialog 104, so the zero shift must be looked up within
// this dialog.
inline constexpr int Ito_Title = 1594, Ito_Wavelength = 1598, Ito_Zero = 1602;

inline constexpr kit::Field_Template Dialog_167_Fields[] = {
    {-1, kit::Field_Kind::Label, "Title"},
    {Ito_Title, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "Wavelength"},
    {Ito_Wavelength, kit::Field_Kind::Real, ""},
    {-3, kit::Field_Kind::Label, "Zero shift"},
    {Ito_Zero, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Treor = 168;
inline constexpr int Treor_Title = 1603;
// The spacing buttons in the order of CHOICE - 1 (1 to 3).
inline constexpr int Treor_Spacing[] = {1604, 1605, 1606};
inline constexpr int Treor_Cell_Edge = 1607, Treor_Volume = 1608, Treor_Beta = 1609, Treor_Zero = 1610;
inline constexpr int Treor_Wavelength = 1611, Treor_Merit = 1613;

inline constexpr kit::Field_Template Dialog_168_Fields[] = {
    {-1, kit::Field_Kind::Label, "Title"},
    {Treor_Title, kit::Field_Kind::String, ""},
    {1604, kit::Field_Kind::Radio_Button, "Theta Bragg (\u00ba)", {}, {}, -2},
    {1605, kit::Field_Kind::Radio_Button, "2Theta angle (\u00ba)", {}, {}, -2},
    {1606, kit::Field_Kind::Radio_Button, "d- spacing (A)", {}, {}, -2},
    {-3, kit::Field_Kind::Label, "Cell edge max"},
    {Treor_Cell_Edge, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "Vol_max"},
    {Treor_Volume, kit::Field_Kind::Real, ""},
    {-5, kit::Field_Kind::Label, "Beta_max"},
    {Treor_Beta, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "Zero shift"},
    {Treor_Zero, kit::Field_Kind::Real, ""},
    {-7, kit::Field_Kind::Label, "Wavelength"},
    {Treor_Wavelength, kit::Field_Kind::Real, ""},
    {-8, kit::Field_Kind::Label, "F.O.M."},
    {Treor_Merit, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The rows are not sorted by number, as 183 comes before 164 and 150, so a dialog is to be found
// by comparing ids and not by its position.
inline constexpr kit::Dialog_Template File_Dialogs[] = {
    {Dialog_Data_Format, "Format of the data file", Dialog_104_Fields},
    {Dialog_Raw_Efficiency, "Raw Data (Efficiency Correction)", Dialog_158_Fields},
    {Dialog_Export_Xys, "Export Data as *.xys", Dialog_183_Fields},
    {Dialog_Propfind, "Input parameters for Propfind", Dialog_164_Fields},
    {Dialog_Dicvol, "Input parameters for DICVOL", Dialog_150_Fields},
    {Dialog_Ito, "Input parameters for ITO", Dialog_167_Fields},
    {Dialog_Treor, "Input paramaters for TREOR", Dialog_168_Fields},
};

}  // namespace bremtok::resources::pendrake
