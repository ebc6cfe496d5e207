// The complex LU solver of the stacking system: column-oriented elimination with partial
// pivoting on the magnitude |Re| + |Im|, with its level-1 kernels. Matrices are column-major,
// a(i, j) at a[(i-1) + (j-1)*lda]; indices and pivots count from 1.
#pragma once

#include <cmath>
#include <complex>

namespace bremtok::stacking {

using Complex = std::complex<double>;

// |Re z| + |Im z|, the magnitude of every pivot choice and zero test.
inline double Cplx_Magnitude(Complex z) { return std::fabs(z.real()) + std::fabs(z.imag()); }

// Factorises a in place: U above and on the diagonal, the negated multipliers below. info = 0,
// or the last step whose pivot was exactly zero (then the factors are not to be solved with).
void LU_FACTOR(Complex* a, int lda, int n, int* pivot, int& info);

// Solves A x = b (job 0) or conj(A)^T x = b (job not 0) with the factors of LU_FACTOR; b := x.
void LU_SOLVE(const Complex* a, int lda, int n, const int* pivot, Complex* b, int job);

// y := y + a x; nothing when n <= 0 or a is 0. Negative increments walk from the far end.
void CPLX_AXPY(int n, Complex a, const Complex* x, int incx, Complex* y, int incy);
// The sum of conj(x_i) y_i (0 when n <= 0).
Complex CPLX_DOTC(int n, const Complex* x, int incx, const Complex* y, int incy);
// x := a x.
void CPLX_SCAL(int n, Complex a, Complex* x, int incx);
// The first index (1-based) of the largest magnitude; 0 when n < 1.
int CPLX_MAX_INDEX(int n, const Complex* x, int incx);

}  // namespace bremtok::stacking
