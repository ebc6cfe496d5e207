// Latview's 3D view: the reciprocal-space spots as discs coloured by their plane, far ones first,
// the reciprocal axes of cell 1 and the edge lattices of the cells chosen, projected along the
// viewing direction into the view's bitmap and copied onto the window; and the commands that
// enter, rebuild and recentre it.
#pragma once

#include <array>

#include "recipview/latview_state.h"

namespace bremtok::latview {

// Per cell and axis (a, b, c) the smallest and largest cell index of its edge lattice; -3 and 3
// at the start, kept by the program's reset.
using Cell_Range_Table = std::array<std::array<std::array<int, 2>, 3>, 3>;
Cell_Range_Table& Cell_Ranges();

// Draws into View_Bitmap (created at the window's size when there is none) and copies it onto the
// window; updates View_Rotation.
void Draw_Space_View();

// The intensity kind a model opens on, ticked in the menu: the observed values of a file's list,
// else the calculated ones of reflections made from the atoms.
void Start_Intensity_Kind();

// Open of a file with a diffractometer geometry: the 3D view with its tool bar and menu states,
// the spots of the planes or of the angles, the cell axes, drawn.
void Open_In_Space_View();
// "3D Visualization" from the plane view: the lattice nodes, cell axes, drawn.
void View_3D();
// After a change of cells, group or limits in the 3D view: the spots again, turned by
// Plane_Orientation, and drawn.
void Rebuild_Space_View();
// "Locate new center": the rotate mode and the shift back to zero.
void Locate_New_Centre();

}  // namespace bremtok::latview
