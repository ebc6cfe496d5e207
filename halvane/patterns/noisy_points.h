// Isolated spikes of a pattern: found, replaced by the mean of their neighbours, reported.
#pragma once

#include "halvane/patterns/diffraction_pattern.h"

namespace halvane::patterns {

// Replaces every point whose second differences towards both sides reach 8 sqrt of the mean of
// its four neighbours (and that is not inside a monotonic run of five) by the mean of its two
// neighbours; count gets the number replaced. With write_report, "NoisyPoints.inf" in the
// working directory states the rule and lists each point.
void Remove_Noisy_Points(Diffraction_Pattern_Type& pattern, int& count, bool write_report = false);

}  // namespace halvane::patterns
