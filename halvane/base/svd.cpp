// Golub-Reinsch singular-value decomposition and matrix rank of the general-mathematics module.
#include "halvane/base/svd.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// Factors a matrix in place by reducing it to bidiagonal form with Householder reflections,
// building V and U from the reflections stored in the matrix, and then driving the off-diagonal to
// zero with shifted QR sweeps. Decompose does all of this for both precisions; the public
// functions only fix the type and the name used in messages. Rank runs it on a copy and counts the
// singular values above a tolerance. Failure is reported through the shared Math_Error, which
// Decompose clears on entry, so it has to be read before the next call.
constexpr int Max_Passes = 500;

// sign(p, q): a negative zero q counts as positive (a plain copysign would not).
template <class T>
inline T Sign(T p, T q)
{
    // The comparison treats -0 as equal to 0, so the result is +|p| there.
    return q >= T(0) ? std::fabs(p) : -std::fabs(p);
}

// Dividing by the larger magnitude keeps the squared ratio at 1 or less, so no square overflows.
// For 3 and 4 the last branch gives 4 * sqrt(1 + 0.5625) = 5. Two zeros fail p > q and stop at the
// tiny test, before the division by q.
template <class T>
T Hypotenuse(T x, T y)
{
    constexpr T tiny = std::numeric_limits<T>::min();
    const T p = std::fabs(x);
    const T q = std::fabs(y);
    if (p > q) return p * std::sqrt(T(1) + (q / p) * (q / p));
    if (q < tiny) return T(0);
    return q * std::sqrt(T(1) + (p / q) * (p / q));
}

// Rotates columns p and q (0-based) of the rows x cols matrix at m with (c, s).
template <class T>
inline void Rotate(T* mp, T* mq, int rows, T c, T s)
{
    for (int r = 0; r < rows; ++r) {
        const T y = mp[r];
        const T z = mq[r];
        mp[r] = y * c + z * s;
        mq[r] = -y * s + z * c;
    }
}

