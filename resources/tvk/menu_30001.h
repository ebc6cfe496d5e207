// The launcher's main-window menu: the file kinds, the programs, the settings commands and help.
// Each submenu has its identifier, so that it can be greyed whole.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::tvk {

// Gives a launcher its two menus, that of the main window and that of its editor window, as flat
// lists of items. The nesting is not written as a tree: it follows from the depth and the order of
// the rows. Commands that other code names have constants; the file kinds, the manuals and some
// programs stand in the rows as bare numbers. The tool bar uses the same constants, so a button
// and a menu item with one command mean the same action.
inline constexpr int Menu_Main = 30001;

// Commands of this program's menu and tool bar.
inline constexpr int Cmd_Editor = 40003;
// Has no item in the menu below; its button on the tool bar is where it is offered.
inline constexpr int Cmd_Search_Input_Files = 40005;
inline constexpr int Cmd_Normix = 40006;
inline constexpr int Cmd_Sgprobe = 40007;
inline constexpr int Cmd_Exit = 40009;
// A command on the bar itself, at depth 0 with no submenu, as are Cmd_Dimensions, Cmd_Run_Script
// and Cmd_Edit_Results.
inline constexpr int Cmd_Settings = 40010;
inline constexpr int Cmd_Terminal = 40011;
inline constexpr int Cmd_Check_Updates = 40013;
// Command numbers hold for one program only: 40001 is About in the spintab and symview menus, but
// here it identifies the File submenu.
inline constexpr int Cmd_About = 40014;
// Opens the news on the web; the local copy of the Bremtok news is a different item, 40060.
inline constexpr int Cmd_News_Web = 40016;
inline constexpr int Cmd_Working_Directory = 40043;
inline constexpr int Cmd_File_Manager = 40122;
inline constexpr int Cmd_Layerfit = 40053;
inline constexpr int Cmd_Remove_File = 40055;
inline constexpr int Cmd_Run_Script = 40070;
inline constexpr int Cmd_Dimensions = 40071;
// Runs the program. The manuals have three more items captioned Linkval, 40046, 40080 and 40081,
// so an item is told by its number and not by its caption.
inline constexpr int Cmd_Linkval = 40101;
inline constexpr int Cmd_Dicvol = 40102;
inline constexpr int Cmd_Lodsen = 40103;
inline constexpr int Cmd_Bremtok = 40104;
inline constexpr int Cmd_Quenmap = 40105;
inline constexpr int Cmd_Vistrom = 40107;
inline constexpr int Cmd_Pendrake = 40108;
inline constexpr int Cmd_Treor = 40109;
inline constexpr int Cmd_Modegen = 40110;
// On the tool bar only; the menu's Pendrake item is Cmd_Pendrake, 40108.
inline constexpr int Cmd_Pendrake_2006 = 40111;
// The three tools are not numbered in sequence: 40117, 40112 and 40114 for programs 1, 2 and 3.
// Counting up from Cmd_Tool_1 would go wrong at once, as 40118 is Cmd_Propfind.
inline constexpr int Cmd_Tool_2 = 40112;
inline constexpr int Cmd_Keltam = 40113;
inline constexpr int Cmd_Tool_3 = 40114;
// On the tool bar only, where it can be greyed for want of a program in Settings.
inline constexpr int Cmd_VESTA = 40116;
inline constexpr int Cmd_Tool_1 = 40117;
inline constexpr int Cmd_Propfind = 40118;
// A second Lodsen command, found on the tool bar only; the menu offers Cmd_Lodsen.
inline constexpr int Cmd_Lodsen_2 = 40119;
inline constexpr int Cmd_Heatwalk = 40120;
inline constexpr int Cmd_Pairdist = 40133;
inline constexpr int Cmd_Edit_Results = 40136;
// Stands in the fourth place of its row, the submenu's identifier, and not in the first, which
// stays 0. It is no command that can be chosen.
inline constexpr int Popup_External_Programs = 40044;  // the user tools' submenu

