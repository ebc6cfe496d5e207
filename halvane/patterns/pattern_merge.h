// Merging several patterns onto one equally spaced grid.
#pragma once

#include <optional>
#include <span>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Merges the active ones of patterns 1..n (active(i) true) into merged on a grid from the
// lowest X_Min to the highest X_Max at the smallest step: each source interpolated by its
// spline, scaled to the maximum norm (else the largest Y_Max), averaged; Contributions counts
// the sources of each point. merged is reset on entry.
void Merge_Diffraction_Patterns(std::span<const Diffraction_Pattern_Type> patterns, int n,
                                std::span<const bool> active, Diffraction_Pattern_Type& merged,
                                std::optional<float> norm = std::nullopt);

}  // namespace halvane::patterns
