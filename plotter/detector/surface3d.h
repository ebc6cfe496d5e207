// The 2D-detector mode's 3D surface: the zone of the picture on display as a blue OpenGL surface
// in its own window, turned by a drag and brought nearer or farther by the wheel, in a loop of
// its own until that window is closed.
#pragma once

#include <array>

#include "kit/kit.h"
#include "kit/w3d.h"

namespace bremtok::pendrake {

struct Surface_View_State {
    kit::W3d_Matrix view{};       // column order; its third column is the eye's direction
    float distance = 0.0f;
    std::array<float, 2> target{};  // the zone's centre, looked at
    // The zone in picture cells.
    int first_column = 0, last_column = 0, first_row = 0, last_row = 0;
    bool turning = false;
    int last_x = 0, last_y = 0;  // pointer in window pixels
};
Surface_View_State& Surface_View();

inline constexpr float Surface_Nearest = 10.0f, Surface_Farthest = 500.0f, Surface_Wheel_Step = 5.0f;
// The eye's start: 30 degrees above the zone's plane, on its side of the first rows.
inline constexpr float Surface_Start_Tilt = 60.0f;

// The zone's cells from the plot limits: nearest integers, held inside the picture's own columns
// and rows (the detector's, or a reciprocal map's of another shape).
void Surface_Zone(float x1, float x2, float y1, float y2, int columns, int rows, Surface_View_State& v);
// The start distance: three times the largest height, never nearer than the wheel's limit.
float Surface_Start_Distance(float largest);
// The divisor of the zone's values, so that its highest stands at most three times the zone's
// larger side (in cells) above the plane: 1 for a zone already lower than that.
float Surface_Height_Divisor(float highest, int columns, int rows);
// The least distance from start on (by tenths, up to Surface_Farthest) at which the box of the
// zone's cells x0..x1, y0..y1 and heights z0..z1, seen as v's eye looks at its target over the
// kit's 30 degrees, lies whole in a window of width x height pixels: a peak's top is not cut.
float Surface_Fitting_Distance(const Surface_View_State& v, float start, std::array<float, 6> box, int width, int height);
// The eye's direction after a drag from (x0, y0) to (x, y) in a window w pixels high.
void Turn_Surface(Surface_View_State& v, int x, int y, int w);
// One wheel notch: forwards (kit::Wheel_Forwards) nearer, backwards farther, within the limits.
void Wheel_Surface(Surface_View_State& v, int button);

// The surface's window (220 x 280), opened when it is not, near the screen's top right corner.
void Open_Surface_Window();

void Set_Surface_View(float distance);
// Runs the surface's loop; returns when its window is closed, or at once for a zone too small.
void Plot_Surface_3D();
// Its steps, for a caller that runs the loop itself: the surface built and drawn (false when
// the window is not open or the zone too small), one message (false once the loop ends: the
// surface's, the mode's or the main window's close), and the window closed.
bool Start_Surface_3D();
bool Surface_3D_Message(int kind, const kit::Message& message);
void End_Surface_3D();

}  // namespace bremtok::pendrake
