// The launcher's tool bar: 32 x 32 pictures, the tips of the same identifiers (their double
// blanks kept), separators between the groups.
#pragma once

#include "kit/kit.h"
#include "resources/tvk/menu_30001.h"
#include "resources/tvk/tool_pictures.h"

namespace bremtok::resources::tvk {

// Lays out the launcher's tool bar as one row for each button or separator, in the order shown. A
// button reuses a command constant of the menu, so pressing it and choosing the menu item send the
// same number, and its picture bears that number in its name.
inline constexpr int Tool_Bar_Main = 30101;

// A row with command 0, no picture and no tip is a separator; five of them make six groups. The
// picture's number must equal the command's value: Cmd_Layerfit is 40053 and takes Picture_40053.
// A mismatch would compile and show the wrong picture. The VESTA row alone has a fourth value, a
// longer text that explains the greyed button. The tools follow programs 1, 2, 3, though their
// numbers do not ascend.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_Search_Input_Files, Picture_40005, "Search Input Files"},
    {Cmd_Editor, Picture_40003, "Run Editor"},
    {0, {}, {}},
    {Cmd_Normix, Picture_40006, "Run Normix"},
    {Cmd_Sgprobe, Picture_40007, "Run Sgprobe"},
    {Cmd_Dicvol, Picture_40102, "Run DICVOL"},
    {Cmd_Treor, Picture_40109, "Run TREOR-90"},
    {Cmd_Propfind, Picture_40118, "Run  propfind"},
    {0, {}, {}},
    {Cmd_Lodsen, Picture_40103, "Run Lodsen"},
    {Cmd_Lodsen_2, Picture_40119, "Lodsen 2.0"},
    {Cmd_Bremtok, Picture_40104, "Run Bremtok"},
    {Cmd_Layerfit, Picture_40053, "Run Layerfit"},
    {Cmd_Heatwalk, Picture_40120, "Run Heatwalk"},
    {Cmd_Pendrake, Picture_40108, "Run  Pendrake"},
    {Cmd_Pendrake_2006, Picture_40111, "Run Pendrake-2006"},
    {Cmd_Vistrom, Picture_40107, "Run Vistrom"},
    {0, {}, {}},
    {Cmd_Quenmap, Picture_40105, "Run Quenmap"},
    {Cmd_Linkval, Picture_40101, "Run Linkval"},
    {Cmd_Modegen, Picture_40110, "Run Modegen"},
    {Cmd_Keltam, Picture_40113, "Run Crystallographic Calculator"},
    {Cmd_Pairdist, Picture_40133, "Run the program Pairdist"},
    {0, {}, {}},
    // Greyed while Settings gives no program for them: the tips say what to set.
    {Cmd_VESTA, Picture_40116, "Run VESTA (its program is set in Settings)",
     "Run VESTA on the code's file: greyed while Settings gives no VESTA program"},
    {Cmd_Tool_1, Picture_40117, "Program 1 of Settings (External Programs)"},
    {Cmd_Tool_2, Picture_40112, "Program 2 of Settings (External Programs)"},
    {Cmd_Tool_3, Picture_40114, "Program 3 of Settings (External Programs)"},
    {0, {}, {}},
    {Cmd_Check_Updates, Picture_40013, "Connect to the Bremtok Web"},
};

}  // namespace bremtok::resources::tvk
