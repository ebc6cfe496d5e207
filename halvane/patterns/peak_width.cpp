// Peak width at half maximum: the half-height crossings found by walking out from the peak.
#include "halvane/patterns/peak_width.h"

#include <algorithm>
#include <cmath>

#include "halvane/base/integer_arith.h"

namespace halvane::patterns {

// Works on 1-based indexes: from the interval that holds position it walks left and right to the
// first point below half height, then interpolates inside the interval next to it. height is an
// absolute intensity, not one above the background: height 110 over background 10 puts half at 60.
float Get_Peak_FWHM(const Diffraction_Pattern_Type& p, float position, float height, float background,
                    std::optional<float> window)
{
    Clear_Patterns_Error();
    const int N = p.Num_Points;
    if (N < 2 || p.X.size() < static_cast<std::size_t>(N) || p.Y.size() < static_cast<std::size_t>(N)) {
        Set_Patterns_Error("The pattern needs at least two points to measure a peak width");
        return -1.0f;
    }
    auto X = [&](int i) { return p.X[static_cast<std::size_t>(i - 1)]; };
    auto Y = [&](int i) { return p.Y[static_cast<std::size_t>(i - 1)]; };
    const float half = background + (height - background) * 0.5f;
    const float spacing = X(2) - X(1);
    if (!(spacing > 0.0f)) {
        Set_Patterns_Error("The positions of the pattern do not increase: no peak width");
        return -1.0f;
    }
    // The window is in units of X and becomes a number of points through the first spacing: 0.5 at
    // a spacing of 0.05 allows 10 steps. NaN is turned into 0 and the clamp is done in float,
    // because converting a NaN or an oversized float to int is undefined.
    const float steps = std::round((window ? *window : 0.5f) / spacing);
    const int n = std::isnan(steps) ? 0 : static_cast<int>(std::clamp(steps, 0.0f, static_cast<float>(N)));
    const int i = std::isnan(position) ? 0 : mathgen::Locate_Interval_N(p.X, N, position);
    if (i <= 0 || i > N) {
        Set_Patterns_Error("The index for X(i1) <= x < X(i1+1) was zero!");
        return -1.0f;
    }
    // Each crossing lies on an interval of the pattern: points 1 and N bound the search.
    int j = i - 1;
    for (int t = i; t >= std::max(1, i - n); --t)
        if (Y(t) < half) {
            j = t;
            break;
        }
    j = std::clamp(j, 1, N - 1);
    int k = i;
    for (int t = i; t <= std::min(i + n, N); ++t)
        if (Y(t) < half) {
            k = t;
            break;
        }
    k = std::clamp(k, 2, N);
    if (Y(j + 1) == Y(j) || Y(k) == Y(k - 1)) {
        Set_Patterns_Error("Equal intensities at a half-height crossing: no peak width");
        return -1.0f;
    }
    // With X 1.0 and 1.1, Y 40 and 80 and half 60, xl is 1.0 + 0.1 * 20 / 40 = 1.05.
    const float xl = X(j) + (X(j + 1) - X(j)) * (half - Y(j)) / (Y(j + 1) - Y(j));
    const float xr = X(k - 1) + (X(k) - X(k - 1)) * (half - Y(k - 1)) / (Y(k) - Y(k - 1));
    return xr - xl;
}

}  // namespace halvane::patterns
