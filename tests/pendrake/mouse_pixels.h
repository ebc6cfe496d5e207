// What the main plot's mouse tests share: a window of 1000 x 800 pixels, the pixel of a data
// point under the drawn limits, and a mouse message handed to the plot's handler.
#pragma once

#include <cmath>

#include "kit/kit.h"
#include "plotter/plot/plot_mouse.h"
#include "plotter/plot/plot_state.h"

namespace pendrake_test {

constexpr int Width = 1000, Height = 800;

inline int Px(float x)
{
    const bremtok::pendrake::Main_Plot_Type& m = bremtok::pendrake::Main_Plot();
    return static_cast<int>(std::lround(Width * (0.15 + 0.7 * (x - m.xmin_drawn) / (m.xmax_drawn - m.xmin_drawn))));
}
inline int Py(float y)
{
    const bremtok::pendrake::Main_Plot_Type& m = bremtok::pendrake::Main_Plot();
    return static_cast<int>(std::lround(Height * (1 - (0.15 + 0.7 * (y - m.ymin_drawn) / (m.ymax_drawn - m.ymin_drawn)))));
}

inline void Mouse(int kind, int px, int py, int button = bremtok::pendrake::Left_Button)
{
    kit::Message m;
    m.x = px, m.y = py, m.button = button;
    bremtok::pendrake::MouseMovement_Plot(kind, m);
}

}  // namespace pendrake_test
