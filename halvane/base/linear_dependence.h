// Numerical tests of whether a vector depends linearly on the rows or the columns of a matrix.
#pragma once

#include <span>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// dependent = false only when v(1..nv) and the nr rows (nv = nc) or the nc columns (nv = nr) of
// B(1..nr, 1..nc) are linearly independent: the rank of the matrix with v appended, from a
// double-precision SVD with the absolute tolerance 1e-6, equals the number of vectors. The row test
// is tried first. Clears Math_Error; sets it for bad dimensions (dependent stays true) and leaves the
// SVD's message when that fails. The complex form works on the real form of double order, so that
// dependence with complex coefficients is found.
void Linear_DependentR(std::span<const float> v, int nv, Matrix_View<float> B, int nr, int nc, bool& dependent);
void Linear_DependentI(std::span<const int> v, int nv, Matrix_View<int> B, int nr, int nc, bool& dependent);
void Linear_DependentC(std::span<const Complex> v, int nv, Matrix_View<Complex> B, int nr, int nc,
                       bool& dependent);

}  // namespace halvane::mathgen
