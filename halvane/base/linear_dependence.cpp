// Linear-dependence tests of the general-mathematics module, through the rank of an SVD.
#include "halvane/base/linear_dependence.h"

#include <algorithm>
#include <string>

#include "halvane/base/math_state.h"
#include "halvane/base/svd.h"

namespace halvane::mathgen {

namespace {

// Absolute, not scaled to the data: a set of vectors whose entries are all around 1e-7 counts as
// dependent whatever their directions.
constexpr double Rank_Tolerance = 1.0e-6;

// r starts at 0, and each caller compares the rank with a count of at least 1, so a rank of 0
// leaves the vector reported as dependent.
int Rank_Of(const Matrix<double>& w)
{
    int r = 0;
    Matrix_Rank_dp(w, Rank_Tolerance, r);
    return r;
}

// Widening of an element: reals directly, integers through a 32-bit float first.
double Widen(float x) { return static_cast<double>(x); }
// Integers beyond 2^24 are rounded by the float step: 16777217 is tested as 16777216.
double Widen(int x) { return static_cast<double>(static_cast<float>(x)); }

// Common checks; false (with the flag set) when the test cannot proceed.
template <class V, class M>
bool Dimensions_Fit(std::span<const V> v, int nv, const Matrix_View<M>& B, int nr, int nc, const char* name)
{
    // Storage larger than the stated sizes is accepted; the tests then read just the leading nr x
    // nc block and the first nv elements.
    if (nr < 0 || nc < 0 || nv < 0 || static_cast<std::size_t>(nr) > B.rows || static_cast<std::size_t>(nc) > B.cols ||
        static_cast<std::size_t>(nv) > v.size()) {
        Set_Math_Error(std::string(" ") + name + ": Error in dimension of input matrix or vector");
        return false;
    }
    return true;
}

void Incompatible(const char* name)
{
    Set_Math_Error(std::string(" ") + name + ": input dimension of vector incompatible with matrix");
}

// Shared body of the float and integer tests. The vectors go into a zero-filled square matrix,
// whose padding cannot raise the rank, and v counts as independent only when the rank equals the
// number of vectors.
template <class T>
void Real_Test(std::span<const T> v, int nv, Matrix_View<T> B, int nr, int nc, bool& dependent, const char* name)
{
    const int order = std::max(nr, nc) + 1;
    Clear_Math_Error();
    // Set before any exit, so each early return reports dependence; only a matching rank turns it
    // false.
    dependent = true;
    if (!Dimensions_Fit(v, nv, B, nr, nc, name)) return;
    if (nv == nc) {
        // nr + 1 vectors in nc dimensions must be dependent once nr >= nc, so no SVD is run. A
        // square B with a fitting v ends here too, since the row test comes first.
        if (nr >= nc) return;
        Matrix<double> w(order, order, 0.0);
        for (int j = 0; j < nc; ++j) {
            for (int i = 0; i < nr; ++i) w(i, j) = Widen(B(i, j));
            w(nr, j) = Widen(v[j]);
        }
        // Here nr < nc, so the rank needed is nr + 1: with nr = 2 and nc = 3, w is 4 x 4 and must
        // have rank 3.
        if (Rank_Of(w) == std::min(nc, nr + 1)) dependent = false;
    } else if (nv == nr) {
        if (nc >= nr) return;
        Matrix<double> w(order, order, 0.0);
        for (int i = 0; i < nr; ++i) {
            for (int j = 0; j < nc; ++j) w(i, j) = Widen(B(i, j));
            w(i, nc) = Widen(v[i]);
        }
        if (Rank_Of(w) == std::min(nr, nc + 1)) dependent = false;
    } else {
        Incompatible(name);
    }
}

}  // namespace

void Linear_DependentR(std::span<const float> v, int nv, Matrix_View<float> B, int nr, int nc, bool& dependent)
{
    Real_Test(v, nv, B, nr, nc, dependent, "Linear_DependentR");
}

void Linear_DependentI(std::span<const int> v, int nv, Matrix_View<int> B, int nr, int nc, bool& dependent)
{
    Real_Test(v, nv, B, nr, nc, dependent, "Linear_DependentI");
}

void Linear_DependentC(std::span<const Complex> v, int nv, Matrix_View<Complex> B, int nr, int nc,
                       bool& dependent)
{
    constexpr const char* name = "Linear_DependentC";
    Clear_Math_Error();
    dependent = true;
    if (!Dimensions_Fit(v, nv, B, nr, nc, name)) return;
    const int order = 2 * (std::max(nr, nc) + 1);
    if (nv == nc) {
        // In integers this is the same as nr >= nc: 2 rows of length 2 give 5 >= 4 and return, 1
        // row of length 2 gives 3 >= 4 and goes on.
        if (2 * nr + 1 >= 2 * nc) return;
        Matrix<double> w(order, order, 0.0);
        for (int k = 0; k < nr; ++k) {
            for (int j = 0; j < nc; ++j) {
                const Complex b = B(k, j);
                // A complex row x + iy becomes the real rows (x, y) and (-y, x), the second being
                // i times the first. Both are needed to catch complex factors: for B = (1, 0) and
                // v = (i, 0) the four real rows have rank 2 instead of 4, so v is dependent.
                w(k, j) = b.real();
                w(k, nc + j) = b.imag();
                w(nr + k, j) = -b.imag();
                w(nr + k, nc + j) = b.real();
            }
        }
        for (int j = 0; j < nc; ++j) {
            w(2 * nr, j) = v[j].real();
            w(2 * nr, nc + j) = v[j].imag();
            w(2 * nr + 1, j) = -v[j].imag();
            w(2 * nr + 1, nc + j) = v[j].real();
        }
        if (Rank_Of(w) == std::min(2 * nc, 2 * nr + 2)) dependent = false;
    } else if (nv == nr) {
        if (2 * nc + 1 >= 2 * nr) return;
        Matrix<double> w(order, order, 0.0);
        for (int k = 0; k < nr; ++k) {
            for (int j = 0; j < nc; ++j) {
                const Complex b = B(k, j);
                // The transposed layout: a column x + iy becomes the stacked columns (x, y) and
                // (-y, x), with v in the last two, 2 * nc and 2 * nc + 1.
                w(k, j) = b.real();
                w(nr + k, j) = b.imag();
                w(k, nc + j) = -b.imag();
                w(nr + k, nc + j) = b.real();
            }
            w(k, 2 * nc) = v[k].real();
            w(nr + k, 2 * nc) = v[k].imag();
            w(k, 2 * nc + 1) = -v[k].imag();
            w(nr + k, 2 * nc + 1) = v[k].real();
        }
        if (Rank_Of(w) == std::min(2 * nr, 2 * nc + 2)) dependent = false;
    } else {
        Incompatible(name);
    }
}

}  // namespace halvane::mathgen
