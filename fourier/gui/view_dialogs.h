// The dialogs of Quenmap's graphics window: the limits of the map or of the isosurface, the plane
// through three points, the level density (or the isosurface level) with the level colours and
// line types, and the adding of layers. Each changes the view state and redraws.
#pragma once

#include <array>

#include "kit/kit.h"

namespace bremtok::quenmap {

void Limits_Dialog();         // 110, in the isosurface view 121
void Plane_Dialog();          // 101
void Levels_Dialog();         // 114, in the isosurface view 120
void Adding_Layers_Dialog();  // 108
void Level_Colours_Dialog();  // 112, from the level density's "Colours"
void Level_Types_Dialog();    // 117, from its "Style"

// The graphics window's slots of these dialogs.
void Install_View_Dialogs();

// The isosurface mesh the view commands make (restricted to a fractional box x1, x2, y1, y2,
// z1, z2 when one is given), which the isosurface dialogs make again; empty: no mesh is made.
using Mesh_Routine = void (*)(const std::array<float, 6>* box);
Mesh_Routine& Isosurface_Mesh();

// The parts of the modal dialogs, for a caller that acts while a dialog shows (a modal show
// returns with the dialog hidden and still loaded). Open_* loads, fills and shows it; Take_*
// reads it and returns true when it is done, or shows it again and returns false when a field
// holds no number within its range.
void Open_Limits_Dialog();
bool Take_Limits_Dialog();
void Open_Iso_Limits_Dialog();
bool Take_Iso_Limits_Dialog();
void Open_Plane_Dialog();
bool Take_Plane_Dialog();
void Open_Iso_Level_Dialog();
bool Take_Iso_Level_Dialog();
void Open_Adding_Layers_Dialog();
bool Take_Adding_Layers_Dialog();

// The parts of the dialogs with a loop of their own: Open_* loads, fills and shows; Serve_*
// takes one message and returns false when the dialog has ended (and is unloaded).
void Open_Level_Density_Dialog();
bool Serve_Level_Density(int kind, const kit::Message& message);
void Open_Level_Colours_Dialog();
bool Serve_Level_Colours(int kind, const kit::Message& message);
void Open_Level_Types_Dialog();
bool Serve_Level_Types(int kind, const kit::Message& message);

// A level's line type as the kit draws it: 1 (and 0, the start's) solid, 2 dots, 3 dashes, 4
// dot-dash.
int Kit_Line_Type(int line_type);

// The step of an axis over its limits: |maximum - minimum| / grid, or 1 when that is 1e-4 or less.
float Limit_Step(float minimum, float maximum, int grid);
// The layer ranges the From and To values of Adding Layers give (Slab_Below, Slab_Above,
// N_Ranges, Range_From, Range_To); ends of different signs more than 2 apart or above 1 are
// refused with an error box and false.
bool Set_Summing_Ranges(float from, float to);

}  // namespace bremtok::quenmap
