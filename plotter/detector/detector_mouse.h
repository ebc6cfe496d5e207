// The mouse of the 2D-detector mode: the rubber band over the picture that zooms, picks the
// zone of the 3D surface or the line of a cross section, the other button's reset of the zone
// and closing of the child windows, and the status-bar read-out of position, value and (h, k, l)
// under the cursor.
#pragma once

#include <array>

#include "kit/kit.h"

namespace bremtok::pendrake {

struct Mouse_2D_State {
    int DragActive = 0;
    // Window positions (graphics units) of the band's fixed and moving corner.
    std::array<float, 2> DragStart{}, DragEnd{};
    std::array<float, 3> LastHKL{};
};
Mouse_2D_State& Mouse2D();

// The cursor of a message in the presentation units of the graph last drawn in the graphics
// window (the picture's record, or the omega scan's in that display).
void Cursor_In_Graph(const kit::Message& message, float& x, float& y);

// Messages of kinds 4, 5 and 6; the zone chosen goes into the main plot's window limits.
void Mouse_2D_Handler(int kind, const kit::Message& message);

}  // namespace bremtok::pendrake
