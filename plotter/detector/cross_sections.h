// The two line graphs beside the 2D-detector mode's picture: the cross section, the picture's
// values along the line the mouse drew (in its own small window), and the omega scan, the counts
// of every frame of the shown numor (in place of the picture).
#pragma once

#include <array>
#include <span>
#include <vector>

namespace bremtok::pendrake {

inline constexpr int Profile_Points = 50;

struct Profile_2D_State {
    // Points in picture coordinates, set by the mouse on the line it drew.
    std::array<std::array<float, 2>, Profile_Points> CrossSectionPoints{};
    std::array<float, Profile_Points> ProfileValues{};
    std::vector<float> OmegaProfile;  // one value per frame
    // xmin, xmax, ymin, ymax of the omega scan as drawn, for the mouse read-out over it.
    std::array<float, 4> OmegaLimits{};
};
Profile_2D_State& Profile2D();

// The cell of an increasing axis holding x: column c (from 1) with axis(c) <= x <= axis(c + 1),
// the first such, and the fraction (x - axis(c)) / (axis(c + 1) - axis(c)). A point beyond the
// axis takes the end cell with its fraction held in 0..1; an axis of fewer than two values gives
// cell 1 and fraction 0.
struct Axis_Cell {
    int cell = 1;
    float fraction = 0.0f;
};
Axis_Cell Find_Axis_Cell(std::span<const float> axis, float x);

// The picture's value at (x, y) between its four nearest cells, by its own axes.
float Picture_Value_At(float x, float y);

// Low and high of a graph axis, pulled apart by 0.5 each way when they are equal.
std::array<float, 2> Graph_Range(float low, float high);

// The values of the present display's graph (cross section or omega scan), for J7 and W37.
void Compute_Profile_2D();
// The graph of the present display into the window selected for drawing.
void Draw_Profile_2D();

}  // namespace bremtok::pendrake
