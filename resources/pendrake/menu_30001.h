// Pendrake's main menu (30001).
#pragma once

#include "kit/kit.h"
#include "resources/pendrake/window_commands.h"

namespace bremtok::resources::pendrake {

// Lays out the main menu as one flat list in which the third member is the depth: an entry belongs
// to the nearest one above it with a smaller depth. Entries with command 0 open a sub-menu and the
// others send their number. The numbers are declared here or come from the included
// window_commands.h. Order therefore carries the structure, and moving a heading without its items
// hands them to another sub-menu.
inline constexpr int Menu_Main = 30001;
// The five X space commands are 40042, 40043, 40017, 40089 and 40081: neither a range nor in menu
// order, so each has to be named on its own.
inline constexpr int Cmd_2Theta = 40042;
inline constexpr int Cmd_TOF = 40043;
inline constexpr int Cmd_D_Space = 40017;
inline constexpr int Cmd_Q_Space = 40089;
inline constexpr int Cmd_S_Space = 40081;
// Changes the wavelength, as the next command changes the dtt values; both stand in the Xspace
// menu below the five choices of unit.
inline constexpr int Cmd_Change_Wavelength = 40087;
inline constexpr int Cmd_Change_Dtt = 40088;
// The slot comes from the position in this array, not from arithmetic on the number: the first id
// is 40038 and the second 40067. Counting on from the last, 40070, would reach 40071, which
// model3d_dialogs.h uses for Cmd_M3_Low.
inline constexpr int Cmd_Recent_File[] = {40038, 40067, 40068, 40069, 40070};

// The items the plot modes enable and disable.
inline constexpr int Cmd_Open_Pattern = 40014, Cmd_Open_Prf = 40016, Cmd_Open_Buffer = 40015, Cmd_Open_Raw = 40157;
// Print has a number of its own in each window's menu: 40122 here, 40201 in the generic graphs and
// 40039 in the 3D model.
inline constexpr int Cmd_Save_Buffer = 40009, Cmd_Print = 40122, Cmd_Save_Graphic = 40044, Cmd_Reset = 40019;
// Focus is an item of the View menu; "Focus Profile" in the Profiles menu is a different command,
// Cmd_Focus_Profile. Shift likewise differs from Cmd_Shift_Graphically.
inline constexpr int Cmd_Focus = 40021, Cmd_Shift = 40141, Cmd_Offset_Align = 40149, Cmd_Scaling_X = 40124;
inline constexpr int Cmd_Scaling_Y = 40115, Cmd_Normalize = 40026, Cmd_Copy_Profile = 40102, Cmd_Show = 40023;
inline constexpr int Cmd_View_Target = 40111;
// The four graph kinds are not a range: a test from 40027 to 40125 would also take in
// Cmd_Admin_Excluded (40034) and Cmd_Delete (40037).
inline constexpr int Cmd_Graph_2D = 40027, Cmd_Graph_3D = 40028, Cmd_Graph_Contour = 40031, Cmd_Graph_Surface = 40125;
// Stands beside the graph kinds in the View menu, but the 3D model has a window with its own menu,
// 30002.
inline constexpr int Cmd_OpenGL_Model = 40022;
// Delete here is the item of the Profiles menu; peaks and background points have their own delete
// commands.
inline constexpr int Cmd_Sorting = 40025, Cmd_Delete = 40037, Cmd_Select_Excluded = 40110, Cmd_Insert_Excluded = 40151;
inline constexpr int Cmd_Admin_Excluded = 40034, Cmd_Playing = 40158, Cmd_Summation = 40100, Cmd_Difference = 40101;
inline constexpr int Cmd_Multiply_Shift = 40162, Cmd_Average = 40123, Cmd_Efficiency = 40163, Cmd_Fourier = 40020;
// The generator's dialogs, 156 and 157, are described in hkl_dialogs.h.
inline constexpr int Cmd_HKL_Gen = 40154;
// The three tools of the calculation mode.
inline constexpr int Cmd_Fit_Enable = 40095, Cmd_Fit_Disabled = 40099, Cmd_Fit_Auto = 40194, Cmd_Fit_Clear = 40146;
// Enable and Disabled are not neighbours for every tool: fitting has 40095 and 40099, and 40095 +
// 1 is Cmd_Peak_Enable. Name both commands rather than adding one.
inline constexpr int Cmd_Fit_Start = 40150, Cmd_Fit_Edit_Pik = 40225, Cmd_Fit_Load_Pik = 40224;
// Each of the three tools has its own Enable, Disabled, Auto and Clear. Their captions "Auto
// detection" and "Clear all" appear three times in the menu, so the number and not the text
// identifies an item.
inline constexpr int Cmd_Peak_Enable = 40096, Cmd_Peak_Disabled = 40097, Cmd_Peak_Auto = 40092;
inline constexpr int Cmd_Peak_Satellites = 40180, Cmd_Peak_Clear = 40147, Cmd_Peak_Insert = 40093, Cmd_Peak_Delete = 40094;
// Background is the tool whose Enable and Disabled pair, 40138 and 40139, lies well away from the
// other two tools' numbers.
inline constexpr int Cmd_Bkg_Enable = 40138, Cmd_Bkg_Disabled = 40139, Cmd_Bkg_Auto = 40159, Cmd_Bkg_Clear = 40148;
inline constexpr int Cmd_Bkg_Insert = 40144, Cmd_Bkg_Delete = 40145, Cmd_Bkg_Save = 40002;
// The panning's start and end, tool-bar buttons that the View menu also holds, so that the
// modes can set their states whichever bar shows.
inline constexpr int Cmd_Shift_Graphically = 40105, Cmd_Shift_End = 40113;

// Peak detection shows the deepest nesting: Calculations is 0, Peak detection 1, Save peaks 2 and
// the file formats 3. The five recent-file entries start with an "<Empty>" text in slot order. An
// ampersand marks the access key, so "E&xit" answers to x. Headings share command 0 and so cannot
// be found by number. Items here carry no hint, unlike those of the generic menu.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Cmd_Recent_File[0], "1. <Empty>", 1},
    {Cmd_Recent_File[1], "2. <Empty>", 1},
    {Cmd_Recent_File[2], "3. <Empty>", 1},
    {Cmd_Recent_File[3], "4. <Empty>", 1},
    {Cmd_Recent_File[4], "5. <Empty>", 1},
    {Cmd_Open_Pattern, "Open Pattern file (*.dat)", 1},
    {Cmd_Open_Prf, "Open Rietveld/Profile file (*.prf)", 1},
    {Cmd_Open_Buffer, "Open Buffer file (*.buf)", 1},
    {Cmd_Open_Raw, "Open Raw Data file (KSV: 9k5, h93)", 1},
    {Cmd_Open_Numors, "Open Numor File (NRF)", 1},
    {Cmd_Open_Instrument_Numors, "Open NRF Instrument + Numors", 1},
    {Cmd_View_Numor_Headers, "View Header Numor...", 1},
    {0, "Export", 1},
    {Cmd_Export_Dat, "Free Format File (.dat)", 2},
    {Cmd_Export_Xys, "XY / XYS Data File (.xys)", 2},
    {Cmd_Quick_View, "Quick View PRF", 1},
    {Cmd_Pendrake_2D, "Pendrake 2D", 1},
    {Cmd_Generic_Graphs, "Pendrake Generic Graphs", 1},
    {Cmd_Save_Buffer, "Save Buffer file...", 1},
    {Cmd_Save_Graphic, "Save Graphic into file...", 1},
    {Cmd_Print, "Print...", 1},
    {Cmd_Reset, "Reset", 1},
    {Cmd_Exit, "E&xit", 1},
    {0, "&View", 0},
    {Cmd_Focus, "Focus", 1},
    {Cmd_Show, "Show", 1},
    {Cmd_View_Target, "View target at centre", 1},
    {Cmd_Shift_Graphically, "Shift all profiles graphically", 1},
    {Cmd_Shift_End, "End the shift", 1},
    {Cmd_Playing, "Playing", 1},
    {Cmd_Graph_2D, "Graph 2D", 1},
    {Cmd_Graph_3D, "Graph 3D", 1},
    {Cmd_Graph_Contour, "Graph 2D Contour", 1},
    {Cmd_Graph_Surface, "Graph 3D Surface", 1},
    {Cmd_OpenGL_Model, "OpenGL 3D model", 1},
    {0, "&Profiles", 0},
    {Cmd_Shift, "Shift", 1},
    {Cmd_Offset_Align, "Offset/Align", 1},
    {Cmd_Scaling_X, "Scaling X", 1},
    {Cmd_Scaling_Y, "Scaling Y", 1},
    {Cmd_Focus_Profile, "Focus Profile", 1},
    {Cmd_Normalize, "Normalize(Monitor)", 1},
    {Cmd_Copy_Profile, "Copy profile", 1},
    {Cmd_Sorting, "Sorting", 1},
    {Cmd_Delete, "Delete", 1},
    {Cmd_Select_Excluded, "Select excluded regions", 1},
    {Cmd_Insert_Excluded, "Insert excluded regions", 1},
    {Cmd_Admin_Excluded, "Admin excluded regions", 1},
    {0, "&Calculations", 0},
    {Cmd_Summation, "Summation", 1},
    {Cmd_Difference, "Difference", 1},
    {Cmd_Average, "Average", 1},
    {Cmd_Multiply_Shift, "Multiply Y / Shift X / Normalize", 1},
    {Cmd_Efficiency, "Apply Eff. Corr.", 1},
    {Cmd_Fourier, "Fourier filtering", 1},
    {Cmd_Polynomial, "Polynomial filtering", 1},
    {Cmd_HKL_Gen, "HKL Gen", 1},
    {0, "Profile fitting", 1},
    {Cmd_Fit_Enable, "Enable fitting", 2},
    {Cmd_Fit_Disabled, "Disable fitting", 2},
    {Cmd_Fit_Auto, "Auto detection", 2},
    {Cmd_Fit_Edit_Pik, "Edit PIK-file", 2},
    {Cmd_Fit_Load_Pik, "Load PIK/NEW file", 2},
    {Cmd_Fit_Clear, "Clear all", 2},
    {Cmd_Fit_Start, "Start/Repeat Refinement", 2},
    {0, "Peak detection", 1},
    {Cmd_Peak_Enable, "Enable peak detection", 2},
    {Cmd_Peak_Disabled, "Disable peak detection", 2},
    {Cmd_Peak_Auto, "Auto detection", 2},
    {Cmd_Peak_Satellites, "Satellites detection", 2},
    {Cmd_Peak_Clear, "Clear all", 2},
    {Cmd_Peak_Insert, "Insert peak", 2},
    {Cmd_Peak_Delete, "Delete peak", 2},
    {0, "Save peaks", 2},
    {Cmd_Save_Peaks_Free, "Free Format", 3},
    {Cmd_Save_Peaks_Dicvol, "Dicvol Format", 3},
    {Cmd_Save_Peaks_Ito, "Ito Format", 3},
    {Cmd_Save_Peaks_Propfind, "Propfind Format", 3},
    {Cmd_Save_Peaks_Treor, "Treor Format", 3},
    {0, "Background", 1},
    {Cmd_Bkg_Enable, "Enable background points", 2},
    {Cmd_Bkg_Disabled, "Disable background points", 2},
    {Cmd_Bkg_Auto, "Auto detection", 2},
    {Cmd_Bkg_Clear, "Clear all", 2},
    {Cmd_Bkg_Insert, "Insert point", 2},
    {Cmd_Bkg_Delete, "Delete point", 2},
    {Cmd_Bkg_Save, "Save background", 2},
    {0, "&Xspace", 0},
    {Cmd_2Theta, "2theta", 1},
    {Cmd_TOF, "Time (TOF)", 1},
    {Cmd_D_Space, "d-space", 1},
    {Cmd_Q_Space, "Q-space", 1},
    {Cmd_S_Space, "s-space", 1},
    {Cmd_Change_Wavelength, "Change wavelength", 1},
    {Cmd_Change_Dtt, "Change ddt1/dtt2", 1},
    {0, "&Options", 0},
    {Cmd_Preferences, "Preferences...", 1},
    {0, "&Tools", 0},
    {0, "Spectral Lines", 1},
    {Cmd_Lines_Enable, "Enable", 2},
    {Cmd_Lines_Disabled, "Disabled", 2},
    {Cmd_Line_K_Alpha1, "K-alpha1", 2},
    {Cmd_Line_K_Alpha2, "K-alpha2", 2},
    {Cmd_Line_K_Beta, "K-beta", 2},
    {Cmd_Line_L_Alpha1, "L-alpha1 (W)", 2},
    {Cmd_Lines_Settings, "Settings", 2},
    {0, "Ext. Applications", 0},
    {Cmd_Cmd_Window, "Open Cmd window", 1},
    {Cmd_Explorer, "Explorer", 1},
    {Cmd_Text_Editor, "Text editor", 1},
    {Cmd_Run_Bremtok, "Run Bremtok", 1},
    {Cmd_Run_Lodsen, "Run Lodsen", 1},
    {Cmd_Run_GLinkval, "Run GLinkval", 1},
    {Cmd_Run_Modegen, "Run Modegen", 1},
    {Cmd_Run_Quenmap, "Run Quenmap", 1},
    {Cmd_Run_Vistrom, "Run Vistrom", 1},
    {Cmd_Run_Dicvol, "Run Dicvol", 1},
    {Cmd_Run_Ito, "Run Ito", 1},
    {Cmd_Run_Propfind, "Run Propfind", 1},
    {Cmd_Run_Treor, "Run Treor", 1},
    {Cmd_Run_Pullscan, "Run Pullscan", 1},
    {Cmd_Run_Radimo, "Run Radimo", 1},
    {Cmd_Prepare_Kvf, "Prepare a KVF file for Radimo", 1},
    {0, "&Help", 0},
    {Cmd_Guide_Ascii, "Bremtok user's guide (ASCII)", 1},
    {0, "Bremtok Manual", 1},
    {Cmd_Manual_Pdf, "PDF file", 2},
    {Cmd_Manual_Html, "HTML format", 2},
    {Cmd_Vistrom_Guide, "Vistrom user's guide", 1},
    {Cmd_News, "Pendrake-2006 news?", 1},
    {Cmd_Brk_News_Text, "BRKnews Text Editor", 1},
    {Cmd_Brk_News_Html, "BRKnews HTML", 1},
    {Cmd_Web_Site, "Pendrake-2006/Bremtok Web Site", 1},
    {Cmd_Download_Pendrake, "Download Pendrake-2006", 1},
    {Cmd_Download_Suite, "Download Bremtok Suite", 1},
    {Cmd_About, "About", 1},
};

// A table of one menu. The plain name Menus is taken for the whole namespace, so tables in other
// headers need a prefix.
inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

}  // namespace bremtok::resources::pendrake
