// gnormix's main-window menu (30001), tool bar (30101) and the string table's texts, which are
// the buttons' tool tips and the commands' status-bar hints.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::gnormix {

inline constexpr int Menu_Main = 30001;
inline constexpr int Tool_Bar_Main = 30101;

inline constexpr int Cmd_New = 40002;
inline constexpr int Cmd_Open = 40003;
inline constexpr int Cmd_Save = 40005;
inline constexpr int Cmd_Print = 40006;
inline constexpr int Cmd_Exit = 40007;
inline constexpr int Cmd_Run = 40008;
inline constexpr int Cmd_View_Report = 40009;
inline constexpr int Cmd_Manual = 40010;
inline constexpr int Cmd_About = 40011;
inline constexpr int Cmd_View_Output = 40012;
inline constexpr int Cmd_View_Input = 40013;
inline constexpr int Cmd_View_Rejected = 40014;
inline constexpr int Cmd_View_Intensities = 40015;

inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "File", 0},
    {Cmd_New, "New", 1, 0, "New Data"},
    {Cmd_Open, "Open", 1},
    {Cmd_Save, "Save", 1, 0, "Save a Normix File"},
    {kit::Menu_Separator, "", 1},
    {Cmd_Print, "Print", 1, 0, "Print a Normix File"},
    {kit::Menu_Separator, "", 1},
    {Cmd_Exit, "Exit", 1, 0, "Quit of the Program"},
    // A menu-bar title acts only by its drop-down (a title that acts on a click surprises).
    {0, "Run", 0},
    {Cmd_Run, "Run Normix", 1, 0, "Run a calculation task"},
    {0, "View", 0},
    {Cmd_View_Output, "Output File *.out", 1},
    {Cmd_View_Input, "Input file *.red", 1},
    {Cmd_View_Intensities, "Intensity File *.int", 1},
    {Cmd_View_Rejected, "Rejected reflections *.rej", 1},
    {0, "Help", 0},
    {Cmd_Manual, "Manual", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_About, "About ...", 1},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// The tool bar in its order, a gap where the resource has one; tips from the string table.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_New, {}, "New Data"},
    {Cmd_Open, {}, ""},
    {Cmd_Save, {}, "Save a Normix File"},
    {Cmd_Print, {}, "Print a Normix File"},
    {0, {}, {}},
    {Cmd_Run, {}, "Run a calculation task"},
    {Cmd_View_Report, {}, "View the final Output Information", "View the final Output Information"},
    {0, {}, {}},
    {Cmd_Exit, {}, "Quit of the Program"},
};

}  // namespace bremtok::resources::gnormix
