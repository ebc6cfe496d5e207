// Eigenvalues and eigenvectors of real symmetric and complex Hermitian matrices (single precision):
// Householder tridiagonalisation and QL iteration with implicit shifts.
#pragma once

#include <optional>
#include <span>

#include "halvane/base/matrix_ref.h"

namespace halvane::mathgen {

// Eigenvalues of A(1..n, 1..n) in descending order into values(1..n) (the rest of values set to 0),
// eigenvectors as columns of vectors(1..n, 1..n) when given. Only the lower triangle of A is read.
// Among equal values the sort takes the last one, so equal values are exchanged with their
// columns. Clears Math_Error on entry; sets it when A, values or vectors is smaller than n (values
// then all 0, vectors untouched) or when an eigenvalue does not converge (results still returned).
void Diagonalize_SYMM(Matrix_View<float> A, int n, std::span<float> values,
                      std::optional<Matrix_Ref<float>> vectors = std::nullopt);

// The same for a Hermitian matrix, through its real symmetric form of order 2n; reads the real
// parts of the lower triangle and the imaginary parts of all of A(1..n, 1..n).
void Diagonalize_HERM(Matrix_View<Complex> A, int n, std::span<float> values,
                      std::optional<Matrix_Ref<Complex>> vectors = std::nullopt);

// Householder reduction of the lower triangle of a(1..n, 1..n) (destroyed) to the diagonal d and the
// off-diagonal e (e(i) couples rows i-1 and i, e(1) = 0). The _Vectors form replaces a by the
// orthogonal matrix of the transformation.
void Tridiagonalize_Symmetric(Matrix_Ref<float> a, int n, std::span<float> d, std::span<float> e);
void Tridiagonalize_Symmetric_Vectors(Matrix_Ref<float> a, int n, std::span<float> d, std::span<float> e);

// QL iteration on the tridiagonal (d, e): eigenvalues into d, unsorted; e destroyed. TQLI2 rotates
// the columns of z(1..n, 1..n) along. At most 40 QL steps per eigenvalue: then Math_Error is set
// (" Too many iterations in TQLI1" / " ... TQLI2") and the next eigenvalue is taken.
void TQLI1(std::span<float> d, std::span<float> e, int n);
void TQLI2(std::span<float> d, std::span<float> e, int n, Matrix_Ref<float> z);

// Selection sort of d(1..n) into descending order; with flag 1 the columns of v(1..n, 1..n) follow.
void Sort_Eigenpairs(std::span<float> d, Matrix_Ref<float> v, int n, int flag);

}  // namespace halvane::mathgen