// The values are command, caption, depth, submenu identifier and tip. A submenu row has command 0
// and owns the deeper rows after it until the depth falls back. Under Help at 0 comes Manuals at
// 1, then Help Files at 2 with Modegen (40074) at 3; PDF Files at 2 ends that list, and the
// separator at 1 after the HTML items ends Manuals. Moving a row can therefore change its parent.
// The three tools share one placeholder caption and differ only by command.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0, 40001, "File"},
    {Cmd_Working_Directory, "Select Working Directory...", 1, 0, "Select Working Directory"},
    {Cmd_Remove_File, "Remove current selected file from TB", 1},
    {kit::Menu_Separator, "", 1},
    {0, "Input Control Files of BKS", 1, 40128},
    {40035, "KVF (General Input Files)", 2},
    {40126, "DIC (DicVol Input Files)", 2},
    {40048, "LFIT (Layerfit files)", 2},
    {40051, "VSR (Vistrom Files)", 2},
    {40031, "INP (Fourier Input Files)", 2},
    {40018, "PCR (Bremtok Input Control Files)", 2},
    {40037, "RED ( Input Normix Files)", 2},
    {40065, "SAT (Input file for Propfind)", 2},
    {40033, "SMB (Input Modegen Files)", 2},
    {0, "Input Data/Intensity Files", 1, 40134},
    {40019, "DAT (Input Data Files)", 2},
    {40027, "INT (Integrated Intensity Files)", 2},
    {40021, "SHP (Numerical Profile Files)", 2},
    {40059, "XY, XYS (XY or XYS files, Instr=10)", 2},
    {0, "Ouput Files of BKS", 1, 40127},
    {40029, "ATM (Atom List Files)", 2},
    {40017, "BAC (Background Files)", 2},
    {40032, "MDG (Output Modegen Information)", 2},
    {40036, "BVS ( Bond Valence Information Files)", 2},
    {40030, "DIS (Geometric Calculations Files)", 2},
    {40023, "MIC (Microstructural Information Files)", 2},
    {40024, "OUT (General Output Information)", 2},
    {40056, "PKS (Peaks from Fourier Maps)", 2},
    {40052, "PRF (Profile Refinement Files)", 2},
    {40066, "SUP (Output File of Propfind)", 2},
    {40026, "SUB (Profile Output Files)", 2},
    {40028, "SYM (Symmetry Output Files)", 2},
    {0, "Information/tpcr/Correction/IRF Files", 1, 40129},
    {40034, "CIF (Crystallographic Information Files)", 2},
    {40135, "mCIF (Magnetic CIF)", 2},
    {40022, "COR (Intensity Correction Files)", 2},
    {40020, "IRF  (Instrumental Resolution Files)", 2},
    {40025, "SUM (Summary Information Files)", 2},
    {40131, "TPCR (Info to be pasted in PCR files)", 2},
    {0, "Reflections Files", 1, 40130},
    {40039, "COL (Reflections Files)", 2},
    {40042, "FOU ( Structure Factors Files)", 2},
    {40041, "FSQ ( Reflections Data Files)", 2},
    {40038, "HKL ( General Reflections Files)", 2},
    {40057, "MRG (Merged reflection Files)", 2},
    {40040, "REJ (Rejected Reflections Files )", 2},
    {kit::Menu_Separator, "", 1},
    {Cmd_Exit, "&Exit", 1, 0, "Quit from Bremtok Program"},
    {0, "Programs", 0, 40002},
    {Cmd_Editor, "Editor", 1, 0, "Run Editor Program"},
    {Cmd_Terminal, "Open a terminal", 1},
    {Cmd_File_Manager, "Explorer/File Manager", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_Normix, "Normix", 1, 0, "Run Normix"},
    {Cmd_Sgprobe, "Sgprobe", 1, 0, "Run Sgprobe"},
    {Cmd_Dicvol, "Dicvol", 1},
    {Cmd_Treor, "Treor-90", 1, 0, "Run TREOR-90"},
    {Cmd_Propfind, "Propfind", 1},
    {40067, "KELTAMc", 1},
    {40069, "Keltamcon", 1},
    {Cmd_Heatwalk, "Heatwalk", 1},
    {40132, "Phasemill", 1},
    {40123, "Castplate", 1},
    {40124, "Bodygen", 1},
    {40125, "Shubdex", 1},
    {40115, "Open 3DView", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_Lodsen, "Lodsen", 1, 0, "Run Lodsen"},
    {Cmd_Bremtok, "Bremtok", 1, 0, "Run Bremtok"},
    {Cmd_Layerfit, "Layerfit", 1},
    {Cmd_Pairdist, "Pairdist", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_Pendrake, "Pendrake", 1, 0, "Run Pendrake Program"},
    {Cmd_Vistrom, "Vistrom", 1, 0, "Run Vistrom Program"},
    {Cmd_Quenmap, "Quenmap", 1, 0, "Run Quenmap"},
    {Cmd_Linkval, "Linkval", 1, 0, "Run Linkval"},
    {Cmd_Modegen, "Modegen", 1, 0, "Run Modegen"},
    {Cmd_Keltam, "Keltam", 1, 0, "Run Keltam"},
    {kit::Menu_Separator, "", 1},
    {0, "External Programs", 1, Popup_External_Programs},
    {Cmd_Tool_1, "---- Not Defined ----", 2, 0, "Program 1 of Settings (External Programs): set it there"},
    {Cmd_Tool_2, "---- Not Defined ----", 2, 0, "Program 2 of Settings (External Programs): set it there"},
    {Cmd_Tool_3, "---- Not Defined ----", 2, 0, "Program 3 of Settings (External Programs): set it there"},
    {Cmd_Settings, "Settings", 0, 0, "Settings of Toolbar Program"},
    {Cmd_Dimensions, "BRK Dimensions", 0},
    {Cmd_Run_Script, "Run a Script", 0},
    {Cmd_Edit_Results, "Edit Results", 0},
    {0, "&Help", 0, 40004, "Help"},
    {0, "Manuals", 1, 40012, "User's Guides"},
    {0, "Help Files", 2, 40045},
    {40074, "Modegen", 3},
    {40046, "Linkval", 3},
    {40047, "Normix", 3},
    {40083, "Sgprobe", 3},
    {40086, "Dicvol06", 3},
    {40092, "Lodsen", 3},
    {40062, "Fourier", 3},
    {40090, "Vistrom", 3},
    {0, "PDF Files", 2, 40076},
    {40077, "Modegen", 3},
    {40080, "Linkval", 3},
    {40075, "Normix", 3},
    {40084, "Sgprobe", 3},
    {40087, "Dicvol06", 3},
    {40093, "Lodsen", 3},
    {40064, "Layerfit", 3},
    {40089, "Fourier", 3},
    {40098, "Bremtok", 3},
    {40049, "Bremtok Flipping Ratios", 3},
    {40099, "Bremtok TOF", 3},
    {40121, "Heatwalk", 3},
    {40008, "Pairdist", 3},
    {40137, "PDF Refinements (Math)", 3},
    {40091, "Vistrom", 3},
    {40095, "Pendrake", 3},
    {0, "Text Files", 2, 40078},
    {40079, "Modegen", 3},
    {40081, "Linkval", 3},
    {40082, "Normix", 3},
    {40085, "Sgprobe", 3},
    {40088, "Dicvol06", 3},
    {40054, "Ito15", 3},
    {40094, "Propfind", 3},
    {40058, "Latview", 3},
    {40015, "Ormsay", 3},
    {40073, "Treor90", 3},
    {40096, "Pendrake", 3},
    {0, "News...", 2, 40063},
    {40061, "Bremtok", 3},
    {40097, "Pendrake", 3},
    {40100, "KELTAMc", 3},
    {40050, "Lodsen Manual (HTML)", 2},
    {40072, "KELTAMc (HTML)", 2},
    {40106, "KELTAMc (HTML, Web)", 2},
    {40060, "Local Bremtok News (HTML)", 2},
    {40068, "Local Pendrake News (HTML)", 2},
    {kit::Menu_Separator, "", 1},
    {Cmd_News_Web, "Bremtok News (Web)", 1, 0, "Last news from Bremtok Suite"},
    {Cmd_Check_Updates, "Check for Updates", 1, 0, "Connect to the Web Page of Bremtok Suite"},
    {kit::Menu_Separator, "", 1},
    {Cmd_About, "About", 1, 0, "About"},
};

// The menu of the launcher's own editor window: its file saved, the window closed.
inline constexpr int Menu_Editor = 30002;
// The editor's commands start at 40201, above the highest number in the main menu, 40137, so they
// cannot be mistaken for one of its commands.
inline constexpr int Cmd_Editor_Save = 40201;
inline constexpr int Cmd_Editor_Close = 40202;
// Save and Close are separate items, and each carries one command: Close does not stand for saving
// as well.
inline constexpr kit::Menu_Item_Template Menu_30002_Items[] = {
    {0, "&File", 0},
    {Cmd_Editor_Save, "&Save", 1, 0, "Save the file shown"},
    {kit::Menu_Separator, "", 1},
    {Cmd_Editor_Close, "&Close", 1, 0, "Close the editor"},
};

// Both menus are reached by their number here, so a further window's menu needs an entry as well
// as its own item array declared above this line.
inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}, {Menu_Editor, Menu_30002_Items}};

}  // namespace bremtok::resources::tvk