// Throughout, w holds the diagonal and e the superdiagonal of the bidiagonal form, with e(i)
// standing above w(i) and e(1) equal to 0. The variables g, scale and l carry values from one loop
// into the next, so the phases cannot be reordered or have these made local without changing the
// result.
template <class T>
void Decompose(Matrix_Ref<T> a_view, std::span<T> w_span, Matrix_Ref<T> v_view, const char* name)
{
    constexpr T tiny = std::numeric_limits<T>::min();
    Clear_Math_Error();
    const int m = static_cast<int>(a_view.rows);
    const int n = static_cast<int>(a_view.cols);
    // Only v and w are checked, against the column count; the matrix may have more or fewer rows
    // than columns.
    if (v_view.rows != a_view.cols || v_view.cols != a_view.cols || w_span.size() != a_view.cols) {
        Set_Math_Error(std::string(" => Physical dimensions of arguments in ") + name + " are not compatible ");
        return;
    }
    if (n <= 0) return;

    // 1-based element access, as the steps are written.
    auto a = [&a_view](int i, int j) -> T& { return a_view(i - 1, j - 1); };
    auto v = [&v_view](int i, int j) -> T& { return v_view(i - 1, j - 1); };
    auto acol = [&a_view](int j) { return a_view.column(j - 1); };  // acol(j)[i - 1] = a(i, j)
    auto vcol = [&v_view](int j) { return v_view.column(j - 1); };
    std::vector<T> e_store(static_cast<std::size_t>(n));
    std::vector<T> tn(static_cast<std::size_t>(n) + 1);
    std::vector<T> tm(static_cast<std::size_t>(m) + 1);
    auto e = [&e_store](int i) -> T& { return e_store[i - 1]; };
    auto w = [&w_span](int i) -> T& { return w_span[i - 1]; };

    T g = 0;
    T scale = 0;
    int l = 1;
    for (int i = 1; i <= n; ++i) {
        l = i + 1;
        // Stores the superdiagonal element left by the row step of the previous i; on the first
        // turn both factors are 0. It also overwrites the scratch value which that row step put
        // into e(i).
        e(i) = scale * g;
        g = 0;
        scale = 0;
        if (i <= m) {
            T* ci = acol(i);
            // Scaling by the sum of magnitudes keeps the squares below from overflowing or
            // underflowing. A column that is practically zero is left as it is and gives w(i) = 0.
            for (int k = i; k <= m; ++k) scale += std::fabs(ci[k - 1]);
            if (scale > tiny) {
                for (int k = i; k <= m; ++k) ci[k - 1] = ci[k - 1] / scale;
                T s = 0;
                for (int k = i; k <= m; ++k) s += ci[k - 1] * ci[k - 1];
                const T f = ci[i - 1];
                // g takes the sign opposite to f, so that f - g adds magnitudes and loses no
                // digits. For the column (3, 4): scale = 7, f = 3/7, s = 25/49, g = -5/7, h =
                // -40/49, the first element becomes 8/7, and w(i) = 7 * (-5/7) = -5. Signs are put
                // right only at convergence.
                g = -Sign(std::sqrt(s), f);
                const T h = f * g - s;
                ci[i - 1] = f - g;
                // Applies the reflection to the columns on the right; h is minus half the squared
                // length of the reflection vector, hence the plus sign in the update.
                for (int j = l; j <= n; ++j) {
                    T* cj = acol(j);
                    T sum = 0;
                    for (int k = i; k <= m; ++k) sum += ci[k - 1] * cj[k - 1];
                    const T t = sum / h;
                    for (int k = i; k <= m; ++k) cj[k - 1] = cj[k - 1] + ci[k - 1] * t;
                }
                // The vector stays in the matrix at its original scale, because the left-hand
                // phase builds U from it.
                for (int k = i; k <= m; ++k) ci[k - 1] = ci[k - 1] * scale;
            }
        }
        w(i) = scale * g;
        g = 0;
        scale = 0;
        // The same reflection for row i, right of the diagonal, clears all but a(i, l). The last
        // column has nothing to its right, and rows beyond m do not exist.
        if (i <= m && i != n) {
            for (int k = l; k <= n; ++k) scale += std::fabs(a(i, k));
            if (scale > tiny) {
                for (int k = l; k <= n; ++k) a(i, k) = a(i, k) / scale;
                T s = 0;
                for (int k = l; k <= n; ++k) s += a(i, k) * a(i, k);
                const T f = a(i, l);
                g = -Sign(std::sqrt(s), f);
                const T h = f * g - s;
                a(i, l) = f - g;
                // e(l..n) serves as scratch space for the vector divided by h; later turns of the
                // outer loop replace each of these elements.
                for (int k = l; k <= n; ++k) e(k) = a(i, k) / h;
                // t(r) for all rows, summed over k in ascending order, then the rank-one update.
                std::fill(tm.begin(), tm.end(), T(0));
                for (int k = l; k <= n; ++k) {
                    const T aik = a(i, k);
                    const T* ck = acol(k);
                    for (int r = l; r <= m; ++r) tm[r] += ck[r - 1] * aik;
                }
                for (int k = l; k <= n; ++k) {
                    const T ek = e(k);
                    T* ck = acol(k);
                    for (int r = l; r <= m; ++r) ck[r - 1] = ck[r - 1] + tm[r] * ek;
                }
                for (int k = l; k <= n; ++k) a(i, k) = a(i, k) * scale;
            }
        }
    }

    // anorm is the yardstick for "negligible": a value counts as zero when adding it to anorm
    // leaves anorm unchanged in type T.
    T anorm = 0;
    for (int i = 1; i <= n; ++i) anorm = std::max(anorm, std::fabs(w(i)) + std::fabs(e(i)));

    // Right-hand transformations.
    for (int i = n; i >= 1; --i) {
        if (i < n) {
            // Here g is e(i + 1) and l is i + 1, both left by the previous turn. If g is
            // practically zero there was no reflection to apply.
            if (std::fabs(g) > tiny) {
                T* vi = vcol(i);
                // Two divisions replace one by the product a(i, l) * g, which could underflow.
                for (int j = l; j <= n; ++j) vi[j - 1] = (a(i, j) / a(i, l)) / g;
                for (int j = l; j <= n; ++j) {
                    T* vj = vcol(j);
                    T sum = 0;
                    for (int k = l; k <= n; ++k) sum += a(i, k) * vj[k - 1];
                    for (int r = l; r <= n; ++r) vj[r - 1] = vj[r - 1] + vi[r - 1] * sum;
                }
            }
            // Column i of v held the reflection vector until now; row and column are cleared only
            // after the update that reads it.
            for (int j = l; j <= n; ++j) {
                v(i, j) = 0;
                v(j, i) = 0;
            }
        }
        v(i, i) = 1;
        g = e(i);
        l = i;
    }

    // Left-hand transformations.
    for (int i = std::min(m, n); i >= 1; --i) {
        l = i + 1;
        g = w(i);
        for (int j = l; j <= n; ++j) a(i, j) = 0;
        T* ci = acol(i);
        if (std::fabs(g) > tiny) {
            g = T(1) / g;
            for (int j = l; j <= n; ++j) {
                T* cj = acol(j);
                T sum = 0;
                // The sum can start at l because a(i, j) has just been set to 0.
                for (int k = l; k <= m; ++k) sum += ci[k - 1] * cj[k - 1];
                const T t = (sum / ci[i - 1]) * g;
                for (int k = i; k <= m; ++k) cj[k - 1] = cj[k - 1] + ci[k - 1] * t;
            }
            for (int k = i; k <= m; ++k) ci[k - 1] = ci[k - 1] * g;
        } else {
            // With no reflection the column becomes a unit vector, once 1 is added to its diagonal
            // element.
            for (int k = i; k <= m; ++k) ci[k - 1] = 0;
        }
        ci[i - 1] = ci[i - 1] + T(1);
    }

    // Diagonalisation of the bidiagonal form.
    for (int k = n; k >= 1; --k) {
        for (int its = 1; its <= Max_Passes; ++its) {
            bool cancel = false;
            int nm = 0;
            // Looks upwards from k for a negligible e(l), where the matrix splits into independent
            // blocks. The test l == 1 comes first, so w(0) is never read.
            for (l = k; l >= 1; --l) {
                nm = l - 1;
                if (l == 1 || std::fabs(e(l)) + anorm == anorm) break;
                if (std::fabs(w(nm)) + anorm == anorm) {
                    cancel = true;
                    break;
                }
            }
            // w(nm) is negligible while e(l) is not, so rotations of column nm with columns l to k
            // of U push e(l) out of the matrix. They stop early once the remaining element f is
            // negligible.
            if (cancel) {
                T c = 0;
                T s = 1;
                for (int i = l; i <= k; ++i) {
                    const T f = s * e(i);
                    e(i) = c * e(i);
                    if (std::fabs(f) + anorm == anorm) break;
                    g = w(i);
                    T h = Hypotenuse(f, g);
                    w(i) = h;
                    h = T(1) / h;
                    c = g * h;
                    s = -f * h;
                    Rotate(acol(nm), acol(i), m, c, s);
                }
            }
            T z = w(k);
            // The block has shrunk to one element, so w(k) has converged. A negative value is
            // negated together with its column of V, which keeps the product U diag(w) V^T the
            // same.
            if (l == k) {
                if (z < 0) {
                    w(k) = -z;
                    T* vk = vcol(k);
                    for (int r = 1; r <= n; ++r) vk[r - 1] = -vk[r - 1];
                }
                break;
            }
            // Tested after convergence, so the last pass can still succeed but does not start
            // another sweep.
            if (its == Max_Passes) {
                Set_Math_Error(std::string(" => ") + name + ": convergence not reached ! ");
                return;
            }
            T x = w(l);
            nm = k - 1;
            T y = w(nm);
            g = e(nm);
            T h = e(k);
            // Forms the shift from the trailing 2 x 2 part of the block. Differences of squares
            // are written as products to lose fewer digits.
            T f = ((y - z) * (y + z) + (g - h) * (g + h)) / (T(2) * h * y);
            g = Hypotenuse(f, T(1));
            f = ((x - z) * (x + z) + h * ((y / (f + Sign(g, f))) - h)) / x;
            T c = 1;
            T s = 1;
            // One QR sweep from l to k: each step rotates two columns of V, then two of U, and
            // moves the unwanted element one place down until it leaves the block.
            for (int j = l; j <= nm; ++j) {
                const int i = j + 1;
                g = e(i);
                y = w(i);
                h = s * g;
                g = c * g;
                z = Hypotenuse(f, h);
                e(j) = z;
                c = f / z;
                s = h / z;
                f = x * c + g * s;
                g = -x * s + g * c;
                h = y * s;
                y = y * c;
                Rotate(vcol(j), vcol(i), n, c, s);
                z = Hypotenuse(f, h);
                w(j) = z;
                // If z is practically zero, any rotation will do, and the c and s of the V step
                // are kept.
                if (std::fabs(z) > tiny) {
                    z = T(1) / z;
                    c = f * z;
                    s = h * z;
                }
                f = c * g + s * y;
                x = -s * g + c * y;
                Rotate(acol(j), acol(i), m, c, s);
            }
            // The first step of the sweep wrote its z into e(l), which lies outside the block, so
            // it is set back to 0 here.
            e(l) = 0;
            e(k) = f;
            w(k) = x;
        }
    }
}

