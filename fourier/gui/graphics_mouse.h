// The mouse in the graphics window: the pointer's read-out of a section, the turning of the 3D
// contour plot and the turning and scaling of the isosurface scene.
#pragma once

#include <string>

#include "kit/kit.h"

namespace bremtok::quenmap {

// A message's position in the graphics units of the last drawing: the plot units of a section's
// area, the box units of the isosurface view over the whole window.
void Graphics_Position(const kit::Message& message, float& gx, float& gy);

// The read-out at a point of the section in plot units: false outside the section, else the
// fractional point and its density.
bool Pointer_Read_Out(float u, float v, float& x, float& y, float& z, float& rho);
// "X:  0.125   Y: ..." as the status bar shows it, 80 characters.
std::string Read_Out_Text(float x, float y, float z, float rho);

void Mouse_Button_Down(const kit::Message& message);
void Mouse_Button_Up(const kit::Message& message);
void Mouse_Move_Handler(const kit::Message& message);

}  // namespace bremtok::quenmap
