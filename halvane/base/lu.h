// LU factorisation with implicit row scaling and partial pivoting, and on it the solution of linear
// systems, determinants and the inverse of real matrices (single precision).
#pragma once

#include <optional>
#include <span>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// Factorises a (n = its row count, square) in place: unit lower multipliers below the diagonal, U on
// and above it. d is the parity of the row exchanges; permutation(j) (1-based, optional) is the row
// exchanged with row j at step j. A row whose largest element is at most 1e-7 stops at once with
// singular set; a pivot of at most 1e-7 is replaced by 1e-7, sets singular, and the factorisation
// goes on. A non-square a or a permutation shorter than n sets Math_Error (a untouched, singular).
void LU_Decomposition(Matrix_Ref<float> a, float& d, bool& singular,
                      std::optional<std::span<int>> permutation = std::nullopt);

// Solves the factorised system in place: b is the right-hand side on entry, the solution on return.
// Leading zeros of the permuted right-hand side are skipped, so multipliers in front of them are
// never read. A permutation or b shorter than n sets Math_Error (b untouched).
void LU_Back_Substitution(Matrix_View<float> a, std::span<const int> permutation, std::span<float> b);

// Determinant of a(1..n, 1..n); 0 when the factorisation is singular, 1 for n = 0. A matrix
// smaller than n x n sets Math_Error and gives 0.
void Determinant_NxN_R(Matrix_View<float> a, int n, float& det);

// Determinant of the 2n x 2n real form of A(1..n, 1..n), that is |det A| squared.
void Determinant_NxN_C(Matrix_View<Complex> A, int n, float& det);

// b = inverse of a (n = rows of a, square); b may be the very storage of a. When singular, b
// receives the work matrix as the factorisation left it (the plain copy of a when a row is zero),
// also when the determinant's magnitude is at most 1e-36. A non-square a, or a b or permutation
// smaller than n, sets Math_Error with singular true and b untouched.
void Invert_Matrix_LU(Matrix_View<float> a, Matrix_Ref<float> b, bool& singular,
                      std::optional<std::span<int>> permutation = std::nullopt);

}  // namespace halvane::mathgen
