// Latview's cell, space-group and plane dialogs: the parameters of up to three unit cells (111),
// the space group (109), the cells the 3D view draws with their index ranges (106, modeless) and
// the reference angles and use of the electron-diffraction planes (112, modeless); with the
// commands that open them.
#pragma once

#include <array>

#include "recipview/latview_state.h"
#include "recipview/modeless_events.h"

namespace bremtok::latview {

// -1 cancelled, 0 OK.
int Edit_Unit_Cells();
// -1 cancelled, 0 OK (also when the symbol was refused).
int Edit_Space_Group();
// The modal dialogs' halves about their show: loaded and filled, then read back and unloaded.
void Fill_Unit_Cells_Dialog();
int Take_Unit_Cells_Dialog();
void Fill_Space_Group_Dialog();
int Take_Space_Group_Dialog();
void Show_Cell_Settings_Dialog();
void Read_Cell_Ranges();
void Show_ED_Planes_Dialog();
void Apply_ED_Plane_Angles();
// Plane_Orientation = (a*, b*, c* of cell 1's frame as columns) x Frame_Inverse.
void Update_Plane_Orientation();

// The commands "Change Unit Cells", "Change Space Group" and "Change ED-planes angles".
void Command_Change_Cells();
void Command_Change_Space_Group();
void Command_ED_Angles();

}  // namespace bremtok::latview
