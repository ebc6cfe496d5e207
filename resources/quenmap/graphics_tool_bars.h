// The graphics window's tool bars 30102 and 30103: the view commands, their pictures and tips.
#pragma once

#include "kit/kit.h"
#include "resources/quenmap/graphics_pictures.h"
#include "resources/quenmap/tool_pictures.h"

namespace bremtok::resources::quenmap {

// Constant tables for two tool bars: each row ties a command id to a picture and a tip, and a row
// with id 0 is a separator. The id is what links a button to the code that answers it, so both
// must use the same constant. The rows set the grouping; the ids are in no matching order. No id
// here repeats one from menu_30001.h, which shares this namespace and the 40000 range.
inline constexpr int Tool_Bar_Views = 30102;
inline constexpr int Tool_Bar_Dialogs = 30103;

inline constexpr int Cmd_Contour_2D = 40072;
inline constexpr int Cmd_Fill_Contour_2D = 40074;
inline constexpr int Cmd_Contour_3D = 40075;
inline constexpr int Cmd_Isosurface = 40076;
inline constexpr int Cmd_View_Direction = 40034;
inline constexpr int Cmd_Layer_Up = 40036;
inline constexpr int Cmd_Layer_Down = 40037;
inline constexpr int Cmd_Adding_Layers = 40048;
inline constexpr int Cmd_Animate = 40004;
inline constexpr int Cmd_Pointer = 40030;
inline constexpr int Cmd_Atoms_Overlay = 40032;
inline constexpr int Cmd_Print_View = 40040;
inline constexpr int Cmd_Metafile = 40041;
inline constexpr int Cmd_PostScript = 40042;
inline constexpr int Cmd_Ascii = 40043;
inline constexpr int Cmd_Initialise_View = 40044;
// The main bar's Cmd_Quit (40024) has the same picture and the same tip, so only the id tells the
// two exits apart.
inline constexpr int Cmd_Leave_Graphics = 40033;
inline constexpr int Cmd_Limits = 40035;
inline constexpr int Cmd_Plane = 40038;
inline constexpr int Cmd_Levels = 40047;
inline constexpr int Cmd_Disabled = 40006;
inline constexpr int Cmd_Legends = 40049;
inline constexpr int Cmd_Background = 40002;
inline constexpr int Cmd_Foreground = 40003;

// Five separators split the 17 commands into groups of 4, 5, 2, 4, 1 and 1. A separator has no
// picture or tip either, so code that walks the table has to test for id 0 before it uses a row.
inline constexpr kit::Tool_Item_Template Tool_Bar_30102[] = {
    {Cmd_Contour_2D, Contour_2D_Picture, "Contour 2D"},
    {Cmd_Fill_Contour_2D, Fill_Contour_2D_Picture, "Fill Contour 2D"},
    {Cmd_Contour_3D, Contour_3D_Picture, "Contour 3D"},
    {Cmd_Isosurface, Isosurface_Picture, "Isosurface"},
    {0, {}, {}},
    {Cmd_View_Direction, View_Direction_Picture, "X, Y, Z Perspective"},
    {Cmd_Layer_Up, Layer_Up_Picture, "Actual Layer +1"},
    {Cmd_Layer_Down, Layer_Down_Picture, "Actual Layer -1"},
    {Cmd_Adding_Layers, Adding_Layers_Picture, "Adding Layers"},
    {Cmd_Animate, Animate_Picture, "Simulation Show"},
    {0, {}, {}},
    {Cmd_Pointer, Pointer_Picture, "Active the Pointer"},
    {Cmd_Atoms_Overlay, Atoms_Picture, "Active the Atoms Representation"},
    {0, {}, {}},
    {Cmd_Print_View, Print_View_Picture, "Print the actual view"},
    {Cmd_Metafile, Metafile_Picture, "Create an Enhanced Metafile of the actual vision"},
    {Cmd_PostScript, PostScript_Picture, "Create a Postscript File of the actual vision"},
    {Cmd_Ascii, Ascii_Picture, "Create an ASCII File of the actual vision"},
    {0, {}, {}},
    {Cmd_Initialise_View, Initialise_View_Picture, "Initialize all graphics parameters"},
    {0, {}, {}},
    {Cmd_Leave_Graphics, Exit_Picture, "Exit of the Graphic Part"},
};

// Seven commands in groups of 4, 1 and 2. Cmd_Disabled has an id of its own, so its row is not a
// separator. Each of the 24 command ids above stands in exactly one of the two tables.
inline constexpr kit::Tool_Item_Template Tool_Bar_30103[] = {
    {Cmd_Limits, Limits_Picture, "Limits of Fourier Map"},
    {Cmd_Plane, Plane_Picture, "Plane defined by 3 points"},
    {Cmd_Levels, Levels_Picture, "Level Density"},
    {Cmd_Disabled, Disabled_Picture, ""},
    {0, {}, {}},
    {Cmd_Legends, Legends_Picture, "On/OFF Legends"},
    {0, {}, {}},
    {Cmd_Background, Background_Picture, "Background colours"},
    {Cmd_Foreground, Foreground_Picture, "Foreground Colours"},
};

}  // namespace bremtok::resources::quenmap
