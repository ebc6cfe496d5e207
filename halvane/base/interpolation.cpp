// Cubic splines and binomial smoothing of the general-mathematics module.
#include "halvane/base/interpolation.h"

#include <cstddef>
#include <vector>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

namespace {

// A negative n would turn into a huge size in the cast and count as short, so the callers deal
// with n below 1 before or alongside this test.
bool Short(std::span<const float> a, int n) { return a.size() < static_cast<std::size_t>(n); }

// The tridiagonal solve shared by both second-derivative routines; natural ends when asked.
void Second_Derivatives(const float* x, const float* y, int n, bool natural_start, float u1,
                        bool natural_end, float qn, float un, float* y2)
{
    // Needs n >= 2, because the closing row reads index n - 2; both callers handle a single point
    // themselves. y2 must not share storage with x or y, which are still read while y2 is being
    // written.
    std::vector<float> u(static_cast<std::size_t>(n));
    if (natural_start) {
        y2[0] = 0.0f;
        u[0] = 0.0f;
    } else {
        // With a given end slope the first row reads y2(1) = -0.5 * y2(2) + u1, and this stores
        // its factor and its constant.
        y2[0] = -0.5f;
        u[0] = u1;
    }
    // Forward elimination: until the back substitution, y2 holds the factor of the next unknown
    // and u the constant. Natural ends with x = 0, 1, 2 and y = 0, 1, 0 give sig = 0.5, p = 2,
    // y2[1] = -0.25 and u[1] = -3.
    for (int i = 1; i < n - 1; ++i) {
        const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const float p = sig * y2[i - 1] + 2.0f;
        y2[i] = (sig - 1.0f) / p;
        u[i] = (6.0f * ((y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1])) /
                    (x[i + 1] - x[i - 1]) -
                sig * u[i - 1]) /
               p;
    }
    if (natural_end) {
        qn = 0.0f;
        un = 0.0f;
    }
    y2[n - 1] = (un - qn * u[n - 2]) / (qn * y2[n - 2] + 1.0f);
    // Runs downwards, since each value needs the finished one above it; in the example above y2[1]
    // = -0.25 * 0 - 3 = -3.
    for (int k = n - 2; k >= 0; --k) y2[k] = y2[k] * y2[k + 1] + u[k];
}

// Spline value at t; lo, hi bracket t by bisection over the whole table.
float Spline_Value(const float* xa, const float* ya, const float* y2a, int n, float t)
{
    if (n == 1) return ya[0];
    int klo = 1;
    int khi = n;
    // The end abscissae are never compared, so a t outside the table ends in the first or last
    // interval. With n = 5 and t past the end, klo goes 1, 3, 4 and khi stays 5.
    while (khi - klo > 1) {
        const int k = (khi + klo) / 2;
        if (xa[k - 1] > t)
            khi = k;
        else
            klo = k;
    }
    const float h = xa[khi - 1] - xa[klo - 1];
    if (h == 0.0f) return 0.5f * (ya[klo - 1] + ya[khi - 1]);
    // a + b is 1; at a knot one is 1 and the other 0, the cubic terms vanish and the tabulated
    // ordinate comes back. Outside the table one of them is negative, which extends the end cubic.
    const float a = (xa[khi - 1] - t) / h;
    const float b = (t - xa[klo - 1]) / h;
    return a * ya[klo - 1] + b * ya[khi - 1] +
           ((a * a * a - a) * y2a[klo - 1] + (b * b * b - b) * y2a[khi - 1]) * (h * h) / 6.0f;
}

// One smoothing pass with the end rule applied generally (used below six points).
void Smooth_Short(const float* c, int n, float* t)
{
    static constexpr float w[4] = {0.0f, 10.0f, 5.0f, 1.0f};
    for (int j = 0; j < n; ++j) {
        float sum = 0.0f;
        float wsum = 0.0f;
        for (int d = -3; d <= 3; ++d) {
            const int k = j + d;
            if (d == 0 || k < 0 || k >= n) continue;
            const float wd = w[d < 0 ? -d : d];
            sum += wd * c[k];
            wsum += wd;
        }
        // Dividing by the weights actually used keeps a constant curve constant: with n = 3 the
        // first point is (10 c[1] + 5 c[2]) / 15. A single point has no neighbours and keeps its
        // value.
        t[j] = wsum > 0.0f ? sum / wsum : c[j];
    }
}

