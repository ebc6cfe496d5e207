// The shown numor of the 2D-detector mode resampled onto a regular (h, k, l) grid: the box from
// the numor's reflection and the eight corners of its pixel-frame block, the steps from the
// centre pixel's neighbours rescaled so that the grid holds about as many cells as the numor
// has readings, each reading binned to its nearest grid point, the cells averaged and the small
// interior holes filled from their six neighbours.
#pragma once

#include <array>

#include "halvane/base/arrays.h"

namespace bremtok::pendrake {

struct Reciprocal_Grid_State {
    std::array<float, 3> GridHKLMin{}, GridHKLMax{};
    std::array<float, 3> GridSteps{};
    std::array<int, 3> GridDivisions{};
};
Reciprocal_Grid_State& Reciprocal_Grid();

// Interior cells (2..N-1 on every axis) below 0.001 become the mean of their six face neighbours
// as the volume was before the pass.
void Fill_Grid_Gaps(halvane::arrays::Array<float, 3>& volume);

// Rebuilds RecVolume, its plane coordinates and the section counts from the shown numor, by the
// current orientation and detector geometry. A numor that gives no step or no range along h, k
// or l is refused with a message and leaves no grid (every section count 0).
void Build_Reciprocal_Grid();

}  // namespace bremtok::pendrake
