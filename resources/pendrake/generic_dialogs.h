// Pendrake's generic graphs mode: its window's menu (30004), its tool bar (30108) and the
// curve-selection dialog of a sequential summary (175).
// Static texts have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"
#include "resources/pendrake/generic_pictures.h"

namespace bremtok::resources::pendrake {

// Holds the constant tables for the generic graphs mode: a menu, a tool bar and one dialog, each
// built from the ids declared ahead of it. Menu and tool bar meet through the command numbers: a
// button with the same number as a menu item stands for the same command. The pictures come from
// generic_pictures.h, so a new button needs an entry there as well.
inline constexpr int Menu_Generic = 30004;
inline constexpr int Toolbar_Generic = 30108;
// These differ from the main menu's numbers for like-named items: Print is 40201 here and 40122
// there, so the two menus' commands can be told apart.
inline constexpr int Cmd_Generic_Open = 40200, Cmd_Generic_Close = 40203, Cmd_Generic_Print = 40201;
inline constexpr int Cmd_Generic_Export_PS = 40195, Cmd_Generic_Export_EMF = 40196, Cmd_Generic_Exit = 40205;
// Preferences is a menu item without a button. Reload has no menu item to supply a hint, so its
// tool bar entry gives its text twice where the other buttons give it once.
inline constexpr int Cmd_Generic_Preferences = 40206, Cmd_Generic_Reload = 40198;

// Separators between Open, Close, Print, the Export sub-menu and Exit; the status texts are the
// items' hints.
inline constexpr kit::Menu_Item_Template Menu_30004_Items[] = {
    {0, "&File", 0},
    {Cmd_Generic_Open, "Open ...", 1, 0, "Open a generic graphics file"},
    {kit::Menu_Separator, "", 1},
    {Cmd_Generic_Close, "Close", 1, 0, "Close a generic graphics file"},
    {kit::Menu_Separator, "", 1},
    {Cmd_Generic_Print, "Print", 1, 0, "Print the plot"},
    {kit::Menu_Separator, "", 1},
    {0, "Export Graphics as...", 1},
    {Cmd_Generic_Export_PS, "PostScript File (.ps)", 2, 0, "Save plot as postscript format"},
    {Cmd_Generic_Export_EMF, "Enhanced Windows Metafile (.emf)", 2},
    {kit::Menu_Separator, "", 1},
    {Cmd_Generic_Exit, "Exit", 1, 0, "Exit from generic graphics mode"},
    {0, "&Options", 0},
    {Cmd_Generic_Preferences, "Preferences", 1},
};

// Named apart from Menus and Model3D_Menus, which stand in the same namespace.
inline constexpr kit::Menu_Template Generic_Menus[] = {
    {Menu_Generic, Menu_30004_Items},
};

// The tool bar's buttons in order, 0 a gap, with their tool tips; Reload is a button only.
inline constexpr kit::Tool_Item_Template Toolbar_30108_Items[] = {
    {Cmd_Generic_Open, Generic_Open_Picture, "Open a generic graphics file"},
    {Cmd_Generic_Close, Generic_Close_Picture, "Close a generic graphics file"},
    {Cmd_Generic_Reload, Generic_Reload_Picture, "Reload Information for plots", "Reload Information for plots"},
    {0, {}, ""},
    {Cmd_Generic_Print, Generic_Print_Picture, "Print the plot"},
    {0, {}, ""},
    {Cmd_Generic_Exit, Generic_Exit_Picture, "Exit from generic graphics mode"},
};

inline constexpr int Dialog_Generic_Plots = 175;
// Only a group number: no field of dialog 175 has this id. It ties the three radio buttons
// together, so it must be the same in each of their entries.
inline constexpr int Generic_Kind_Group = 1001;
inline constexpr int Generic_PolyLine = 1638, Generic_Histogram = 1639, Generic_Polar = 1640;
inline constexpr int Generic_Title = 1635, Generic_X_Axis = 1636, Generic_Y_Axis = 1637;
inline constexpr int Generic_X_Grid = 1633, Generic_Y_Grid = 1634;

// The box comes first and the name second, so a curve's name is column 2, counted from 1, in this
// grid and in the Y grid alike.
inline constexpr kit::Column_Template Generic_X_Columns[] = {
    {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::String, "X Axis Plot"},
};

// Adds three boxes to the X grid's layout: E is column 3, M column 4 and L column 5. The single
// letters are spelled out for the user by the label with id -6, which has to change along with
// them.
inline constexpr kit::Column_Template Generic_Y_Columns[] = {
    {kit::Column_Kind::Check_Box, ""},
    {kit::Column_Kind::String, "Y Axis Plot"},
    {kit::Column_Kind::Check_Box, "E"},
    {kit::Column_Kind::Check_Box, "M"},
    {kit::Column_Kind::Check_Box, "L"},
};

// The negative label ids need to differ only within this dialog; other dialogs of the program use
// -1, -2 and so on again.
inline constexpr kit::Field_Template Dialog_175_Fields[] = {
    {Generic_PolyLine, kit::Field_Kind::Radio_Button, "PolyLine", {}, {}, Generic_Kind_Group},
    {Generic_Histogram, kit::Field_Kind::Radio_Button, "Histogram", {}, {}, Generic_Kind_Group},
    {Generic_Polar, kit::Field_Kind::Radio_Button, "Polar", {}, {}, Generic_Kind_Group},
    {-1, kit::Field_Kind::Label, "Title:"},
    {Generic_Title, kit::Field_Kind::String, ""},
    {-2, kit::Field_Kind::Label, "X axis:"},
    {Generic_X_Axis, kit::Field_Kind::String, ""},
    {-3, kit::Field_Kind::Label, "Y axis:"},
    {Generic_Y_Axis, kit::Field_Kind::String, ""},
    {-4, kit::Field_Kind::Label, "X Axis Plot"},
    {Generic_X_Grid, kit::Field_Kind::Grid, "", Generic_X_Columns},
    {-5, kit::Field_Kind::Label, "Y Axis Plot"},
    {Generic_Y_Grid, kit::Field_Kind::Grid, "", Generic_Y_Columns},
    {-6, kit::Field_Kind::Label, "E=Error bar;  M= Marker;   L=Legend"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};

// Has one entry, in the same table form as the other dialog headers: number, title, fields.
inline constexpr kit::Dialog_Template Generic_Dialogs[] = {
    {Dialog_Generic_Plots, "Generic Graphics Plots", Dialog_175_Fields},
};

}  // namespace bremtok::resources::pendrake