void Smooth_Pass(const float* c, int n, float* t)
{
    // The third and third-last formulas reach C(6) and C(n - 5), so they need six points. t must
    // be separate from c, as later points still read the unsmoothed neighbours.
    if (n < 6) {
        Smooth_Short(c, n, t);
        return;
    }
    // c1..c6 and cn.. are 1-based names of the table's formulas.
    auto C = [c](int k) { return c[k - 1]; };
    // Each divisor is the sum of the weights present: 16 here, then 26, 31 and 32 for interior
    // points.
    t[0] = (10.0f * C(2) + 5.0f * C(3) + C(4)) * 0.0625f;
    t[1] = (10.0f * (C(1) + C(3)) + 5.0f * C(4) + C(5)) / 26.0f;
    t[2] = (5.0f * (C(1) + C(5)) + 10.0f * (C(2) + C(4)) + C(6)) / 31.0f;
    for (int j = 4; j <= n - 3; ++j)
        t[j - 1] = (C(j - 3) + C(j + 3) + 5.0f * (C(j - 2) + C(j + 2)) + 10.0f * (C(j - 1) + C(j + 1))) * 0.03125f;
    t[n - 3] = (5.0f * (C(n) + C(n - 4)) + 10.0f * (C(n - 1) + C(n - 3)) + C(n - 5)) / 31.0f;
    t[n - 2] = (10.0f * (C(n) + C(n - 2)) + 5.0f * C(n - 3) + C(n - 4)) / 26.0f;
    t[n - 1] = (10.0f * C(n - 1) + 5.0f * C(n - 2) + C(n - 3)) * 0.0625f;
}

}  // namespace

void Spline_Second_Derivatives(std::span<const float> x, std::span<const float> y, int n, float yp1,
                               float ypn, std::span<float> y2)
{
    if (n <= 0) return;
    if (Short(x, n) || Short(y, n) || Short(y2, n)) {
        Set_Math_Error(" Spline_Second_Derivatives: array shorter than the number of points");
        return;
    }
    if (n == 1) {
        y2[0] = 0.0f;
        return;
    }
    const float u1 = (3.0f / (x[1] - x[0])) * ((y[1] - y[0]) / (x[1] - x[0]) - yp1);
    const float un = (3.0f / (x[n - 1] - x[n - 2])) * (ypn - (y[n - 1] - y[n - 2]) / (x[n - 1] - x[n - 2]));
    // For a natural end, u1 or un was computed from the huge marker slope, but the solver discards
    // it.
    Second_Derivatives(x.data(), y.data(), n, yp1 > 1.0e30f, u1, ypn > 1.0e30f, 0.5f, un, y2.data());
}

void Spline_Second_Derivatives_Chord(std::span<const float> x, std::span<const float> y, int n,
                                     std::span<float> y2)
{
    if (n <= 0) return;
    if (Short(x, n) || Short(y, n) || Short(y2, n)) {
        Set_Math_Error(" Spline_Second_Derivatives_Chord: array shorter than the number of points");
        return;
    }
    if (n == 1) {
        y2[0] = 0.0f;
        return;
    }
    // An end slope equal to its chord makes both end constants zero. For x = 0, 1, 2 and y = 0, 1,
    // 0 this gives y2 = 2, -4, 2.
    Second_Derivatives(x.data(), y.data(), n, false, 0.0f, false, 0.5f, 0.0f, y2.data());
}

void Spline_Interpolate(std::span<const float> xa, std::span<const float> ya, std::span<const float> y2a,
                        int n, float x, float& y)
{
    if (n < 1 || Short(xa, n) || Short(ya, n) || Short(y2a, n)) {
        y = 0.0f;
        Set_Math_Error(" Spline_Interpolate: no points, or array shorter than the number of points");
        return;
    }
    y = Spline_Value(xa.data(), ya.data(), y2a.data(), n, x);
}

void Spline_First_Derivative(std::span<const float> x, std::span<const float> y, int n,
                             std::span<const float> y2, std::span<float> d)
{
    if (n <= 0) return;
    if (Short(x, n) || Short(y, n) || Short(y2, n) || Short(d, n)) {
        Set_Math_Error(" Spline_First_Derivative: array shorter than the number of points");
        return;
    }
    if (n == 1) {
        d[0] = 0.0f;
        return;
    }
    for (int i = 0; i < n; ++i) {
        // The last point has no step after it and borrows the one before. On uneven steps the
        // window can span more than one cubic's half: for x = 0, 1, 3 the middle point uses h = 2
        // and samples at 0 and 2.
        const float h = (i < n - 1) ? x[i + 1] - x[i] : x[n - 1] - x[n - 2];
        const float t0 = x[i] - h * 0.5f;
        const float t1 = x[i] + h * 0.5f;
        const float s0 = Spline_Value(x.data(), y.data(), y2.data(), n, t0);
        const float s1 = Spline_Value(x.data(), y.data(), y2.data(), n, t1);
        d[i] = (s1 - s0) / h;
    }
}

void Smooth_Binomial(std::span<float> y, int n, int niter, std::optional<std::span<float>> ys)
{
    if (niter < 1 || n <= 0) return;
    const std::size_t count = static_cast<std::size_t>(n);
    if (y.size() < count || (ys && ys->size() < count)) {
        Set_Math_Error(" Smooth_Binomial: array shorter than the number of points");
        return;
    }
    float* out = ys ? ys->data() : y.data();
    // Passes alternate between two private buffers, and the swap leaves the newest result in cur.
    // The output is written only at the end, so it may be y itself, and y stays unchanged when a
    // separate ys is given.
    std::vector<float> cur(y.begin(), y.begin() + n);
    std::vector<float> next(count);
    for (int it = 0; it < niter; ++it) {
        Smooth_Pass(cur.data(), n, next.data());
        cur.swap(next);
    }
    std::copy(cur.begin(), cur.end(), out);
}

}  // namespace halvane::mathgen
