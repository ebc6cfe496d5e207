// Quenmap's main-window menu (30001) and tool bar (30101): the commands, their texts and hints.
// The kit's pop-ups carry no identifier of their own; the program keeps the pop-ups' states
// itself under the identifiers below (see fourier/gui/command_states.h).
#pragma once

#include "kit/kit.h"
#include "resources/quenmap/tool_pictures.h"

namespace bremtok::resources::quenmap {

inline constexpr int Menu_Main = 30001;
inline constexpr int Tool_Bar_Main = 30101;

// Pop-ups, as the command states address them.
inline constexpr int Popup_File = 40001;
inline constexpr int Popup_Edit = 40011;
inline constexpr int Popup_Calculations = 40021;
inline constexpr int Popup_Help = 40023;

inline constexpr int Cmd_New = 40025;
inline constexpr int Cmd_Open = 40026;
inline constexpr int Cmd_Save = 40027;
inline constexpr int Cmd_Print_File = 40028;
inline constexpr int Cmd_Exit = 40007;
inline constexpr int Cmd_Title = 40010;
inline constexpr int Cmd_Data_Files = 40017;
inline constexpr int Cmd_Cell_Parameters = 40013;
inline constexpr int Cmd_Space_Group = 40014;
inline constexpr int Cmd_Atoms = 40009;
inline constexpr int Cmd_List_Informations = 40019;
inline constexpr int Cmd_Fourier_Procedure = 40015;
inline constexpr int Cmd_Reflections = 40012;
inline constexpr int Cmd_Scan_Peaks = 40020;
inline constexpr int Cmd_Fourier_Program = 40005;
inline constexpr int Cmd_Output_Fourier = 40008;
inline constexpr int Cmd_Plot = 40022;
inline constexpr int Cmd_Help = 40029;
inline constexpr int Cmd_About = 40016;
inline constexpr int Cmd_Quit = 40024;

// The push button that opens the help file.
inline constexpr int Button_Help = 9;

inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Cmd_New, "&New", 1},
    {Cmd_Open, "&Open", 1},
    {Cmd_Save, "&Save", 1},
    {Cmd_Print_File, "Print &File", 1},
    {Cmd_Exit, "E&xit", 1},
    {0, "&Edit", 0},
    {Cmd_Title, "&Title", 1},
    {Cmd_Data_Files, "Data Files", 1},
    {Cmd_Cell_Parameters, "&Cell Parameters", 1},
    {Cmd_Space_Group, "&Space Group", 1},
    {Cmd_Atoms, "&Atoms", 1},
    {Cmd_List_Informations, "&List Informations", 1},
    {Cmd_Fourier_Procedure, "&Fourier Procedure", 1},
    {Cmd_Reflections, "&Reflections", 1},
    {Cmd_Scan_Peaks, "Scan &Peaks", 1},
    {0, "&Calculations", 0},
    {Cmd_Fourier_Program, "Fourier Program", 1},
    {Cmd_Output_Fourier, "Output Fourier", 1},
    {Cmd_Plot, "&Plot", 0},
    {0, "&Help", 0},
    {Cmd_Help, "H&elp", 1},
    {Cmd_About, "&About...", 1},
    {Cmd_Quit, "&Quit", 0},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// The items of each pop-up, in menu order.
inline constexpr int Popup_File_Items[] = {Cmd_New, Cmd_Open, Cmd_Save, Cmd_Print_File, Cmd_Exit};
inline constexpr int Popup_Edit_Items[] = {Cmd_Title, Cmd_Data_Files, Cmd_Cell_Parameters, Cmd_Space_Group, Cmd_Atoms,
                                           Cmd_List_Informations, Cmd_Fourier_Procedure, Cmd_Reflections, Cmd_Scan_Peaks};
inline constexpr int Popup_Calculations_Items[] = {Cmd_Fourier_Program, Cmd_Output_Fourier};
inline constexpr int Popup_Help_Items[] = {Cmd_Help, Cmd_About};

// The tool bar: its pictures and the hints of the same identifiers; empty slots are separators.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_New, New_File_Picture, "Interactive Input Data"},
    {Cmd_Open, Open_File_Picture, "Open an Input Data File"},
    {Cmd_Save, Save_File_Picture, "Save the Current Data in a File"},
    {0, {}, {}},
    {Cmd_Fourier_Program, Fourier_Picture, "Fourier Calculations"},
    {Cmd_Output_Fourier, Listing_Picture, "View the Fourier Calculations Output"},
    {0, {}, {}},
    {Cmd_Plot, Plot_Picture, "Plot the Fourier Maps"},
    {0, {}, {}},
    {Cmd_Help, Help_Picture, "Help File"},
    {0, {}, {}},
    {Cmd_Quit, Exit_Picture, "Exit of the Graphic Part"},
};

}  // namespace bremtok::resources::quenmap
