// Powder numors added into one diffraction pattern: R7M and M73 counts summed cell by cell,
// W4K and V6 averaged over per-cell or per-bank cubic splines on a regular grid.
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "halvane/patterns/diffraction_pattern.h"
#include "halvane/patterns/numor_calibration.h"
#include "halvane/patterns/numor_records.h"

namespace halvane::patterns {

// Numors 1..n of the list whose mask entry is true make the pattern, by the instrument of the
// first of them. A normalisation value below 0 normalises to its |value| seconds, else to that monitor.
void Add_Numors_To_Pattern(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                           Diffraction_Pattern_Type& pattern, std::optional<float> normalisation = std::nullopt,
                           std::optional<int> detector = std::nullopt, const Calibration_Record_Type* cal = nullptr,
                           std::optional<bool> use_positions = std::nullopt,
                           std::optional<bool> use_order = std::nullopt);

void Sum_Powder_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                       Powder_Numor_Type& sum, const Calibration_Record_Type* cal = nullptr);
void Numor_To_Pattern(const Powder_Numor_Type& numor, Diffraction_Pattern_Type& pattern,
                      std::optional<float> normalisation = std::nullopt, const Calibration_Record_Type* cal = nullptr,
                      std::optional<bool> use_positions = std::nullopt, std::optional<bool> use_order = std::nullopt);
void Add_W4K_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                    Diffraction_Pattern_Type& pattern, std::optional<float> normalisation = std::nullopt,
                    const Calibration_Record_Type* cal = nullptr);
void Add_V6_Numors(std::span<const Powder_Numor_Type> numors, int n, std::span<const bool> active,
                   Diffraction_Pattern_Type& pattern, std::optional<float> normalisation = std::nullopt,
                   std::optional<int> detector = std::nullopt, const Calibration_Record_Type* cal = nullptr);

}  // namespace halvane::patterns
