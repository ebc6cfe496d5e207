// The banana detector's numors (128 tubes of 128 cells, a frame per bank position) normalised,
// regridded on one 2theta grid (written as the image h6w.bin) and integrated over a central
// band of cells, each cell at the true angle that its height gives.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "halvane/patterns/diffraction_pattern.h"
#include "halvane/patterns/numor_calibration.h"
#include "halvane/patterns/numor_records.h"

namespace bremtok::pullscan {

inline constexpr int Banana_Tubes = 128;
inline constexpr int Banana_Cells = 128;

// Errors go to the numor module's pair; the pattern stays empty after one.
void Integrate_Vertical_Cells(std::span<const halvane::patterns::Powder_Numor_Type> numors, int n,
                              std::span<const bool> active, const std::vector<bool>& excluded_tubes,
                              halvane::patterns::Diffraction_Pattern_Type& pattern,
                              std::optional<float> normalisation = std::nullopt,
                              std::optional<float> percentage = std::nullopt,
                              const halvane::patterns::Calibration_Record_Type* cal = nullptr);

// Back to unit efficiencies and all cells active (as at program start).
void Reset_Banana_Tables();

// The band of cells (first, last) that a percentage of vertical cells keeps.
std::pair<int, int> Vertical_Band(float percentage);

}  // namespace bremtok::pullscan
