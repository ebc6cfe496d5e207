// Equally spaced points on a segment of the plane.
#pragma once

#include <array>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// Column k of pts (2 rows: x, y) receives point k of n equally spaced points from p1 to p2; every
// element of pts is zeroed first, and n <= 1 or a segment of length at most 1e-4 leaves them all 0.
// pts with fewer than 2 rows or n columns sets Math_Error (pts zeroed as far as it goes).
void Get_Points_On_Segment_2D(const std::array<float, 2>& p1, const std::array<float, 2>& p2, int n,
                              Matrix_Ref<float> pts);

}  // namespace halvane::mathgen
