// Quenmap's view state: what the graphics window draws and how, reset at every load of a map.
// The fields the drawing, overlays, dialogs and view commands need come with those commands.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "halvane/base/arrays.h"
#include "halvane/crystal/atom_list.h"

namespace bremtok::quenmap {

struct View_State {
    int Draw_Style = 1;  // 1 Contour 2D, 2 Fill Contour 2D, 3 Contour 3D, 4 Isosurface
    int View_Axis = 1;   // 1 normal to z, 2 normal to x, 3 normal to y
    std::array<int, 3> Layer{1, 1, 1};
    std::array<int, 3> Oblique_Axes{};  // per viewing direction: the section axes not perpendicular
    bool Plane_Mode = false;
    std::array<std::string, 3> Plane_Point_Text{};
    float Plane_U_Min = 0.0f, Plane_U_Max = 0.0f, Plane_V_Min = 0.0f, Plane_V_Max = 0.0f;  // angstrom
    float Plane_Depth = 0.0f;                      // along the plane's normal (angstrom)
    float Plane_Angle_Y = 0.0f, Plane_Angle_Z = 0.0f;  // polar angle and azimuth of the normal
    std::array<float, 4> Plane_Coef{};             // A, B, C, D, Cartesian
    bool Add_Layers = false;
    int N_Ranges = 1;
    std::array<float, 2> Range_From{}, Range_To{};  // fractional along the viewing axis
    float Slab_Below = 0.0f, Slab_Above = 0.0f;
    // The section frame: u across, v up, w the viewing axis (fractional), and the box in
    // angstrom of oblique sections and of the isosurface view.
    float Sec_U_Min = 0.0f, Sec_V_Min = 0.0f, Sec_W_Min = 0.0f, Sec_U_Max = 0.0f, Sec_V_Max = 0.0f, Sec_W_Max = 0.0f;
    float Sec_U_Step = 0.0f, Sec_V_Step = 0.0f, Sec_W_Step = 0.0f;
    float Box_U_Min = 0.0f, Box_U_Step = 0.0f, Box_U_Max = 0.0f, Box_V_Min = 0.0f, Box_V_Step = 0.0f, Box_V_Max = 0.0f;
    std::array<float, 8> Section_Corners{};  // (u, v) of P0..P3 in plot units
    int Mask_Orientation = 0;                // of the oblique section's masks
    halvane::arrays::Array<float, 2> Section_Values;
    std::array<int, 2> Section_Size{};
    float Level_Min = 0.0f, Level_Max = 0.0f, Sigma_Level_Min = 0.0f, Sigma_Level_Max = 0.0f;
    std::array<float, 20> Level_Value{};  // the levels of the last drawing, over Level_Low..Level_High
    std::array<std::string, 20> Level_Label{};
    float Level_Low = 0.0f, Level_High = 0.0f;
    std::array<float, 4> Plot_Area{};  // the presentation area of the last section (fractions)
    std::string Status_Text;
    int View_Bitmap = 0;
    std::vector<std::array<float, 4>> Iso_Points;  // x, y, z (angstrom) and the polygon code
    int Iso_Count = 0;
    bool Sum_All = true, Sum_Positive = true, Sum_Negative = true;  // not reset by a load
    bool Legends_On = false, Pointer_On = false, Show_Atoms = false, Show_Peaks = false;
    int N_Levels = 20;
    bool Levels_In_Sigma = false, Levels_User_Range = false;
    bool User_Colours_Set = false;
    bool Cell_Atoms_Ready = false;
    halvane::atoms::Atom_List_Type Cell_Atoms;
    float View_Angle_1 = -90.0f, View_Angle_2 = 22.5f;
    float Iso_Sigma = 1.5f;
    bool Iso_Box_Fixed = false;
    bool Cluster_Loaded = false;
    std::string Metafile_Name, PostScript_Name;
    // The mouse of the graphics window: the button held and where it was pressed (graphics units).
    int Mouse_Button = 0;
    float Mouse_X = 0.0f, Mouse_Y = 0.0f;
    // The isosurface scene: the centre taken off the mesh and the cluster, the columns of its turn.
    std::array<float, 3> Cluster_Centre{};
    std::array<std::array<float, 3>, 3> Scene_Axis{{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}};
    // The atom cluster's entries: per entry its atom, its number of neighbours and their entries
    // (the rest 0), its fractional place and its Cartesian one about Cluster_Centre.
    int Cluster_Count = 0;
    std::vector<std::array<int, 12>> Cluster_Links;
    std::vector<std::array<float, 3>> Cluster_Frac, Cluster_Cart;
};

View_State& View();

// The defaults above (the summing switches and the export names excepted), then the graphics
// area reset to the whole window.
void Reset_View_State();

}  // namespace bremtok::quenmap
