// Singular-value decomposition A = U diag(w) V^T of real matrices (Golub-Reinsch), in single and
// double precision, and the numerical rank built on it.
#pragma once

#include <span>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// a (m x n) is replaced by U; w(1..n) receives the singular values, unsorted, each >= 0; v (n x n)
// receives V itself. Clears Math_Error on entry; sets it when v is not n x n or w not of length n
// (arrays untouched), or when a singular value is not reached in 500 passes (arrays as reached).
void SVDcmp_sp(Matrix_Ref<float> a, std::span<float> w, Matrix_Ref<float> v);
void SVDcmp_dp(Matrix_Ref<double> a, std::span<double> w, Matrix_Ref<double> v);

// r = number of singular values of a (not modified) strictly above tol; 0 when the decomposition
// fails (Math_Error left set) or a has no columns.
void Matrix_Rank_sp(Matrix_View<float> a, float tol, int& r);
void Matrix_Rank_dp(Matrix_View<double> a, double tol, int& r);

// sqrt(x^2 + y^2) without overflow; 0 when the larger magnitude is below the smallest normal number.
float Hypotenuse_sp(float x, float y);
double Hypotenuse_dp(double x, double y);

// The len(x) x len(y) matrix x(i) y(j).
Matrix<float> Outer_Product_sp(std::span<const float> x, std::span<const float> y);
Matrix<double> Outer_Product_dp(std::span<const double> x, std::span<const double> y);

}  // namespace halvane::mathgen
