// The pairs whose peak widths take a phase's sharpening factor, and their report file.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "halvane/codes/refinement_code_tables.h"

namespace bremtok::pairdist {

inline constexpr int Sharpen_Restraint_Distances = 1;
inline constexpr int Sharpen_Intra_Distances = 2;
inline constexpr int Sharpen_All_Distances = 3;

// Rebuilds Job().Sharpened_Pairs from each phase's class (pair_classes[f], f from 1):
// restraint distances (the restraints of phase f in restraints[f - 1]; the class is skipped
// when no phase has one), distances between asymmetric-unit atoms, or all distances. Only
// images made by the identity are marked, but for the third class. With report, the marks go
// to <code>_dist_sharp.out.
void Mark_Sharpened_Distances(std::span<const int> pair_classes, std::string_view code, bool report,
                              std::span<const std::vector<halvane::codes::Distance_Restraint_Type>> restraints = {});

// 1 - exp(-factor r) for the model "EXPONENT", else the factor.
float Sharpening_Factor(std::string_view model, float factor, float r);

}  // namespace bremtok::pairdist
