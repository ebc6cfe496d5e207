// Pendrake's dialogs of its runs of other programs: the sequential refinement (151) and the
// pair-distribution input (184). Static texts have no id of their own; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

// Two dialogs are laid out as constant tables that give each field's id, kind and caption, and
// Run_Dialogs binds each table to its dialog number and title. Code reaches an entered value
// through the id constant, so a constant and its row have to change together. The tables hold no
// starting values, file filters or limits for numbers.
inline constexpr int Dialog_Sequential = 151;
inline constexpr int Seq_Control = 1326;
inline constexpr int Seq_Select_Control = 1400;
inline constexpr int Seq_Data_Code = 1407;
inline constexpr int Seq_First = 1401;
inline constexpr int Seq_Last = 1402;
inline constexpr int Seq_Save_Prf = 1403;
inline constexpr int Seq_Save_Hkl = 1404;
// One check box covers three kinds of file, MIC, SIZ and STR, so they cannot be chosen separately.
inline constexpr int Seq_Save_Mic = 1405;
inline constexpr int Seq_Save_Dis = 1406;
inline constexpr int Seq_Calc = 1710;
inline constexpr int Seq_Temperatures = 1674;
inline constexpr int Seq_Select_Temperatures = 1711;
inline constexpr int Seq_Script = 1736;

