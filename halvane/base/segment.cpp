// Points on a segment of the plane, for the plotting program's detector mode.
#include "halvane/base/segment.h"

#include <cmath>

#include "halvane/base/math_state.h"

namespace halvane::mathgen {

// Zeroes the matrix, checks that it can hold the points, writes both end points exactly and then
// fills in the interior columns. Near-horizontal and near-vertical segments advance one coordinate
// by a fixed step, while a slanted one intersects its line with circles about p1. The end points
// are written first, because the stepping branches build column k from column k - 1.
void Get_Points_On_Segment_2D(const std::array<float, 2>& p1, const std::array<float, 2>& p2, int n,
                              Matrix_Ref<float> pts)
{
    for (std::size_t j = 0; j < pts.cols; ++j)
        for (std::size_t i = 0; i < pts.rows; ++i) pts(i, j) = 0.0f;
    if (n <= 1) return;
    if (pts.rows < 2 || pts.cols < static_cast<std::size_t>(n)) {
        Set_Math_Error(" Get_Points_On_Segment_2D: points matrix smaller than 2 x n");
        return;
    }
    constexpr float Small = 1.0e-4f;
    const float x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1];
    const float dx = x2 - x1;
    const float dy = y2 - y1;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= Small) return;
    pts(0, 0) = x1;
    pts(1, 0) = y1;
    pts(0, n - 1) = x2;
    pts(1, n - 1) = y2;
    if (n == 2) return;
    const float nm1 = static_cast<float>(n - 1);
    if (std::fabs(dy) <= Small) {
        const float step = std::fabs(dx) / nm1;
        for (int k = 1; k < n - 1; ++k) {
            pts(0, k) = x2 > x1 ? pts(0, k - 1) + step : pts(0, k - 1) - step;
            pts(1, k) = y1;
        }
    } else if (std::fabs(dx) <= Small) {
        const float step = std::fabs(dy) / nm1;
        for (int k = 1; k < n - 1; ++k) {
            pts(0, k) = x1;
            pts(1, k) = y2 > y1 ? pts(1, k - 1) + step : pts(1, k - 1) - step;
        }
    } else {
        // The line is y = t x + u, and putting it into the circle about p1 gives qa x^2 + qb x +
        // qc = 0. From (0, 0) to (3, 4) with n = 3, k = 1 gives d2 = 6.25 and the point (1.5, 2).
        const float t = (y1 - y2) / (x1 - x2);
        const float u = y1 - x1 * t;
        const float qa = t * t + 1.0f;
        const float qb = 2.0f * ((u - y1) * t - x1);
        for (int k = 1; k < n - 1; ++k) {
            const float frac = static_cast<float>(k) / nm1;
            const float d2 = (d * d) * (frac * frac);
            const float qc = x1 * x1 + (y1 - u) * (y1 - u) - d2;
            // The line passes through the centre of the circle, so the discriminant is negative
            // only by rounding: it is held at zero rather than giving a non-number.
            const float disc = std::fmax(qb * qb - 4.0f * qa * qc, 0.0f);
            const float root = std::sqrt(disc);
            const float xa = (root - qb) / (2.0f * qa);
            const float xb = -(root + qb) / (2.0f * qa);
            // The circle cuts the line on both sides of p1. When x2 < x1 the larger root xa lies
            // beyond p1, so xb is taken.
            const float x = (x1 <= xa && xa <= x2) ? xa : xb;
            pts(0, k) = x;
            pts(1, k) = x * t + u;
        }
    }
}

}  // namespace halvane::mathgen
