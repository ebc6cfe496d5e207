// Pendrake's 2D-detector mode: its tool bar (30107) of display, child view, intensity scale and
// selection tool, and the text of the 3D surface's refusal.
#pragma once

#include "kit/kit.h"

namespace bremtok::resources::pendrake {

inline constexpr int Toolbar_2D = 30107;
inline constexpr int Cmd_2D_Cross_Section = 40181, Cmd_2D_Surface = 40182;
inline constexpr int Cmd_2D_Linear = 40183, Cmd_2D_Square_Root = 40184, Cmd_2D_Logarithmic = 40185;
inline constexpr int Cmd_2D_Rectangle = 40186, Cmd_2D_Line = 40187;
inline constexpr int Cmd_2D_Contour = 40189, Cmd_2D_Omega = 40190;

// Left to right, 0 a gap, with the string table's tool tips.
inline constexpr kit::Tool_Item_Template Toolbar_30107_Items[] = {
    {Cmd_2D_Contour, {}, "Contour Plot"},
    {Cmd_2D_Omega, {}, "Omega Scan"},
    {0, {}, ""},
    {Cmd_2D_Cross_Section, {}, "Cross Section Plot"},
    {Cmd_2D_Surface, {}, "3D Plot"},
    {0, {}, ""},
    {Cmd_2D_Linear, {}, "Linear intensity scale"},
    {Cmd_2D_Square_Root, {}, "Root square intensity scale"},
    {Cmd_2D_Logarithmic, {}, "Logarithimic intensity scale"},
    {0, {}, ""},
    {Cmd_2D_Rectangle, {}, "rectangle select"},
    {Cmd_2D_Line, {}, "line select"},
};

inline constexpr const char* Surface_Zone_Too_Small = "You need to increase the zone to PLOT";

}  // namespace bremtok::resources::pendrake