// A negative label comes just before the field it describes, while check boxes and buttons carry
// their own captions. The two Select buttons have ids of their own, apart from the text boxes they
// follow, so a press and the text it concerns are handled under different numbers.
inline constexpr kit::Field_Template Dialog_151_Fields[] = {
    {-1, kit::Field_Kind::Label, "Enter PCR filename :"},
    {Seq_Control, kit::Field_Kind::String, ""},
    {Seq_Select_Control, kit::Field_Kind::Push_Button, "Select PCR file"},
    {-2, kit::Field_Kind::Label, "Data file code [.ext] :"},
    {Seq_Data_Code, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Enter first number :"},
    {Seq_First, kit::Field_Kind::Spinner, ""},
    {-4, kit::Field_Kind::Label, "Enter last number :"},
    {Seq_Last, kit::Field_Kind::Spinner, ""},
    {Seq_Save_Prf, kit::Field_Kind::Check_Box, "Save PRF files"},
    {Seq_Save_Hkl, kit::Field_Kind::Check_Box, "Save HKL files"},
    {Seq_Save_Mic, kit::Field_Kind::Check_Box, "Save MIC/SIZ/STR files"},
    {Seq_Save_Dis, kit::Field_Kind::Check_Box, "Save DIS files"},
    {Seq_Calc, kit::Field_Kind::Check_Box, "Generate CALC files"},
    {-5, kit::Field_Kind::Label, "File with temperatures (if needed)"},
    {Seq_Temperatures, kit::Field_Kind::String, ""},
    {Seq_Select_Temperatures, kit::Field_Kind::Push_Button, "Select Temperature file"},
    {Seq_Script, kit::Field_Kind::Check_Box, "Generate Script for BRK-Seq"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

inline constexpr int Dialog_Pdf_Input = 184;
inline constexpr int Pdf_Import_Cif = 1452, Pdf_Import_Kvf = 1681, Pdf_Import_Pcr = 1685, Pdf_Import_Shelx = 1686;
inline constexpr int Pdf_Cell = 1709;
inline constexpr int Pdf_Space_Group = 1373;
// This serves both as the id of the "Radiation" label and as the group of the two radio buttons.
// The value lies outside -1 to -13, which the other labels of the dialog use, so it cannot clash
// with them.
inline constexpr int Pdf_Radiation_Group = -20;
inline constexpr int Pdf_Neutrons = 1700, Pdf_X_Rays = 1701;
inline constexpr int Pdf_Atoms = 1687;
// The number fields of this dialog have odd ids, but they cannot be walked in steps of two:
// counting from Pdf_Rmin, 1689, to Pdf_Output, 1707, also meets 1701, which is the Pdf_X_Rays
// button. Name each field instead.
inline constexpr int Pdf_Rmin = 1689, Pdf_Rmax = 1691, Pdf_Rstep = 1693;
inline constexpr int Pdf_Qmax = 1695, Pdf_Qdamp = 1697, Pdf_Qbroad = 1699;
inline constexpr int Pdf_Linear = 1703, Pdf_Quadratic = 1705;
inline constexpr int Pdf_Output = 1707;
inline constexpr int Pdf_Save = 1706, Pdf_Run = 1708;

// There is no OK button with id 1 here: Save and Run have their own ids and only Cancel keeps the
// usual 2. The six cell parameters share one text box, so its reader has to split the text in the
// order a, b, c, alpha, beta, gamma. The Pdf_Atoms row names its members so that it can set
// fixed_font without filling those in between, and the fixed font lets the columns of the atom
// lines align.
inline constexpr kit::Field_Template Dialog_184_Fields[] = {
    {Pdf_Import_Cif, kit::Field_Kind::Push_Button, "Import Cif"},
    {Pdf_Import_Kvf, kit::Field_Kind::Push_Button, "Import KVF"},
    {Pdf_Import_Pcr, kit::Field_Kind::Push_Button, "Import PCR"},
    {Pdf_Import_Shelx, kit::Field_Kind::Push_Button, "Import SHELX"},
    {-1, kit::Field_Kind::Label, "Cell parameters"},
    {-2, kit::Field_Kind::Label, "a b c alpha beta gamma"},
    {Pdf_Cell, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Space Group:"},
    {Pdf_Space_Group, kit::Field_Kind::String, ""},
    {Pdf_Radiation_Group, kit::Field_Kind::Label, "Radiation"},
    {Pdf_Neutrons, kit::Field_Kind::Radio_Button, "Neutrons", {}, {}, Pdf_Radiation_Group},
    {Pdf_X_Rays, kit::Field_Kind::Radio_Button, "X-rays", {}, {}, Pdf_Radiation_Group},
    {-4, kit::Field_Kind::Label,
     "Atoms window.        Enter atom strings as:     Label     Species       x/a     y/b     z/c     Biso    Occ"},
    {.id = Pdf_Atoms, .kind = kit::Field_Kind::Text, .fixed_font = true},
    {-5, kit::Field_Kind::Label, "Rmin"},
    {Pdf_Rmin, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "Rmax"},
    {Pdf_Rmax, kit::Field_Kind::Real, ""},
    {-7, kit::Field_Kind::Label, "step"},
    {Pdf_Rstep, kit::Field_Kind::Real, ""},
    {-8, kit::Field_Kind::Label, "Qmax"},
    {Pdf_Qmax, kit::Field_Kind::Real, ""},
    {-9, kit::Field_Kind::Label, "Qdamp"},
    {Pdf_Qdamp, kit::Field_Kind::Real, ""},
    {-10, kit::Field_Kind::Label, "Qbroad"},
    {Pdf_Qbroad, kit::Field_Kind::Real, ""},
    {-11, kit::Field_Kind::Label, "Linear correlation sharpening coefficient"},
    {Pdf_Linear, kit::Field_Kind::Real, ""},
    {-12, kit::Field_Kind::Label, "Quadratic correlation sharpening coefficient"},
    {Pdf_Quadratic, kit::Field_Kind::Real, ""},
    {-13, kit::Field_Kind::Label, "Name of the output KVF file"},
    {Pdf_Output, kit::Field_Kind::String, ""},
    {Pdf_Save, kit::Field_Kind::Push_Button, "Save KVF"},
    {Pdf_Run, kit::Field_Kind::Push_Button, "Run Radimo"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The number in each row is the key of the dialog and must agree with the table beside it, since
// ids such as -1 and 2 occur in both.
inline constexpr kit::Dialog_Template Run_Dialogs[] = {
    {Dialog_Sequential, "Sequential mode of Bremtok:", Dialog_151_Fields},
    {Dialog_Pdf_Input, "Preparation of a KVF file appropriate for Radimo", Dialog_184_Fields},
};

}  // namespace bremtok::resources::pendrake
