// The working map: Rho over the region the limits choose, on nx+1, ny+1, nz+1 points.
#pragma once

namespace bremtok::quenmap {

// Work_Map from Rho for the current limits (a copy for the whole cell, else trilinear with the
// cell's period), Rho_Min and Rho_Max over it, and the oblique-axis flags set from the cell.
void Build_Work_Map();

}  // namespace bremtok::quenmap
