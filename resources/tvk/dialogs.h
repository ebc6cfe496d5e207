// The launcher's dialogs: the dimensions (101), the About box (102), Run a Script (103) and the
// settings (108).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::tvk {

// Describes four dialogs of a launcher as constant tables: array limits, an About box, the running
// of a script and the settings. The ids are grouped by dialog, the field rows use them, and
// Dialogs ties each set of rows to its number and title. An id is unique only inside its own
// dialog, so a field has to be looked up together with the dialog it belongs to.
inline constexpr int Dialog_Dimensions = 101;
inline constexpr int Dim_Points = 1048;
inline constexpr int Dim_Reflections = 1049;
inline constexpr int Dim_Parameters = 1050;
inline constexpr int Dim_Overlaps = 1051;
// A fraction, so its row is a Real field, while the four maxima before it are Spinners.
inline constexpr int Dim_Shorten = 1052;

inline constexpr int Dialog_About = 102;
inline constexpr int About_Version = 1013;
inline constexpr int About_Title = 1021;
// The number 1023 occurs again in dialog 108 as Set_Tool_Label[1]. Code that handles both dialogs
// must check the dialog before the id.
inline constexpr int About_Date = 1023;

inline constexpr int Dialog_Script = 103;
inline constexpr int Script_Label = 1007;
inline constexpr int Script_Name = 1046;
inline constexpr int Script_Browse = 1047;

inline constexpr int Dialog_Settings = 108;
inline constexpr int Set_Run_Fourier = 1011;
inline constexpr int Set_Run_Pendrake_2006 = 1012;
inline constexpr int Set_Run_Pendrake = 1028;
inline constexpr int Set_Run_Vistrom = 1029;
inline constexpr int Set_Run_VESTA = 1031;
// Stands among the automatic runs but starts nothing further: it chooses which form of Bremtok is
// run, brk2k instead of wbrk2k.
inline constexpr int Set_Console_Refinement = 1030;
inline constexpr int Set_Editor = 1014, Set_Editor_Browse = 1040;
inline constexpr int Set_Browser = 1015, Set_Browser_Browse = 1041;
inline constexpr int Set_PDF_Viewer = 1001, Set_PDF_Viewer_Browse = 1042;
inline constexpr int Set_PS_Viewer = 1003, Set_PS_Viewer_Browse = 1043;
inline constexpr int Set_VESTA = 1053, Set_VESTA_Browse = 1054;
// This array and the next two run in parallel, the index being the program number less one.
// Program 2 is index 1: command 1020, label 1023, Browse button 1035. A fourth program needs an
// entry in each of the three, and its own rows in Dialog_108_Fields.
inline constexpr int Set_Tool_Command[] = {1005, 1020, 1024};
inline constexpr int Set_Tool_Label[] = {1019, 1023, 1027};
inline constexpr int Set_Tool_Browse[] = {1034, 1035, 1036};
inline constexpr int Set_On_Top = 1032;
inline constexpr int Set_Prefix = 1045;
// Saving has a button of its own, apart from OK (1) and Cancel (2), so accepting the settings and
// saving them are separate commands.
inline constexpr int Set_Save = 1033;

