// Complex LU in the column-oriented elimination order, products written out so no library
// call checks for infinities on the hot path.
#include "stacking/complex_lu.h"

#include <cmath>
#include <utility>

namespace bremtok::stacking {

namespace {

// The four real products are used as they stand, so an infinite or NaN part in an operand simply
// spreads into the result.
inline Complex Mul(Complex a, Complex b)
{
    return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// Division as multiplication by the reciprocal.
inline Complex Div(Complex a, Complex b)
{
    // b must not be zero, or d is 0 and the reciprocal is not finite. For 1 / 2i, d is 4 and the
    // reciprocal is -0.5i.
    const double d = b.real() * b.real() + b.imag() * b.imag();
    return Mul(a, Complex(b.real() / d, -b.imag() / d));
}

// Offset of the first element visited. With n = 3 and inc = -2 it is 4, so the walk takes offsets
// 4, 2 and 0 and stays inside the array.
inline int Start(int n, int inc) { return inc < 0 ? (1 - n) * inc : 0; }

}  // namespace

void CPLX_AXPY(int n, Complex a, const Complex* x, int incx, Complex* y, int incy)
{
    if (n <= 0 || Cplx_Magnitude(a) == 0.0) return;
    int ix = Start(n, incx), iy = Start(n, incy);
    for (int i = 0; i < n; ++i, ix += incx, iy += incy) y[iy] += Mul(a, x[ix]);
}

Complex CPLX_DOTC(int n, const Complex* x, int incx, const Complex* y, int incy)
{
    Complex t = 0.0;
    if (n <= 0) return t;
    int ix = Start(n, incx), iy = Start(n, incy);
    for (int i = 0; i < n; ++i, ix += incx, iy += incy) t += Mul(std::conj(x[ix]), y[iy]);
    return t;
}

void CPLX_SCAL(int n, Complex a, Complex* x, int incx)
{
    if (n <= 0) return;
    int ix = Start(n, incx);
    for (int i = 0; i < n; ++i, ix += incx) x[ix] = Mul(a, x[ix]);
}

int CPLX_MAX_INDEX(int n, const Complex* x, int incx)
{
    if (n < 1) return 0;
    if (n == 1) return 1;
    int ix = Start(n, incx), best = 1;
    double big = Cplx_Magnitude(x[ix]);
    ix += incx;
    for (int i = 2; i <= n; ++i, ix += incx) {
        const double v = Cplx_Magnitude(x[ix]);
        // The strict comparison keeps the earliest of equal magnitudes.
        if (v > big) {
            big = v;
            best = i;
        }
    }
    return best;
}

void LU_FACTOR(Complex* a, int lda, int n, int* pivot, int& info)
{
    auto A = [&](int i, int j) -> Complex& { return a[(i - 1) + (j - 1) * lda]; };
    info = 0;
    for (int k = 1; k <= n - 1; ++k) {
        const int l = CPLX_MAX_INDEX(n - k + 1, &A(k, k), 1) + k - 1;
        pivot[k - 1] = l;
        if (Cplx_Magnitude(A(l, k)) == 0.0) {
            // The elimination goes on with the next column, so a later zero pivot overwrites info,
            // and the test of A(n, n) after the loop has the last word.
            info = k;
            continue;
        }
        if (l != k) std::swap(A(l, k), A(k, k));
        const Complex t = -Div(1.0, A(k, k));
        CPLX_SCAL(n - k, t, &A(k + 1, k), 1);
        for (int j = k + 1; j <= n; ++j) {
            // Rows are interchanged only in the columns right of k; multipliers stored in earlier
            // columns stay where they are. LU_SOLVE therefore has to interchange b step by step,
            // between the eliminations, and not all at once beforehand.
            const Complex tj = A(l, j);
            if (l != k) {
                A(l, j) = A(k, j);
                A(k, j) = tj;
            }
            // The stored multipliers are already negated, so adding tj times the column eliminates
            // row k from the rows below.
            CPLX_AXPY(n - k, tj, &A(k + 1, k), 1, &A(k + 1, j), 1);
        }
    }
    pivot[n - 1] = n;
    if (Cplx_Magnitude(A(n, n)) == 0.0) info = n;
}

void LU_SOLVE(const Complex* a, int lda, int n, const int* pivot, Complex* b, int job)
{
    auto A = [&](int i, int j) -> Complex { return a[(i - 1) + (j - 1) * lda]; };
    if (job == 0) {
        for (int k = 1; k <= n - 1; ++k) {
            const int l = pivot[k - 1];
            const Complex t = b[l - 1];
            if (l != k) {
                b[l - 1] = b[k - 1];
                b[k - 1] = t;
            }
            CPLX_AXPY(n - k, t, &a[k + (k - 1) * lda], 1, &b[k], 1);
        }
        // Back substitution by columns: once x_k is known, its share is taken out of all the rows
        // above.
        for (int k = n; k >= 1; --k) {
            b[k - 1] = Div(b[k - 1], A(k, k));
            CPLX_AXPY(k - 1, -b[k - 1], &a[(k - 1) * lda], 1, b, 1);
        }
        return;
    }
    // For conj(A)^T the factors act in reverse order: U conjugate-transposed is lower triangular
    // and is solved forwards first.
    for (int k = 1; k <= n; ++k) {
        const Complex t = CPLX_DOTC(k - 1, &a[(k - 1) * lda], 1, b, 1);
        b[k - 1] = Div(b[k - 1] - t, std::conj(A(k, k)));
    }
    for (int k = n - 1; k >= 1; --k) {
        b[k - 1] += CPLX_DOTC(n - k, &a[k + (k - 1) * lda], 1, &b[k], 1);
        const int l = pivot[k - 1];
        // The interchange follows the update here and the steps run from n - 1 down, the mirror
        // image of the job 0 elimination.
        if (l != k) std::swap(b[l - 1], b[k - 1]);
    }
}

}  // namespace bremtok::stacking
