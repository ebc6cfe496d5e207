// Merging patterns on a common grid: splines of the sources, scaled and averaged point by point.
#include "halvane/patterns/pattern_merge.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "halvane/base/integer_arith.h"
#include "halvane/base/interpolation.h"
#include "halvane/patterns/data_records.h"

namespace halvane::patterns {

// Averages the active sources on one grid, each scaled to a common maximum. A first pass over the
// sources finds the limits and the smallest step, a second checks that each can be splined and
// scaled, and only then is memory allocated and the grid filled. The checks come first because
// later steps divide by the step and by each Y_Max and index the source arrays without testing.
// When a check fails, the error is set and merged stays without points.
void Merge_Diffraction_Patterns(std::span<const Diffraction_Pattern_Type> patterns, int n,
                                std::span<const bool> active, Diffraction_Pattern_Type& merged,
                                std::optional<float> norm)
{
    merged = Diffraction_Pattern_Type{};
    Clear_Patterns_Error();
    merged.Num_Points = 0;
    if (n <= 0) return;
    if (patterns.size() < static_cast<std::size_t>(n) || active.size() < static_cast<std::size_t>(n)) {
        Set_Patterns_Error("The arrays of patterns and flags are shorter than the number of patterns to merge! ");
        return;
    }
    std::vector<std::size_t> A;
    for (int i = 0; i < n; ++i)
        if (active[static_cast<std::size_t>(i)]) A.push_back(static_cast<std::size_t>(i));

    float x_low = std::numeric_limits<float>::max(), x_high = std::numeric_limits<float>::lowest();
    float step = std::numeric_limits<float>::max(), y_max = std::numeric_limits<float>::lowest();
    // Starting from the lowest integer means that no active source leaves p below 1, which the
    // next test reports.
    int p = std::numeric_limits<int>::min();
    for (std::size_t i : A) {
        const Diffraction_Pattern_Type& s = patterns[i];
        x_low = std::min(x_low, s.X_Min);
        x_high = std::max(x_high, s.X_Max);
        p = std::max(p, s.Num_Points);
        step = std::min(step, s.Step);
        y_max = std::max(y_max, s.Y_Max);
    }
    if (p < 1) {
        Set_Patterns_Error("Number of Points in the new Pattern was zero! ");
        return;
    }
    if (std::abs(step) <= 1.0e-5f) {
        Set_Patterns_Error("Step size in the new Pattern was close to zero! ");
        return;
    }
    for (std::size_t i : A) {
        const Diffraction_Pattern_Type& s = patterns[i];
        // The spline and its search need two points; the scaling a maximum that is not zero.
        if (s.Num_Points < 2 || s.X.size() < static_cast<std::size_t>(s.Num_Points) ||
            s.Y.size() < static_cast<std::size_t>(s.Num_Points) || s.Sigma.size() < static_cast<std::size_t>(s.Num_Points)) {
            Set_Patterns_Error("A pattern to merge holds fewer than two points! ");
            return;
        }
        if (s.Y_Max == 0.0f) {
            Set_Patterns_Error("A pattern to merge has a maximum intensity of zero! ");
            return;
        }
    }
    // m counts intervals, so the grid has m + 1 points: from 10 to 20 at 0.5 there are 20
    // intervals and 21 points.
    const int m = Point_Count((x_high - x_low) / step, true);
    if (m < 0 || Too_Many_Points(m + 1)) {
        // An error already set is kept; the general message only fills in when there is none.
        if (!Patterns_Error) Set_Patterns_Error("Number of Points in the new Pattern was zero! ");
        return;
    }

    const auto rows = static_cast<std::size_t>(p);
    // One column per source index, each as long as the longest source. With p = 1000, source 2
    // starts at element 2000; columns of inactive sources stay zero and unused.
    std::vector<float> d2(rows * static_cast<std::size_t>(n), 0.0f);
    auto column = [&](std::size_t i) { return std::span<float>(d2.data() + i * rows, rows); };
    for (std::size_t i : A) {
        const Diffraction_Pattern_Type& s = patterns[i];
        mathgen::Spline_Second_Derivatives_Chord(s.X, s.Y, s.Num_Points, column(i));
    }
    Allocate_Diffraction_Pattern(merged, m + 1);
    const float scale = norm ? *norm : y_max;
    for (int j = 0; j < merged.Num_Points; ++j) {
        const auto u = static_cast<std::size_t>(j);
        // Computed from j, not by repeated addition, so rounding errors do not build up along the
        // grid.
        merged.X[u] = x_low + static_cast<float>(j) * step;
        int c = 0;
        for (std::size_t i : A) {
            const Diffraction_Pattern_Type& s = patterns[i];
            const int k = mathgen::Locate_Interval_N(s.X, s.Num_Points, merged.X[u]);
            // An interval of 0 means this source does not cover the position, so it adds nothing
            // and is not counted.
            if (k == 0) continue;
            float v = 0.0f;
            mathgen::Spline_Interpolate(s.X, s.Y, column(i), s.Num_Points, merged.X[u], v);
            ++c;
            // With a scale of 1000 and a Y_Max of 500, an interpolated 100 adds 200.
            merged.Y[u] += (scale / s.Y_Max) * v;
            merged.Sigma[u] += s.Sigma[static_cast<std::size_t>(k - 1)];
        }
        if (c >= 1) {
            merged.Y[u] /= static_cast<float>(c);
            // The variance of a mean is the summed variance over the count squared: two sources of
            // 100 give 200 / 4 = 50.
            merged.Sigma[u] = std::abs(merged.Sigma[u]) / static_cast<float>(c * c);
            merged.Contributions[u] = c;
        } else {
            // A gap between sources gets zero intensity with a nonzero variance; Contributions of
            // 0 tells it from a measured zero.
            merged.Y[u] = 0.0f;
            merged.Sigma[u] = 1.0f;
            merged.Contributions[u] = 0;
        }
    }
    merged.Monitor = scale;
    merged.X_Min = x_low;
    merged.X_Max = x_high;
    merged.Step = step;
    // Must come last, since it needs the finished intensities.
    Set_Intensity_Range(merged);
}

}  // namespace halvane::patterns