// The captions are separate Label rows and the fields' own captions stay empty, so a label
// explains the field in the row after it and the two must be moved together.
inline constexpr kit::Field_Template Dialog_101_Fields[] = {
    {-1, kit::Field_Kind::Label, "Maximum number of data points per pattern"},
    {Dim_Points, kit::Field_Kind::Spinner, ""},
    {-2, kit::Field_Kind::Label, "Maximum number of reflections"},
    {Dim_Reflections, kit::Field_Kind::Spinner, ""},
    {-3, kit::Field_Kind::Label, "Maximum number of free parameters"},
    {Dim_Parameters, kit::Field_Kind::Spinner, ""},
    {-4, kit::Field_Kind::Label, "Maximum number of reflections contributing to a point"},
    {Dim_Overlaps, kit::Field_Kind::Spinner, ""},
    {-5, kit::Field_Kind::Label, "Fractional size of the windows reserved for wbrk2k"},
    {Dim_Shorten, kit::Field_Kind::Real, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// The labels count from -1 to -15 and start afresh in each dialog, so a new one here takes -16.
// For the three external programs the label's field stands between the command and its Browse
// button; the pairing therefore goes by the index in the Set_Tool arrays, not by neighbouring
// rows. Five buttons share the caption Browse among the general programs and three among the
// external ones, so only the id tells them apart.
inline constexpr kit::Field_Template Dialog_108_Fields[] = {
    {-1, kit::Field_Kind::Label, "Bremtok Suite Programs: control the automatic run of a program after running Bremtok"},
    {Set_Run_Fourier, kit::Field_Kind::Check_Box, "Run automatically Fourier"},
    {Set_Run_Pendrake_2006, kit::Field_Kind::Check_Box, "Run automatically Pendrake-2006"},
    {Set_Run_Pendrake, kit::Field_Kind::Check_Box, "Run automatically Pendrake"},
    {Set_Run_Vistrom, kit::Field_Kind::Check_Box, "Run automatically Vistrom"},
    {Set_Run_VESTA, kit::Field_Kind::Check_Box, "Run automatically VESTA"},
    {Set_Console_Refinement, kit::Field_Kind::Check_Box, "Run Bremtok Console (brk2k) instead of wbrk2k"},
    {-2, kit::Field_Kind::Label, "General Programs"},
    {-3, kit::Field_Kind::Label, "Editor:"},
    {Set_Editor, kit::Field_Kind::String, ""},
    {Set_Editor_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-4, kit::Field_Kind::Label, "Browser:"},
    {Set_Browser, kit::Field_Kind::String, ""},
    {Set_Browser_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-5, kit::Field_Kind::Label, "PDF Viewer:"},
    {Set_PDF_Viewer, kit::Field_Kind::String, ""},
    {Set_PDF_Viewer_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-6, kit::Field_Kind::Label, "PS Viewer:"},
    {Set_PS_Viewer, kit::Field_Kind::String, ""},
    {Set_PS_Viewer_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-7, kit::Field_Kind::Label, "VESTA"},
    {Set_VESTA, kit::Field_Kind::String, ""},
    {Set_VESTA_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {-8, kit::Field_Kind::Label, "External Programs"},
    {-9, kit::Field_Kind::Label, "Program 1:"},
    {Set_Tool_Command[0], kit::Field_Kind::String, ""},
    {-10, kit::Field_Kind::Label, "Label Program:"},
    {Set_Tool_Label[0], kit::Field_Kind::String, ""},
    {Set_Tool_Browse[0], kit::Field_Kind::Push_Button, "Browse"},
    {-11, kit::Field_Kind::Label, "Program 2:"},
    {Set_Tool_Command[1], kit::Field_Kind::String, ""},
    {-12, kit::Field_Kind::Label, "Label Program:"},
    {Set_Tool_Label[1], kit::Field_Kind::String, ""},
    {Set_Tool_Browse[1], kit::Field_Kind::Push_Button, "Browse"},
    {-13, kit::Field_Kind::Label, "Program 3:"},
    {Set_Tool_Command[2], kit::Field_Kind::String, ""},
    {-14, kit::Field_Kind::Label, "Label Program:"},
    {Set_Tool_Label[2], kit::Field_Kind::String, ""},
    {Set_Tool_Browse[2], kit::Field_Kind::Push_Button, "Browse"},
    {Set_On_Top, kit::Field_Kind::Check_Box, "Toolbar always on TOP"},
    {-15, kit::Field_Kind::Label, "Prefix for console programs"},
    {Set_Prefix, kit::Field_Kind::String, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {Set_Save, kit::Field_Kind::Push_Button, "Save settings"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Title and date have empty captions and the version row holds just the word, so the details have
// to be put in when the dialog is opened.
inline constexpr kit::Field_Template Dialog_102_Fields[] = {
    {About_Version, kit::Field_Kind::Label, "Version"},
    {About_Title, kit::Field_Kind::Label, ""},
    {About_Date, kit::Field_Kind::Label, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

inline constexpr kit::Field_Template Dialog_103_Fields[] = {
    {Script_Label, kit::Field_Kind::Label, "Name of the Program/Script:"},
    {Script_Name, kit::Field_Kind::String, ""},
    {Script_Browse, kit::Field_Kind::Push_Button, "Browse"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Links each number to its title and rows. The row arrays are named after the dialog numbers, so a
// mismatch such as 102 with Dialog_103_Fields would compile and show the wrong fields.
inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_Dimensions, "Setting the dimensions of Bremtok Arrays", Dialog_101_Fields},
    {Dialog_About, "About...", Dialog_102_Fields},
    {Dialog_Script, "Running a Script File or a Program", Dialog_103_Fields},
    {Dialog_Settings, "Settings for Bremtok Suite Toolbar", Dialog_108_Fields},
};

}  // namespace bremtok::resources::tvk
