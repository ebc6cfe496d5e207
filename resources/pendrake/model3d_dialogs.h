// Pendrake's OpenGL 3D model window: its menu (30002), the observer (123) and
// light (130) controls, the scale factors (131) and the model information (132). Static texts
// have no id of their own in the resources; negative ids keep them apart.
#pragma once

#include "kit/kit.h"
#include "resources/pendrake/window_dialogs.h"  // the About box (103) is the main window's

namespace bremtok::resources::pendrake {

// Constant tables for the 3D model window: a menu, two slider dialogs for the observer and the
// light, one for scale factors and one for model figures. The observer and light dialogs are built
// alike: trackbars set angles, and labels beside X, Y and Z have ids so that their text can be
// filled in. They share one id for the close button, so it has to be read together with its
// dialog.
inline constexpr int Menu_Model3D = 30002;
inline constexpr int Cmd_M3_Save_As = 40032, Cmd_M3_Save_W3D = 40223, Cmd_M3_Print = 40039, Cmd_M3_Exit = 40041;
inline constexpr int Cmd_M3_Wireframe = 40050, Cmd_M3_Hidden_Lines = 40051, Cmd_M3_Solid = 40052;
inline constexpr int Cmd_M3_Flat = 40053, Cmd_M3_Gouraud = 40054, Cmd_M3_Phong = 40055;
// Index 0 is Wireframe and index 5 Phong, so Cmd_M3_Render[3] is 40053, the same as Cmd_M3_Flat.
// The numbers are repeated as literals: a change to one of the six constants has to be made here
// too.
inline constexpr int Cmd_M3_Render[] = {40050, 40051, 40052, 40053, 40054, 40055};  // by render method
inline constexpr int Cmd_M3_Light = 40046, Cmd_M3_View = 40047, Cmd_M3_Scale = 40062, Cmd_M3_LowPass = 40061;
inline constexpr int Cmd_M3_Model_Colour = 40063, Cmd_M3_Edge_Colour = 40048;
// The numbers do not rise or fall with the speed: High is 40040, Medium 40060 and Low 40071.
inline constexpr int Cmd_M3_High = 40040, Cmd_M3_Medium = 40060, Cmd_M3_Low = 40071;
// Stop is an item of Animate itself, next to the Play and Direction sub-menus and not inside
// either.
inline constexpr int Cmd_M3_Clockwise = 40073, Cmd_M3_Anti_Clockwise = 40074, Cmd_M3_Stop = 40059;
inline constexpr int Cmd_M3_Web_Site = 40065, Cmd_M3_Info = 40078, Cmd_M3_About = 40066;

// Top headings leave out the depth, which then takes its default; the other menu tables write that
// 0 out. Items under them have 1, and the speeds and directions 2.
inline constexpr kit::Menu_Item_Template Menu_30002_Items[] = {
    {0, "File"},
    {Cmd_M3_Save_As, "Save as...", 1},
    {Cmd_M3_Save_W3D, "Save as W3D file", 1},
    {Cmd_M3_Print, "Print...(low quality)", 1},
    {Cmd_M3_Exit, "Exit 3D OpenGL Model", 1},
    {0, "Render"},
    {Cmd_M3_Wireframe, "Wireframe", 1},
    {Cmd_M3_Hidden_Lines, "Wireframe / Hidden lines", 1},
    {Cmd_M3_Solid, "Solid / unlit", 1},
    {Cmd_M3_Flat, "Lit / Flat shading", 1},
    {Cmd_M3_Gouraud, "Lit / Gouraud shading", 1},
    {Cmd_M3_Phong, "Lit / Phong shading", 1},
    {0, "Options"},
    {Cmd_M3_Light, "Light position", 1},
    {Cmd_M3_View, "View position", 1},
    {Cmd_M3_Scale, "Scale factor", 1},
    {Cmd_M3_LowPass, "LowPass Filter", 1},
    {Cmd_M3_Model_Colour, "Color of model material", 1},
    {Cmd_M3_Edge_Colour, "Color of edge lines", 1},
    {0, "Animate"},
    {0, "Play", 1},
    {Cmd_M3_High, "High", 2},
    {Cmd_M3_Medium, "Medium", 2},
    {Cmd_M3_Low, "Low", 2},
    {0, "Direction", 1},
    {Cmd_M3_Clockwise, "Clockwise", 2},
    {Cmd_M3_Anti_Clockwise, "Anti Clockwise", 2},
    {Cmd_M3_Stop, "Stop", 1},
    {0, "Help"},
    {Cmd_M3_Web_Site, "Pendrake-2006 Web Site", 1},
    {Cmd_M3_Info, "Info model", 1},
    {Cmd_M3_About, "About...", 1},
};
// Ties menu number 30002 to its items in the form the other menu headers use.
inline constexpr kit::Menu_Template Model3D_Menus[] = {{Menu_Model3D, Menu_30002_Items}};

inline constexpr int Dialog_Observer = 123, Dialog_Light = 130, Dialog_Scale = 131;
inline constexpr int Dialog_Model_Info = 132;
// Closes both the observer and the light dialog, each with its own caption. Neither of them has a
// button 1 or 2.
inline constexpr int Close_Control = 1257;
// The light is placed by two angles only; the observer also has a distance slider.
inline constexpr int Light_Elevation = 1258, Light_Rotation = 1259;
// X, Y and Z are labels in the template, so the user can see them but not type into them.
inline constexpr int Light_X = 1271, Light_Y = 1272, Light_Z = 1293, Light_Picture = 1045;
inline constexpr int View_Rotation = 1265, View_Elevation = 1263, View_Distance = 1262;
inline constexpr int Eye_X = 1268, Eye_Y = 1269, Eye_Z = 1270, View_Picture = 1311;
// These are input fields, one per axis, unlike the X, Y and Z labels of the light and the
// observer.
inline constexpr int Scale_X = 1308, Scale_Y = 1309, Scale_Z = 1310;
inline constexpr int Info_Vertices = 1246, Info_Facets = 1261, Info_Max_Vertices = 1312, Info_Max_Facets = 1313;

// Only the elevation slider has end labels, -90 and +90; rotation and distance show none.
inline constexpr kit::Field_Template Dialog_123_Fields[] = {
    {View_Picture, kit::Field_Kind::Image, ""},
    {-1, kit::Field_Kind::Label, "Rotation"},
    {View_Rotation, kit::Field_Kind::Trackbar, ""},
    {-2, kit::Field_Kind::Label, "Elevation"},
    {-3, kit::Field_Kind::Label, "-90"},
    {View_Elevation, kit::Field_Kind::Trackbar, ""},
    {-4, kit::Field_Kind::Label, "+90"},
    {-5, kit::Field_Kind::Label, "Distance"},
    {View_Distance, kit::Field_Kind::Trackbar, ""},
    {-6, kit::Field_Kind::Label, "X :"},
    {Eye_X, kit::Field_Kind::Label, ""},
    {-7, kit::Field_Kind::Label, "Y :"},
    {Eye_Y, kit::Field_Kind::Label, ""},
    {-8, kit::Field_Kind::Label, "Z :"},
    {Eye_Z, kit::Field_Kind::Label, ""},
    {Close_Control, kit::Field_Kind::Push_Button, "Close Obs. Control"},
};
// Label ids keep the meaning they have in dialog 123, which is why -5, the distance there, is
// missing, and why -2 to -4 come before -1: elevation is listed first here.
inline constexpr kit::Field_Template Dialog_130_Fields[] = {
    {Light_Picture, kit::Field_Kind::Image, ""},
    {-2, kit::Field_Kind::Label, "Elevation"},
    {-3, kit::Field_Kind::Label, "-90"},
    {Light_Elevation, kit::Field_Kind::Trackbar, ""},
    {-4, kit::Field_Kind::Label, "+90"},
    {-1, kit::Field_Kind::Label, "Rotation"},
    {Light_Rotation, kit::Field_Kind::Trackbar, ""},
    {-6, kit::Field_Kind::Label, "X :"},
    {Light_X, kit::Field_Kind::Label, ""},
    {-7, kit::Field_Kind::Label, "Y :"},
    {Light_Y, kit::Field_Kind::Label, ""},
    {-8, kit::Field_Kind::Label, "Z :"},
    {Light_Z, kit::Field_Kind::Label, ""},
    {Close_Control, kit::Field_Kind::Push_Button, "Close Light Control"},
};
// Three entries per axis: name, field, allowed range. The range 0.2-5.0 is label text alone; the
// field entries carry no limits, so a new range needs more than a new text.
inline constexpr kit::Field_Template Dialog_131_Fields[] = {
    {-1, kit::Field_Kind::Label, "X Axis (Right/Left)"},
    {Scale_X, kit::Field_Kind::Real, ""},
    {-2, kit::Field_Kind::Label, "0.2-5.0"},
    {-3, kit::Field_Kind::Label, "Y Axis (Up/Down)"},
    {Scale_Y, kit::Field_Kind::Real, ""},
    {-4, kit::Field_Kind::Label, "0.2-5.0"},
    {-5, kit::Field_Kind::Label, "Z Axis (Front/Back)"},
    {Scale_Z, kit::Field_Kind::Real, ""},
    {-6, kit::Field_Kind::Label, "0.2-5.0"},
    {1, kit::Field_Kind::Push_Button, "OK"},
    {2, kit::Field_Kind::Push_Button, "Cancel"},
};
// Has OK but no Cancel, as the four numbers are there to be read: the present counts and their
// maximums.
inline constexpr kit::Field_Template Dialog_132_Fields[] = {
    {-1, kit::Field_Kind::Label, "Vertices :"},
    {Info_Vertices, kit::Field_Kind::Integer, ""},
    {-2, kit::Field_Kind::Label, "Facets :"},
    {Info_Facets, kit::Field_Kind::Integer, ""},
    {-3, kit::Field_Kind::Label, "Max. Vertices :"},
    {Info_Max_Vertices, kit::Field_Kind::Integer, ""},
    {-4, kit::Field_Kind::Label, "Max. Facets :"},
    {Info_Max_Facets, kit::Field_Kind::Integer, ""},
    {1, kit::Field_Kind::Push_Button, "OK"},
};

// Ids such as -1 and 1257 occur in more than one of these field arrays, so each array must stay
// with its own dialog number.
inline constexpr kit::Dialog_Template Model3D_Dialogs[] = {
    {Dialog_Observer, "Pendrake 3D Obs. Control", Dialog_123_Fields},
    {Dialog_Light, "Pendrake 3D Light Control", Dialog_130_Fields},
    {Dialog_Scale, "Scaling model 3D", Dialog_131_Fields},
    {Dialog_Model_Info, "Info model", Dialog_132_Fields},
};

}  // namespace bremtok::resources::pendrake
