// The viewer's main-window menu and its two tool bars, 30102 (the file buttons) above 30101 with
// its separators; each button's tip is the string table's text of its command. The kit's pop-ups
// carry no identifier, so they are texts only.
#pragma once

#include "kit/kit.h"
#include "resources/vistrom/tool_pictures.h"

namespace bremtok::resources::vistrom {

// Constant tables that describe the viewer's menu and tool bars to the kit. A command number links
// a menu entry or button to the code that answers it, so the rows hold numbers, texts and pictures
// but no handlers. Menu entries and buttons draw on separate sets of numbers, even where their
// texts agree. Row order carries meaning in each table: it sets which heading an entry falls under
// and where a tool bar is divided.
inline constexpr int Menu_Main = 30001;

// The numbers from here to Cmd_Graphics, with Cmd_K_Vectors and Cmd_View_Panel, belong to menu
// entries. They have gaps, 40008 for one, so they can't serve as array indexes.
inline constexpr int Cmd_New = 40002;
inline constexpr int Cmd_Open = 40003;
inline constexpr int Cmd_Save = 40004;
inline constexpr int Cmd_Save_As = 40005;
inline constexpr int Cmd_Close = 40006;
inline constexpr int Cmd_Exit = 40007;
inline constexpr int Cmd_About = 40009;
inline constexpr int Cmd_Symmetry = 40013;
inline constexpr int Cmd_Moment_Dialog = 40014;
inline constexpr int Cmd_Atoms = 40015;
inline constexpr int Cmd_Bonds = 40016;
inline constexpr int Cmd_List_Moments = 40017;
inline constexpr int Cmd_Polyhedra = 40018;
inline constexpr int Cmd_Magnetic_Operators = 40019;
inline constexpr int Cmd_Magnetic_Atoms = 40020;
inline constexpr int Cmd_Lattice = 40021;
inline constexpr int Cmd_Axes = 40023;
inline constexpr int Cmd_Manual = 40024;
inline constexpr int Cmd_Box = 40025;
inline constexpr int Cmd_Lamp = 40026;
inline constexpr int Cmd_Export = 40028;
inline constexpr int Cmd_Graphics = 40029;
inline constexpr int Cmd_K_Vectors = 40012;
// From here to Cmd_Edit_File the numbers run from 40101 to 40121, and each is used by one tool bar
// button and no menu entry. Showing and hiding are separate commands, not one toggle.
inline constexpr int Cmd_Cell_Colour = 40101;
inline constexpr int Cmd_Multiple_Cells = 40102;
inline constexpr int Cmd_Hide_Cell = 40103;
inline constexpr int Cmd_Single_Cell = 40104;
inline constexpr int Cmd_Show_Axes = 40105;
inline constexpr int Cmd_Hide_Atoms = 40106;
inline constexpr int Cmd_Hide_Axes = 40107;
inline constexpr int Cmd_Background = 40108;
inline constexpr int Cmd_Hide_Bonds = 40109;
inline constexpr int Cmd_Show_Atoms = 40110;
inline constexpr int Cmd_Hide_H = 40111;
inline constexpr int Cmd_Show_Bonds = 40112;
inline constexpr int Cmd_Show_Moments = 40113;
inline constexpr int Cmd_Hide_Moments = 40114;
// Differs from Cmd_New: the menu sends 40002 and the button 40115, so code that answers one must
// also name the other. The open, save and save-as pairs work the same way.
inline constexpr int Cmd_New_File = 40115;
inline constexpr int Cmd_Show_H = 40116;
inline constexpr int Cmd_Open_File = 40117;
inline constexpr int Cmd_Reload = 40118;
inline constexpr int Cmd_Save_File = 40119;
inline constexpr int Cmd_Save_File_As = 40120;
inline constexpr int Cmd_Edit_File = 40121;
inline constexpr int Cmd_View_Panel = 40030;

// The last number is the depth. A row of depth 0 with command 0 opens a heading, and the depth 1
// rows after it belong to it until the next such row, so moving a row can change its menu. The
// ampersand precedes the access letter: "S&ave as" takes A because "&Save" has S.
inline constexpr kit::Menu_Item_Template Menu_30001_Items[] = {
    {0, "&File", 0},
    {Cmd_New, "&New", 1},
    {Cmd_Open, "&Open", 1},
    {Cmd_Close, "&Close", 1},
    {Cmd_Save, "&Save", 1},
    {Cmd_Save_As, "S&ave as", 1},
    {Cmd_Export, "Export Graphics", 1},
    {Cmd_Exit, "E&xit", 1},
    {0, "&Structure", 0},
    {Cmd_Symmetry, "Symmetry", 1},
    {Cmd_Lattice, "Lattice parameters", 1},
    {Cmd_Atoms, "Atoms", 1},
    {Cmd_Bonds, "Bonds", 1},
    {Cmd_Polyhedra, "Polyhedra", 1},
    {0, "&Magnetism", 0},
    {Cmd_K_Vectors, "Lattice and K vectors", 1},
    {Cmd_Magnetic_Operators, "Magnetic Operators", 1},
    {Cmd_Magnetic_Atoms, "Magnetic atoms", 1},
    {Cmd_List_Moments, "List magnetic moments", 1},
    {0, "&Options", 0},
    {Cmd_Graphics, "Graphics", 1},
    {Cmd_Lamp, "Lamp", 1},
    {Cmd_Box, "Box limits", 1},
    {Cmd_Axes, "Axes", 1},
    {Cmd_Moment_Dialog, "Magnetic moment", 1},
    {Cmd_View_Panel, "View panel", 1},
    {0, "&Help", 0},
    {Cmd_Manual, "Manual", 1},
    {Cmd_About, "&About", 1},
};

// Pairs the identifier with its rows, which must be defined above it.
inline constexpr kit::Menu_Template Menus[] = {{Menu_Main, Menu_30001_Items}};

// Reload and Edit have no menu entry, so these buttons are their only place in these tables.
inline constexpr kit::Tool_Item_Template Tool_Bar_30102[] = {
    {Cmd_New_File, New_File_Picture, "New File"},
    {Cmd_Open_File, Open_File_Picture, "Open File"},
    {Cmd_Reload, Reload_Picture, "Reload File"},
    {Cmd_Save_File, Save_File_Picture, "Save File"},
    {Cmd_Save_File_As, Save_File_As_Picture, "Save as ..."},
    {Cmd_Edit_File, Edit_File_Picture, "Edit *.vsr file"},
};

// Rows with command 0 and an empty picture and text are the separators. Five of them make six
// groups: background, cell, axes, atoms, bonds and moments.
inline constexpr kit::Tool_Item_Template Tool_Bar_30101[] = {
    {Cmd_Background, Background_Picture, "Background color"},
    {0, {}, {}},
    {Cmd_Hide_Cell, Hide_Cell_Picture, "Hide Cell"},
    {Cmd_Single_Cell, Single_Cell_Picture, "Display single cell"},
    {Cmd_Multiple_Cells, Multiple_Cells_Picture, "Display multiple cells"},
    {Cmd_Cell_Colour, Cell_Colour_Picture, "Change cell color"},
    {0, {}, {}},
    {Cmd_Hide_Axes, Hide_Axes_Picture, "Hide axes"},
    {Cmd_Show_Axes, Show_Axes_Picture, "Display axes"},
    {0, {}, {}},
    {Cmd_Hide_Atoms, Hide_Atoms_Picture, "Hide atoms"},
    {Cmd_Show_Atoms, Show_Atoms_Picture, "Display atoms"},
    {Cmd_Show_H, Show_H_Picture, "Display H atoms"},
    {Cmd_Hide_H, Hide_H_Picture, "Hide H atoms"},
    {0, {}, {}},
    {Cmd_Hide_Bonds, Hide_Bonds_Picture, "Hide bonds"},
    {Cmd_Show_Bonds, Show_Bonds_Picture, "Display bonds"},
    {0, {}, {}},
    {Cmd_Hide_Moments, Hide_Moments_Picture, "Hide moments"},
    {Cmd_Show_Moments, Show_Moments_Picture, "Display moments"},
};

}  // namespace bremtok::resources::vistrom