template <class T>
void Rank(Matrix_View<T> a, T tol, int& r, void (*decompose)(Matrix_Ref<T>, std::span<T>, Matrix_Ref<T>))
{
    const std::size_t m = a.rows;
    const std::size_t n = a.cols;
    // The decomposition overwrites its argument, so it works on a copy.
    Matrix<T> work(m, n);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t i = 0; i < m; ++i) work(i, j) = a(i, j);
    std::vector<T> w(n);
    Matrix<T> v(n, n);
    decompose(work, w, v);
    r = 0;
    // Decompose has just cleared or set the flag, so it speaks for this call alone; r is already
    // 0.
    if (Math_Error || n < 1) return;
    for (const T value : w)
        if (value > tol) ++r;
}

template <class T>
Matrix<T> Outer(std::span<const T> x, std::span<const T> y)
{
    Matrix<T> m(x.size(), y.size());
    for (std::size_t j = 0; j < y.size(); ++j)
        for (std::size_t i = 0; i < x.size(); ++i) m(i, j) = x[i] * y[j];
    return m;
}

}  // namespace

void SVDcmp_sp(Matrix_Ref<float> a, std::span<float> w, Matrix_Ref<float> v) { Decompose(a, w, v, "SVDcmp_sp"); }
void SVDcmp_dp(Matrix_Ref<double> a, std::span<double> w, Matrix_Ref<double> v) { Decompose(a, w, v, "SVDcmp_dp"); }

void Matrix_Rank_sp(Matrix_View<float> a, float tol, int& r) { Rank<float>(a, tol, r, SVDcmp_sp); }
void Matrix_Rank_dp(Matrix_View<double> a, double tol, int& r) { Rank<double>(a, tol, r, SVDcmp_dp); }

float Hypotenuse_sp(float x, float y) { return Hypotenuse(x, y); }
double Hypotenuse_dp(double x, double y) { return Hypotenuse(x, y); }

Matrix<float> Outer_Product_sp(std::span<const float> x, std::span<const float> y) { return Outer(x, y); }
Matrix<double> Outer_Product_dp(std::span<const double> x, std::span<const double> y) { return Outer(x, y); }

}  // namespace halvane::mathgen
