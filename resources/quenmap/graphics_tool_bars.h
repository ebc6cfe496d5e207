// The graphics window's tool bars 30102 and 30103: the view commands, their tips.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::quenmap {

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
inline constexpr int Cmd_Leave_Graphics = 40033;
inline constexpr int Cmd_Limits = 40035;
inline constexpr int Cmd_Plane = 40038;
inline constexpr int Cmd_Levels = 40047;
inline constexpr int Cmd_Disabled = 40006;
inline constexpr int Cmd_Legends = 40049;
inline constexpr int Cmd_Background = 40002;
inline constexpr int Cmd_Foreground = 40003;

inline constexpr kit::Tool_Item_Template Tool_Bar_30102[] = {
    {Cmd_Contour_2D, {}, "Contour 2D"},
    {Cmd_Fill_Contour_2D, {}, "Fill Contour 2D"},
    {Cmd_Contour_3D, {}, "Contour 3D"},
    {Cmd_Isosurface, {}, "Isosurface"},
    {0, {}, {}},
    {Cmd_View_Direction, {}, "X, Y, Z Perspective"},
    {Cmd_Layer_Up, {}, "Actual Layer +1"},
    {Cmd_Layer_Down, {}, "Actual Layer -1"},
    {Cmd_Adding_Layers, {}, "Adding Layers"},
    {Cmd_Animate, {}, "Simulation Show"},
    {0, {}, {}},
    {Cmd_Pointer, {}, "Active the Pointer"},
    {Cmd_Atoms_Overlay, {}, "Active the Atoms Representation"},
    {0, {}, {}},
    {Cmd_Print_View, {}, "Print the actual view"},
    {Cmd_Metafile, {}, "Create an Enhanced Metafile of the actual vision"},
    {Cmd_PostScript, {}, "Create a Postscript File of the actual vision"},
    {Cmd_Ascii, {}, "Create an ASCII File of the actual vision"},
    {0, {}, {}},
    {Cmd_Initialise_View, {}, "Initialize all graphics parameters"},
    {0, {}, {}},
    {Cmd_Leave_Graphics, {}, "Exit of the Graphic Part"},
};

inline constexpr kit::Tool_Item_Template Tool_Bar_30103[] = {
    {Cmd_Limits, {}, "Limits of Fourier Map"},
    {Cmd_Plane, {}, "Plane defined by 3 points"},
    {Cmd_Levels, {}, "Level Density"},
    {Cmd_Disabled, {}, ""},
    {0, {}, {}},
    {Cmd_Legends, {}, "On/OFF Legends"},
    {0, {}, {}},
    {Cmd_Background, {}, "Background colours"},
    {Cmd_Foreground, {}, "Foreground Colours"},
};

}  // namespace bremtok::resources::quenmap
