// Quenmap's view state: what the graphics window draws and how, reset at every load of a map.
// The fields the drawing, overlays, dialogs and view commands need come with those commands.
#pragma once

#include <array>
#include <string>

namespace bremtok::quenmap {

struct View_State {
    int Draw_Style = 1;  // 1 Contour 2D, 2 Fill Contour 2D, 3 Contour 3D, 4 Isosurface
    int View_Axis = 1;   // 1 normal to z, 2 normal to x, 3 normal to y
    std::array<int, 3> Layer{1, 1, 1};
    std::array<int, 3> Oblique_Axes{};  // per viewing direction: the section axes not perpendicular
    bool Plane_Mode = false;
    std::array<std::string, 3> Plane_Point_Text{};
    bool Add_Layers = false;
    int N_Ranges = 1;
    bool Sum_All = true, Sum_Positive = true, Sum_Negative = true;  // not reset by a load
    bool Legends_On = false, Pointer_On = false, Show_Atoms = false, Show_Peaks = false;
    int N_Levels = 20;
    bool Levels_In_Sigma = false, Levels_User_Range = false;
    bool User_Colours_Set = false;
    bool Cell_Atoms_Ready = false;
    float View_Angle_1 = -90.0f, View_Angle_2 = 22.5f;
    float Iso_Sigma = 1.5f;
    bool Iso_Box_Fixed = false;
    bool Cluster_Loaded = false;
    std::string Metafile_Name, PostScript_Name;
};

View_State& View();

// The defaults above (the summing switches and the export names excepted), then the graphics
// area reset to the whole window.
void Reset_View_State();

}  // namespace bremtok::quenmap
