// The 2D-detector mode's tool bar (display, child view, intensity scale, selection tool), the
// redraw most changes of the mode end with, and the tool bar's state after a numor read.
#pragma once

#include "kit/kit.h"

namespace bremtok::pendrake {

// Acts on the command of a tool-bar message; other commands are ignored.
void Toolbar_2D_Handler(const kit::Message& message);
void Redraw_2D();
void Reset_Toolbar_2D();
// The profile graph of the present display into the selected window.
void Refresh_Profile_2D();
// The mode's tool bar on the main window, checked as after a read, and the routines of the
// profiles, tool bar, redraw, grid and 3D surface given to the mode.
void Install_Toolbar_2D();

}  // namespace bremtok::pendrake
