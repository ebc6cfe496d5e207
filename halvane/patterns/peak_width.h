// The full width at half maximum of a peak, measured on the observed intensities.
#pragma once

#include <optional>

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// The distance between the half-height crossings on both sides of position (sought within
// window of it, 0.5 when absent), interpolated linearly between points; -1 with the error set
// when it cannot be measured.
float Get_Peak_FWHM(const Diffraction_Pattern_Type& pattern, float position, float height, float background,
                    std::optional<float> window = std::nullopt);

}  // namespace halvane::patterns
