// The 2D-detector mode's picture: the part of Image2D inside the zone drawn as a contour or
// filled-contour graph in the 2D contour preferences, with its title, axis titles in pixels or
// reciprocal lattice units, numbered axes and the custom fill's key, composed in a bitmap of the
// graphics window's size and copied onto the window in one step.
#pragma once

#include <array>
#include <span>

namespace bremtok::pendrake {

// xmin, xmax, ymin, ymax of the graph last drawn in the mode's graphics window.
std::array<float, 4>& Drawn_Limits_2D();

// The coordinates of the picture's columns and rows: pixels in detector space, the view's plane
// lists in reciprocal space (H view K by L, K view H by L, L view H by K).
std::span<const float> Picture_Columns();
std::span<const float> Picture_Rows();
// The column (row) of a picture coordinate: its nearest integer in detector space, the interval
// of the view's list holding it in reciprocal space.
int Picture_Column(float x);
int Picture_Row(float y);

// Columns i1..i2 and rows j1..j2 of Image2D inside the limits, kept within the array.
struct Image_Block {
    int i1 = 1, i2 = 0, j1 = 1, j2 = 0;
};
Image_Block Image_Block_Of(float xmin, float xmax, float ymin, float ymax);

void Draw_Frame_Image(float xmin, float xmax, float ymin, float ymax);

}  // namespace bremtok::pendrake
