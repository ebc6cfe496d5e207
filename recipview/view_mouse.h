// Latview's mouse on the views: in the 3D view a drag turns (about y then x, or about z), shifts
// or zooms the spots and the cell frames, redrawn at most about 30 times a second; in the plane
// view the indices of the node under the mouse go to the status bar and a drag in the
// intensity-map window turns its surface.
#pragma once

#include <chrono>

#include "kit/kit.h"

namespace bremtok::latview {

// The timer of a redraw the drag put off.
inline constexpr int Drag_Redraw_Timer = 45;

// The code of buttons and keys held (1 Ctrl, 2 Shift, 4 left, 8 middle, 16 right): the kit's
// Held_ bits of the move, its value2.
int Held_Code(const kit::Message& message);

void Handle_Mouse_Move(const kit::Message& message);
// The timer message of a put-off redraw: the view drawn as the drag left it.
void Serve_Drag_Timer(const kit::Message& message);

// The clock of the drag's redraws (tests give their own).
using Drag_Clock = std::chrono::steady_clock::time_point (*)();
void Set_Drag_Clock(Drag_Clock clock);

}  // namespace bremtok::latview
