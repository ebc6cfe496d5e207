// In-place inversion of a square matrix by Gauss-Jordan elimination with complete pivoting.
#pragma once

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// Replaces the leading n x n block of a by its inverse; the rest of a is untouched. Nothing is
// tested: a zero pivot gives non-finite elements. A matrix smaller than n x n sets Math_Error and
// is left unchanged.
void Invert_Matrix_GaussJordan(Matrix_Ref<float> a, int n);

}  // namespace halvane::mathgen
