// glinkval's main-window menu (30001) and tool bar (30101): the commands, their texts, their
// status-bar hints and the tool bar's tips. The buttons show the commands' texts.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::glinkval {

// Describes one menu and one tool bar to the kit as constant tables. Both refer to the same
// command numbers, so a menu entry and a button with the same number stand for one command. Some
// commands appear in only one of the two tables.
inline constexpr int Menu_Main = 30001;
inline constexpr int Tool_Bar_Main = 30101;

inline constexpr int Cmd_Run = 40002;
inline constexpr int Cmd_Help = 40003;
// Exit on the menu bar and on the tool bar; the File menu's Exit is a separate command, 40011, so
// code that handles leaving has to know both.
inline constexpr int Cmd_Exit = 40004;
inline constexpr int Cmd_New = 40005;
inline constexpr int Cmd_Open = 40006;
inline constexpr int Cmd_Bvs_Files = 40007;
inline constexpr int Cmd_Save = 40008;
inline constexpr int Cmd_Save_As = 40009;
inline constexpr int Cmd_Restraints_File = 40010;
inline constexpr int Cmd_File_Exit = 40011;
inline constexpr int Cmd_View_Results = 40012;
inline constexpr int Cmd_Import_Cif = 40013;
inline constexpr int Cmd_Summary_File = 40014;
inline constexpr int Cmd_Run_Viewer = 40015;
inline constexpr int Cmd_Edit_Input = 40102;

// The third value is the level: 0 stands on the menu bar, and the rows of level 1 after it form
// its drop-down until the next 0. Order therefore decides where an entry appears. The last row,
// Exit, is at level 0 with a command and no drop-down.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "File", 0},
    {Cmd_New, "New", 1, 0, "New Data"},
    {Cmd_Open, "Open...", 1, 0, "Open file"},
    {Cmd_Import_Cif, "Import CIF", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_Save, "Save", 1, 0, "Save data"},
    {Cmd_Save_As, "Save as ...", 1, 0, "Save data as..."},
    {kit::Menu_Separator, "", 1},
    {Cmd_File_Exit, "Exit", 1, 0, "Exit of the  program"},
    // Menu-bar titles act only by their drop-downs (a title that acts on a click surprises).
    {0, "Run", 0},
    {Cmd_Run, "Run Linkval", 1, 0, "Run Calculations"},
    {Cmd_Run_Viewer, "Run-VESTA", 1},
    {0, "Results", 0},
    {Cmd_Bvs_Files, "BVS Files", 1, 0, "View a BVS extension files"},
    {Cmd_Restraints_File, "Restraints File", 1, 0, "View a Restraint file"},
    {Cmd_Summary_File, "Summary File", 1},
    {0, "Help", 0},
    {Cmd_Help, "Linkval Help", 1, 0, "Help"},
    {Cmd_Exit, "Exit", 0, 0, "Quit of the Program"},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// Rows with number 0 carry no command and part the buttons into groups. Cmd_View_Results has no
// menu entry to supply a text, so its row gives one as a fourth value.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_New, {}, "New Data"},
    {Cmd_Open, {}, "Open File"},
    {Cmd_Import_Cif, {}, "Import a CIF file"},
    {Cmd_Save, {}, "Save data on File"},
    {Cmd_Save_As, {}, "Save Data File as..."},
    {0, {}, {}},
    {Cmd_Run, {}, "Run Linkval program"},
    {Cmd_View_Results, {}, "View results of Linkval calculations", "View Calculations"},
    {0, {}, {}},
    {Cmd_Help, {}, "Help"},
    {Cmd_Edit_Input, {}, "Edit current input file"},
    {0, {}, {}},
    {Cmd_Exit, {}, "Quit of program"},
};

}  // namespace bremtok::resources::glinkval
