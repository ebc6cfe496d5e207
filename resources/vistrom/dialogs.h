// The viewer's dialogs: the view panel (101), the tool dialogs and their tab pages, the About
// box (108) and the splash picture (119). Static texts have no id of their own in the
// resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"
#include "resources/vistrom/panel_pictures.h"

namespace bremtok::resources::vistrom {

using kit::Field_Kind;

// Describes the dialogs of a three-dimensional structure viewer as constant tables. The ids come
// first, grouped by dialog; the field rows use them, and Dialogs links each number to a title and
// its rows. Tab pages are described just like dialogs and are drawn in by number: Atoms_Fields and
// Bonds_Fields name a list of page numbers, and Dialogs holds the rows for each of those. Where a
// quantity has several parts, an array of ids fixes their order, which the rows must follow.
inline constexpr int Dialog_View = 101;
inline constexpr int View_Picture = 1001;
// The picture's size is the export's: its framebuffer is the bitmap.
inline constexpr int View_Picture_Width = 600, View_Picture_Height = 480;
// Three mouse modes that exclude each other through their shared radio group; View_Recentre is a
// push button, an action and not a mode.
inline constexpr int View_Rotate = 1002, View_Zoom = 1003, View_Pan = 1004;
inline constexpr int View_Recentre = 1005;
inline constexpr int View_File = 1006;
inline constexpr int View_Continuous = 1208;

inline constexpr int Dialog_Symmetry = 102;
inline constexpr int Sym_Label = 1007, Sym_Symbol = 1008, Sym_By_Symbol = 1009, Sym_By_Generators = 1010;
// Sym_Group is the heading over the grid of generators, a Label, and not a field for a group's
// symbol; that is Sym_Symbol.
inline constexpr int Sym_Group = 1011, Sym_Grid = 1012;
inline constexpr int Sym_HM = 1061, Sym_Hall = 1057, Sym_System = 1059;

inline constexpr int Dialog_Box = 103;
// Minimum and maximum alternate, axis by axis, so the index is twice the axis plus 1 for the
// maximum: Zmin is 2 x 2 + 0 = 4, id 1023. An array of three minima followed by three maxima does
// not fit this order.
inline constexpr int Box_Fields[6] = {1015, 1017, 1019, 1021, 1023, 1025};

inline constexpr int Dialog_Cell = 105;
// The three lengths a, b, c and then the three angles alpha, beta, gamma, so index 3 is alpha with
// id 1035.
inline constexpr int Cell_Fields[6] = {1029, 1031, 1033, 1035, 1037, 1039};

// Its controls have no constants; the rows in Axes_Fields carry the bare numbers, which other code
// has to repeat.
inline constexpr int Dialog_Axes = 106;
inline constexpr int Dialog_Atoms = 107;
inline constexpr int Atoms_List = 1069, Atoms_Insert = 1070, Atoms_Delete = 1071, Atoms_Tabs = 1072;
inline constexpr int Dialog_About = 108;
// The number of a tab page, not of a window with buttons of its own: it is shown through
// Atom_Pages inside the atoms dialog.
inline constexpr int Page_Atom_General = 109;
inline constexpr int Atom_Label = 1080, Atom_Species = 1081, Atom_X = 1082, Atom_Y = 1083, Atom_Z = 1084;
inline constexpr int Atom_Multiplicity = 1085;
inline constexpr int Dialog_K_Vectors = 110;
inline constexpr int K_Lattice = 1110, K_List = 1113, K_X = 1117, K_Y = 1118, K_Z = 1119;
inline constexpr int K_Insert = 1120, K_Delete = 1112;
inline constexpr int Dialog_Magnetic_Operators = 111;
inline constexpr int Dialog_Bonds = 112;
inline constexpr int Bonds_List = 1139, Bonds_Delete = 1140, Bonds_Tabs = 1141, Bonds_Insert = 1142;
inline constexpr int Page_Atom_Thermal = 113;
inline constexpr int Page_Atom_Display = 114;
inline constexpr int Atom_Shown = 1101, Atom_Radius = 1103, Atom_From_Table = 1107, Atom_User_Colour = 1108;
// Unlike a bond's colour, an atom's is four separate ids, and transparency, 1105, does not follow
// on from blue, 1126. A loop over the colours cannot count upwards from Atom_Red.
inline constexpr int Atom_Red = 1124, Atom_Green = 1125, Atom_Blue = 1126, Atom_Transparency = 1105;
// In the order red, green, blue, transparency. These captions have ids of their own, so they can
// be reached together with their trackbars, which the negative ids of plain texts are not meant
// for.
inline constexpr int Atom_Colour_Labels[4] = {1121, 1122, 1123, 1104};
inline constexpr int Page_Bond_General = 115;
inline constexpr int Bond_By_Symbol = 1144, Bond_By_Label = 1145, Bond_Atom_1 = 1168, Bond_Atom_2 = 1169;
inline constexpr int Bond_Min = 1149, Bond_Max = 1150;
inline constexpr int Page_Bond_Display = 116;
inline constexpr int Bond_Shown = 1154, Bond_Radius = 1156, Bond_From_Atoms = 1157, Bond_User_Colour = 1158;
// Runs in parallel with Bond_Colour_Labels: index 3 is transparency, with trackbar 1166 and
// caption 1162.
inline constexpr int Bond_Colour[4] = {1163, 1164, 1165, 1166};
inline constexpr int Bond_Colour_Labels[4] = {1159, 1160, 1161, 1162};
inline constexpr int Dialog_Graphics = 117;
inline constexpr int Graphics_Quality = 1171, Graphics_Shininess = 1175;
// Red, green and blue only; there is no transparency here, so loops over four colour parts do not
// fit.
inline constexpr int Graphics_Specular[3] = {1181, 1182, 1183};
inline constexpr int Dialog_Lamp = 118;
// X, Y and Z in this order, as Spinners, while Lamp_Colour holds red, green and blue as Trackbars.
inline constexpr int Lamp_Position[3] = {1189, 1190, 1191};
inline constexpr int Lamp_Colour[3] = {1196, 1197, 1198};
inline constexpr int Dialog_Splash = 119;
inline constexpr int Splash_Picture = 1199;
inline constexpr int Dialog_Moment = 120;
inline constexpr int Moment_Length = 1202, Moment_Width = 1203, Moment_Radius = 1207;

// The push buttons every dialog shares.
inline constexpr int Button_OK = 1, Button_Cancel = 2, Button_Help = 9;

// The picture's row gives its width and height as the eighth and ninth values, so the places
// before them must be filled even where they are empty. The mode buttons name their members
// instead, which lets them set a picture without counting places. The panel has neither OK nor
// Close.
inline constexpr kit::Field_Template View_Fields[] = {
    {View_Picture, Field_Kind::Gl_Picture, "", {}, {}, 0, 0, View_Picture_Width, View_Picture_Height},
    // Pictures 1002 to 1005 on the mouse modes and the recentre button; their words the tips.
    {.id = View_Rotate, .kind = Field_Kind::Radio_Button, .caption = "Rotate", .group = 1, .picture = Picture_1002},
    {.id = View_Zoom, .kind = Field_Kind::Radio_Button, .caption = "Zoom", .group = 1, .picture = Picture_1003},
    {.id = View_Pan, .kind = Field_Kind::Radio_Button, .caption = "Pan", .group = 1, .picture = Picture_1004},
    {.id = View_Recentre, .kind = Field_Kind::Push_Button, .caption = "Centre", .picture = Picture_1005},
    {View_Continuous, Field_Kind::Check_Box, "READ CONTINUOUS"},
    {View_File, Field_Kind::Text, ""},
};

inline constexpr kit::Column_Template Generator_Columns[] = {{kit::Column_Kind::String, "Operator"}};
// The two radio buttons exclude each other through group 1 although other rows stand between them,
// so the group number must be kept when rows are moved. The symbol is typed into a String field,
// while the Herman-Mauguin symbol, the Hall symbol and the system are Text fields.
inline constexpr kit::Field_Template Symmetry_Fields[] = {
    {Sym_By_Symbol, Field_Kind::Radio_Button, "By symbol", {}, {}, 1},
    {Sym_Label, Field_Kind::Label, "Space group :"},
    {Sym_Symbol, Field_Kind::String, ""},
    {Sym_By_Generators, Field_Kind::Radio_Button, "By generators", {}, {}, 1},
    {Sym_Group, Field_Kind::Label, " Generators"},
    {Sym_Grid, Field_Kind::Grid, "", Generator_Columns},
    {-1, Field_Kind::Label, "Herman-Mauguin Symbol :"},
    {Sym_HM, Field_Kind::Text, ""},
    {-2, Field_Kind::Label, "Hall Symbol :"},
    {Sym_Hall, Field_Kind::Text, ""},
    {-3, Field_Kind::Label, "System :"},
    {Sym_System, Field_Kind::Text, ""},
    {Button_OK, Field_Kind::Push_Button, "OK"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// The rows follow the index order of Box_Fields, a label before its Spinner. Close has the id of
// Cancel, so a handler sees 2 for it and 1 for OK.
inline constexpr kit::Field_Template Box_Dialog_Fields[] = {
    {-1, Field_Kind::Label, "Xmin :"}, {Box_Fields[0], Field_Kind::Spinner, ""},
    {-2, Field_Kind::Label, "Xmax :"}, {Box_Fields[1], Field_Kind::Spinner, ""},
    {-3, Field_Kind::Label, "Ymin :"}, {Box_Fields[2], Field_Kind::Spinner, ""},
    {-4, Field_Kind::Label, "Ymax :"}, {Box_Fields[3], Field_Kind::Spinner, ""},
    {-5, Field_Kind::Label, "Zmin :"}, {Box_Fields[4], Field_Kind::Spinner, ""},
    {-6, Field_Kind::Label, "Zmax :"}, {Box_Fields[5], Field_Kind::Spinner, ""},
    {Button_OK, Field_Kind::Push_Button, "OK"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// Real fields, where the box limits are Spinners; the labels must stay in step with the indices of
// Cell_Fields, or an angle would be typed as a length.
inline constexpr kit::Field_Template Cell_Dialog_Fields[] = {
    {-1, Field_Kind::Label, "a :"}, {Cell_Fields[0], Field_Kind::Real, ""},
    {-2, Field_Kind::Label, "b :"}, {Cell_Fields[1], Field_Kind::Real, ""},
    {-3, Field_Kind::Label, "c :"}, {Cell_Fields[2], Field_Kind::Real, ""},
    {-4, Field_Kind::Label, "alpha :"}, {Cell_Fields[3], Field_Kind::Real, ""},
    {-5, Field_Kind::Label, "beta :"}, {Cell_Fields[4], Field_Kind::Real, ""},
    {-6, Field_Kind::Label, "gamma :"}, {Cell_Fields[5], Field_Kind::Real, ""},
    {Button_OK, Field_Kind::Push_Button, "OK"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// The three Spinners have no label rows, so only their order tells them apart. There is no OK
// button either: Close is the one way out offered here, with no separate press to confirm the
// values.
inline constexpr kit::Field_Template Axes_Fields[] = {
    {1041, Field_Kind::Spinner, ""}, {1043, Field_Kind::Spinner, ""}, {1062, Field_Kind::Spinner, ""},
    {1064, Field_Kind::Check_Box, "Show labels"},
    {1066, Field_Kind::Radio_Button, "RGB", {}, {}, 1},
    {1067, Field_Kind::Radio_Button, "Single", {}, {}, 1},
    {1068, Field_Kind::Push_Button, "Change"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// The order of the tabs, which is not the order of the numbers: 109, 114, 113. Tab index 1 is
// therefore the display page and index 2 the thermal one.
inline constexpr int Atom_Pages[] = {Page_Atom_General, Page_Atom_Display, Page_Atom_Thermal};
// The list chooses the atom and the tabs show its properties. The fifth value of the tab's row is
// the list of pages; the fourth, a grid's columns, is left empty.
inline constexpr kit::Field_Template Atoms_Fields[] = {
    {Atoms_List, Field_Kind::Menu, ""},
    {Atoms_Delete, Field_Kind::Push_Button, "Delete"},
    {Atoms_Insert, Field_Kind::Push_Button, "Insert"},
    {Atoms_Tabs, Field_Kind::Tab, "", {}, Atom_Pages},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

inline constexpr kit::Field_Template Atom_General_Fields[] = {
    {-1, Field_Kind::Label, "Label:"}, {Atom_Label, Field_Kind::String, ""},
    {-2, Field_Kind::Label, "Symbol :"}, {Atom_Species, Field_Kind::String, ""},
    {-3, Field_Kind::Label, "x :"}, {Atom_X, Field_Kind::Real, ""},
    {-4, Field_Kind::Label, "y :"}, {Atom_Y, Field_Kind::Real, ""},
    {-5, Field_Kind::Label, "z :"}, {Atom_Z, Field_Kind::Real, ""},
    {-6, Field_Kind::Label, "Multiplicity :"}, {Atom_Multiplicity, Field_Kind::Integer, ""},
};

// The radius label has a negative id and the four colour captions have positive ones. From table
// and User defined form group 1 of this page; the four trackbars belong to the second choice.
inline constexpr kit::Field_Template Atom_Display_Fields[] = {
    {Atom_Shown, Field_Kind::Check_Box, "Show atom"},
    {-1, Field_Kind::Label, "Radius"}, {Atom_Radius, Field_Kind::Spinner, ""},
    {Atom_From_Table, Field_Kind::Radio_Button, "From table", {}, {}, 1},
    {Atom_User_Colour, Field_Kind::Radio_Button, "User defined", {}, {}, 1},
    {Atom_Colour_Labels[0], Field_Kind::Label, "Red"}, {Atom_Red, Field_Kind::Trackbar, ""},
    {Atom_Colour_Labels[1], Field_Kind::Label, "Green"}, {Atom_Green, Field_Kind::Trackbar, ""},
    {Atom_Colour_Labels[2], Field_Kind::Label, "Blue"}, {Atom_Blue, Field_Kind::Trackbar, ""},
    {Atom_Colour_Labels[3], Field_Kind::Label, "Transparency"}, {Atom_Transparency, Field_Kind::Trackbar, ""},
};

// The label is -1 again, as on the other two pages, so a label's number means something only
// together with its page.
inline constexpr kit::Field_Template Atom_Thermal_Fields[] = {
    {-1, Field_Kind::Label, "Biso :"}, {1090, Field_Kind::Real, ""},
};

// Two choice lists stand here: the lattice type, with a label, and the list of vectors, without
// one. The components kx, ky and kz are Real fields.
inline constexpr kit::Field_Template K_Vector_Fields[] = {
    {-1, Field_Kind::Label, "Lattice type :"}, {K_Lattice, Field_Kind::Menu, ""},
    {K_List, Field_Kind::Menu, ""},
    {-2, Field_Kind::Label, "kx :"}, {K_X, Field_Kind::Real, ""},
    {-3, Field_Kind::Label, "ky :"}, {K_Y, Field_Kind::Real, ""},
    {-4, Field_Kind::Label, "kz :"}, {K_Z, Field_Kind::Real, ""},
    {K_Insert, Field_Kind::Push_Button, "Insert"},
    {K_Delete, Field_Kind::Push_Button, "Delete"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// Two blocks of the same shape, each a list, a text field, Insert and Delete: 1127, 1130, 1131,
// 1132 and then 1134, 1136, 1137, 1138. The captions are the same in both, so only the ids tell
// which list an Insert button works on.
inline constexpr kit::Field_Template Magnetic_Operator_Fields[] = {
    {1127, Field_Kind::Menu, ""}, {1130, Field_Kind::String, ""},
    {1131, Field_Kind::Push_Button, "Insert"}, {1132, Field_Kind::Push_Button, "Delete"},
    {1134, Field_Kind::Menu, ""}, {1136, Field_Kind::String, ""},
    {1137, Field_Kind::Push_Button, "Insert"}, {1138, Field_Kind::Push_Button, "Delete"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// General at index 0 and Display at index 1; atoms have a third page for the thermal parameter.
inline constexpr int Bond_Pages[] = {Page_Bond_General, Page_Bond_Display};
inline constexpr kit::Field_Template Bonds_Fields[] = {
    {Bonds_List, Field_Kind::Menu, ""},
    {Bonds_Delete, Field_Kind::Push_Button, "Delete"},
    {Bonds_Insert, Field_Kind::Push_Button, "Insert"},
    {Bonds_Tabs, Field_Kind::Tab, "", {}, Bond_Pages},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// The radio choice decides how the texts for atom 1 and atom 2 are to be read, as a symbol or as
// an atom's label, so the two fields mean nothing without it.
inline constexpr kit::Field_Template Bond_General_Fields[] = {
    {-1, Field_Kind::Label, "Connect by ..."},
    {Bond_By_Symbol, Field_Kind::Radio_Button, "Symbol", {}, {}, 1},
    {Bond_By_Label, Field_Kind::Radio_Button, "Label", {}, {}, 1},
    {-2, Field_Kind::Label, "Atom 1"}, {Bond_Atom_1, Field_Kind::String, ""},
    {-3, Field_Kind::Label, "Atom 2"}, {Bond_Atom_2, Field_Kind::String, ""},
    {-4, Field_Kind::Label, "Min distance"}, {Bond_Min, Field_Kind::Spinner, ""},
    {-5, Field_Kind::Label, "Max distance"}, {Bond_Max, Field_Kind::Spinner, ""},
};

// Laid out like the atom's display page, but the colour may come from the atoms instead of a
// table, and the trackbar ids come from the Bond_Colour array.
inline constexpr kit::Field_Template Bond_Display_Fields[] = {
    {Bond_Shown, Field_Kind::Check_Box, "Show bond"},
    {-1, Field_Kind::Label, "Radius"}, {Bond_Radius, Field_Kind::Spinner, ""},
    {Bond_From_Atoms, Field_Kind::Radio_Button, "From atoms", {}, {}, 1},
    {Bond_User_Colour, Field_Kind::Radio_Button, "User defined", {}, {}, 1},
    {Bond_Colour_Labels[0], Field_Kind::Label, "Red"}, {Bond_Colour[0], Field_Kind::Trackbar, ""},
    {Bond_Colour_Labels[1], Field_Kind::Label, "Green"}, {Bond_Colour[1], Field_Kind::Trackbar, ""},
    {Bond_Colour_Labels[2], Field_Kind::Label, "Blue"}, {Bond_Colour[2], Field_Kind::Trackbar, ""},
    {Bond_Colour_Labels[3], Field_Kind::Label, "Transparency"}, {Bond_Colour[3], Field_Kind::Trackbar, ""},
};

// Label -3 is a heading over the three trackbars and has no control of its own, so labels and
// controls do not pair one to one here.
inline constexpr kit::Field_Template Graphics_Fields[] = {
    {-1, Field_Kind::Label, "Graphic quality"}, {Graphics_Quality, Field_Kind::Trackbar, ""},
    {-2, Field_Kind::Label, "Shininess"}, {Graphics_Shininess, Field_Kind::Trackbar, ""},
    {-3, Field_Kind::Label, "Specular color"},
    {-4, Field_Kind::Label, "Red"}, {Graphics_Specular[0], Field_Kind::Trackbar, ""},
    {-5, Field_Kind::Label, "Green"}, {Graphics_Specular[1], Field_Kind::Trackbar, ""},
    {-6, Field_Kind::Label, "Blue"}, {Graphics_Specular[2], Field_Kind::Trackbar, ""},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// Has OK as well as Close, unlike the graphics and moment dialogs, whose only button is Close.
inline constexpr kit::Field_Template Lamp_Fields[] = {
    {-1, Field_Kind::Label, "X"}, {Lamp_Position[0], Field_Kind::Spinner, ""},
    {-2, Field_Kind::Label, "Y"}, {Lamp_Position[1], Field_Kind::Spinner, ""},
    {-3, Field_Kind::Label, "Z"}, {Lamp_Position[2], Field_Kind::Spinner, ""},
    {-4, Field_Kind::Label, "Red"}, {Lamp_Colour[0], Field_Kind::Trackbar, ""},
    {-5, Field_Kind::Label, "Green"}, {Lamp_Colour[1], Field_Kind::Trackbar, ""},
    {-6, Field_Kind::Label, "Blue"}, {Lamp_Colour[2], Field_Kind::Trackbar, ""},
    {Button_OK, Field_Kind::Push_Button, "OK"},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

inline constexpr kit::Field_Template Moment_Fields[] = {
    {-1, Field_Kind::Label, "Arrow length"}, {Moment_Length, Field_Kind::Trackbar, ""},
    {-2, Field_Kind::Label, "Arrow width"}, {Moment_Width, Field_Kind::Trackbar, ""},
    {-3, Field_Kind::Label, "Moment radius"}, {Moment_Radius, Field_Kind::Trackbar, ""},
    {Button_Cancel, Field_Kind::Push_Button, "Close"},
};

// The name and version are written out in the label, so a new version number has to be entered in
// this text.
inline constexpr kit::Field_Template About_Fields[] = {
    {-1, Field_Kind::Label, "Vistrom Ver-2.0"},
    {-2, Field_Kind::Label, "3D structure viewer of the Bremtok suite"},
    {Button_OK, Field_Kind::Push_Button, "OK"},
};

// A lone picture with no button, so nothing in the dialog itself closes it. The row names no
// picture, which leaves that to the code that shows it.
inline constexpr kit::Field_Template Splash_Fields[] = {
    {Splash_Picture, Field_Kind::Image, ""},
};

// The tab pages must be entered here too, since Atom_Pages and Bond_Pages hold only their numbers.
// Titles do not identify an entry: General and Display each occur twice, for atoms and for bonds,
// and the view and the splash have empty ones. The number is the key; 104 is not used, so a number
// less 101 is no index: Dialog_Cell, 105, stands at index 3.
inline constexpr kit::Dialog_Template Dialogs[] = {
    {Dialog_View, "", View_Fields},
    {Dialog_Symmetry, "Symmetry...", Symmetry_Fields},
    {Dialog_Box, "Box limits...", Box_Dialog_Fields},
    {Dialog_Cell, "Cell parameters...", Cell_Dialog_Fields},
    {Dialog_Axes, "Axes...", Axes_Fields},
    {Dialog_Atoms, "Atoms...", Atoms_Fields},
    {Dialog_About, "About...", About_Fields},
    {Page_Atom_General, "General", Atom_General_Fields},
    {Dialog_K_Vectors, "Magnetic phase...", K_Vector_Fields},
    {Dialog_Magnetic_Operators, "Magnetic symmetry operators ...", Magnetic_Operator_Fields},
    {Dialog_Bonds, "Bonds...", Bonds_Fields},
    {Page_Atom_Thermal, "Thermal par.", Atom_Thermal_Fields},
    {Page_Atom_Display, "Display", Atom_Display_Fields},
    {Page_Bond_General, "General", Bond_General_Fields},
    {Page_Bond_Display, "Display", Bond_Display_Fields},
    {Dialog_Graphics, "Graphics...", Graphics_Fields},
    {Dialog_Lamp, "Lamp...", Lamp_Fields},
    {Dialog_Splash, "", Splash_Fields},
    {Dialog_Moment, "Magnetic moment...", Moment_Fields},
};

}  // namespace bremtok::resources::vistrom
