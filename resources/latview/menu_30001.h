// Latview's main-window menu (30001), its three tool bars (30101 main, 30102 plane view, 30103
// 3D view) with their tips, and the about box (122) with its picture. The kit's menus have no
// accelerators.
#pragma once

#include "kit/kit.h"
#include "resources/latview/pictures.h"

namespace bremtok::resources::latview {

// Lays out the main window's commands as constant tables. One command id may stand in the menu, on
// a tool bar and in File_Commands, and that shared number is what makes these places mean the same
// action. The plane and 3D bars are separate tables that have some commands in common, so a
// button's state may concern two bars. The about box at the end follows the same pattern of ids,
// field rows and a dialog entry.
inline constexpr int Menu_Main = 30001;
inline constexpr int Tool_Bar_Main = 30101;
inline constexpr int Tool_Bar_Plane = 30102;
inline constexpr int Tool_Bar_Space = 30103;

inline constexpr int Cmd_About = 40005;
// The menu's Help and the tool bar's Help are two commands, 40006 and 40108. Both ids must be
// handled for both places to respond.
inline constexpr int Cmd_Help = 40006;
inline constexpr int Cmd_Open = 40007;
inline constexpr int Cmd_PostScript = 40008;
inline constexpr int Cmd_Metafile = 40009;
inline constexpr int Cmd_Close = 40010;
// The menu's entry under Settings; the plane bar's circles button has its own id, Cmd_Circles, so
// the two can act differently.
inline constexpr int Cmd_Resolution_Circles = 40012;
inline constexpr int Cmd_I_Obs = 40013;
inline constexpr int Cmd_I_Calc = 40014;
inline constexpr int Cmd_I_Difference = 40017;
inline constexpr int Cmd_Open_In_Editor = 40018;
inline constexpr int Cmd_Change_Cells = 40019;
inline constexpr int Cmd_Change_Space_Group = 40020;
inline constexpr int Cmd_Change_D_Min = 40021;
inline constexpr int Cmd_List_Reflections = 40022;
inline constexpr int Cmd_ED_Angles = 40023;
inline constexpr int Cmd_Dynamic_Cell = 40024;
inline constexpr int Cmd_XYZ_Limits = 40025;
inline constexpr int Cmd_Determine_Cell = 40027;
inline constexpr int Cmd_View_B = 40101;
inline constexpr int Cmd_View_C = 40102;
// The view along a direction of the user's choice is on the plane bar but not in the menu, and it
// is not among File_Commands.
inline constexpr int Cmd_View_User = 40103;
inline constexpr int Cmd_Up = 40104;
inline constexpr int Cmd_Observed = 40105;
inline constexpr int Cmd_Absences = 40106;
inline constexpr int Cmd_Print = 40107;
inline constexpr int Cmd_Help_Button = 40108;
inline constexpr int Cmd_Reciprocal_Cell = 40109;
inline constexpr int Cmd_Down = 40110;
inline constexpr int Cmd_Circles = 40111;
inline constexpr int Cmd_View_3D = 40112;
inline constexpr int Cmd_Exit = 40113;
inline constexpr int Cmd_View_A = 40114;
inline constexpr int Cmd_Edit_Input = 40115;
// The plane views of the axes and the input's editor, which wait for a file.
inline constexpr int File_Commands[] = {Cmd_View_A, Cmd_View_B, Cmd_View_C, Cmd_Edit_Input};
// The commands for rotating, moving, zooming and recentring have no menu item; tool bar 30103 is
// the place that offers them. Cmd_View_2D is on the main bar instead.
inline constexpr int Cmd_Rotate_Z = 40116;
inline constexpr int Cmd_View_2D = 40117;
inline constexpr int Cmd_Rotate_XY = 40118;
inline constexpr int Cmd_Zoom = 40119;
inline constexpr int Cmd_Translate = 40120;
inline constexpr int Cmd_New_Centre = 40122;

// The third value is the depth, and a row belongs to the nearest row above with a smaller depth.
// Export Plot has depth 1 and id 0, so it opens a submenu of the two depth 2 rows after it; the
// separator, back at depth 1, ends it. Moving a row without its depth can thus put it under
// another title.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "File", 0},
    {Cmd_Open, "Open", 1},
    {Cmd_Edit_Input, "Edit input KVF file", 1},
    {Cmd_Open_In_Editor, "Open a file in editor", 1},
    {Cmd_Close, "Close", 1},
    {kit::Menu_Separator, "", 1},
    {Cmd_Print, "Print", 1},
    {0, "Export Plot", 1},
    {Cmd_PostScript, "PostScript File", 2},
    {Cmd_Metafile, "Enhanced Windows Metafile", 2},
    {kit::Menu_Separator, "", 1},
    {Cmd_Exit, "Exit", 1},
    {0, "View", 0},
    {0, "Direction", 1},
    {Cmd_View_A, "a*", 2},
    {Cmd_View_B, "b*", 2},
    {Cmd_View_C, "c*", 2},
    {kit::Menu_Separator, "", 1},
    {0, "Intensities", 1},
    {Cmd_I_Obs, "I_Obs", 2},
    {Cmd_I_Calc, "I_Calc", 2},
    {Cmd_I_Difference, "( I_Obs - I_Calc)", 2},
    {kit::Menu_Separator, "", 1},
    {Cmd_List_Reflections, "List Reflections", 1},
    {0, "Settings", 0},
    {Cmd_Resolution_Circles, "Resolution circles", 1},
    {Cmd_Change_Cells, "Change Unit Cells", 1},
    {Cmd_Dynamic_Cell, "Dynamic Change of Unit Cell", 1},
    {Cmd_Change_Space_Group, "Change Space Group", 1},
    {Cmd_Change_D_Min, "Change d_min", 1},
    {Cmd_XYZ_Limits, "Setting Limits in XYZ", 1},
    {Cmd_ED_Angles, "Change ED-planes angles", 1},
    {0, "Calculations", 0},
    {Cmd_Determine_Cell, "Determine Unit Cell", 1},
    {0, "Help", 0},
    {Cmd_About, "About Latview", 1},
    {Cmd_Help, "Latview Help", 1},
};

inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// The string table: each button's tool tip.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_Open, {}, "Open Data File"},
    {Cmd_Close, {}, "Close Data File"},
    {0, {}, ""},
    {Cmd_Edit_Input, {}, "Edit input file"},
    {0, {}, ""},
    {Cmd_Print, {}, "Print Plot"},
    {0, {}, ""},
    {Cmd_View_2D, {}, "2D Visualization"},
    {Cmd_View_3D, {}, "3D Visualization"},
    {0, {}, ""},
    {Cmd_Help_Button, {}, "Help"},
    {0, {}, ""},
    {Cmd_Exit, {}, "Exit of the Latview Program"},
};

// A row with id 0 is a gap. Observed and Reciprocal_Cell also stand on bar 30103, so a change to
// their state has to reach both bars.
inline constexpr kit::Tool_Item_Template Tool_Bar_30102[] = {
    {Cmd_View_A, {}, "View in a*"},
    {Cmd_View_B, {}, "View in b*"},
    {Cmd_View_C, {}, "View in c*"},
    {0, {}, ""},
    {Cmd_View_User, {}, "View on User choice"},
    {0, {}, ""},
    {Cmd_Up, {}, "Up direction"},
    {Cmd_Down, {}, "Down direction"},
    {0, {}, ""},
    {Cmd_Circles, {}, "Active the resolution circles"},
    {0, {}, ""},
    {Cmd_Observed, {}, "Observed reflections"},
    {Cmd_Absences, {}, "Show the Systematic abscenses"},
    {0, {}, ""},
    {Cmd_Reciprocal_Cell, {}, "Plot reciprocal cell"},
};

// The navigation buttons have separate ids, so a mode in which one excludes the others has to be
// kept by the code that handles them; the table does not express it.
inline constexpr kit::Tool_Item_Template Tool_Bar_30103[] = {
    {Cmd_Observed, {}, "Observed reflections"},
    {Cmd_Reciprocal_Cell, {}, "Plot reciprocal cell"},
    {0, {}, ""},
    {Cmd_Rotate_XY, {}, "Rotation on X or Y axis"},
    {Cmd_Rotate_Z, {}, "Rotation on Z axis"},
    {0, {}, ""},
    {Cmd_Translate, {}, "Traslation"},
    {Cmd_New_Centre, {}, "Locate new center"},
    {0, {}, ""},
    {Cmd_Zoom, {}, "Zoom"},
};

inline constexpr int Dialog_About = 122;
// Credit, version and date are String fields whose captions are just headings. The table holds no
// values for them, so they have to be filled in through these ids.
inline constexpr int About_Credit = 1179;
inline constexpr int About_Version = 1180;
inline constexpr int About_Date = 1181;

// Negative like the ids of plain labels, but named; it must differ from the -1 of the Latview
// label in the same dialog.
inline constexpr int About_Picture_Field = -2;

// The image row names its members because its picture is not the next member after the caption,
// and naming it lets the ones between keep their defaults. The other rows are positional, so they
// spell out two empty members and a 0 to reach the last value, which rises by 20 from 10 to 90.
inline constexpr kit::Field_Template Dialog_122_Fields[] = {
    {.id = About_Picture_Field, .kind = kit::Field_Kind::Image, .caption = "", .picture = About_Picture},
    {-1, kit::Field_Kind::Label, "Latview", {}, {}, 0, 10},
    {About_Version, kit::Field_Kind::String, "Version", {}, {}, 0, 30},
    {About_Date, kit::Field_Kind::String, "Date", {}, {}, 0, 50},
    {About_Credit, kit::Field_Kind::String, "Authors", {}, {}, 0, 70},
    {1, kit::Field_Kind::Push_Button, "OK", {}, {}, 0, 90},
};

// A dialog absent from this array and from Dialogs_3 would have an id and rows but no title to go
// with them.
inline constexpr kit::Dialog_Template Dialogs[] = {{Dialog_About, "About...", Dialog_122_Fields}};

}  // namespace bremtok::resources::latview
