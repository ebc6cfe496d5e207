// Quenmap's view state and its reset at every load.
#include "fourier/gui/view_state.h"

#include "fourier/gui/settings.h"
#include "fourier/gui/view_commands.h"
#include "kit/kit.h"

namespace bremtok::quenmap {

View_State& View()
{
    static View_State view;
    return view;
}

void Reset_View_State()
{
    View_State& v = View();
    // A new map is seen in the contours: what the isosurface view greyed comes back.
    if (v.Draw_Style == 4)
        for (int command : Isosurface_Locked_Items) kit::WMenuSetState(command, kit::Item_Enabled, 1);
    v.Draw_Style = 1;
    v.Add_Layers = v.Legends_On = v.Pointer_On = v.Show_Atoms = v.Show_Peaks = false;
    v.Levels_In_Sigma = v.Levels_User_Range = v.User_Colours_Set = v.Cluster_Loaded = false;
    v.Iso_Box_Fixed = v.Plane_Mode = false;
    v.Plane_Point_Text = {};
    v.N_Ranges = 1;
    v.View_Axis = 1;
    v.Layer = {1, 1, 1};
    v.Oblique_Axes = {0, 0, 0};
    v.N_Levels = 20;
    v.Iso_Sigma = 1.5f;
    v.View_Angle_1 = -90.0f;
    v.View_Angle_2 = 22.5f;
    Reset_Graphics_Area();
}

}  // namespace bremtok::quenmap
