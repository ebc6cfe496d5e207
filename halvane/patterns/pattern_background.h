// The background of a pattern: estimated by a clipped moving average or read from a file of points.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Background under the points with x_low <= X <= x_high (X_Min, X_Max by default): the
// intensities clipped at mean + 2 (mean - minimum), then iterations passes of the mean of
// the half_window neighbours on each side, never above the observed intensity. Other points
// get 0. Background must hold Num_Points entries.
void Estimate_Background_Range(Diffraction_Pattern_Type& pattern, int iterations, int half_window,
                               std::optional<float> x_low = std::nullopt, std::optional<float> x_high = std::nullopt);

// Background from a file of pairs: mode "POL" (first three letters, any case) takes them as
// polynomial coefficients in X/50 - 1, "INT" as points interpolated linearly.
void Read_Background_File(std::string_view file, std::string_view mode, Diffraction_Pattern_Type& pattern);

}  // namespace halvane::patterns
