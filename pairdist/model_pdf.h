// The model G(r) of every pattern of the job from all its phases, and for the fit the
// derivatives of every point by every refinement code, from the same peaks.
#pragma once

#include <optional>

#include "halvane/base/matrix_ref.h"

namespace bremtok::pairdist {

// Elements of PDF_Parameters, from 1: pattern i has 3(i-1) + 1 .. 3i (scale, Qdamp, Qbroad),
// phase k has Phase_Parameter_Base(k) + one of the offsets below.
inline constexpr int Parameters_Per_Pattern = 3;
inline constexpr int Parameters_Per_Phase = 11;
enum Phase_Parameter_Offset : int {
    Fraction_Offset = 1,
    Delta1_Offset,
    Delta2_Offset,
    Cell_A_Offset,   // a, b, c, alpha, beta, gamma follow one another
    Size_Offset = 10,
    Sharpf_Offset = 11
};
int Phase_Parameter_Base(int k);

// Fills G_Calc of every pattern (active or not): the phases' pair sums over the translations
// of each phase for the job's whole range, normalised, weighted by fraction and envelope,
// damped, scaled and cut at Qmax by the pattern's flag. Sets Num_Gaussians and the
// translations of the last phase. With the Jacobian, the rows of pattern i follow the points
// of the patterns before it, column c is refinement code c (1 .. Param_Count); the columns of
// the model's codes are overwritten over those rows and filtered as G_Calc is, every other
// entry is left alone.
void Calc_Model_PDF(std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian = std::nullopt);

// The simpler form of the same model, with the same columns: translations per pattern and phase
// over the pattern's own range, pairs within 0.5 A of it, windows of +-2.12 widths that are empty
// off the grid, no envelope and no sharpening factor, the cut rounded up; Num_Gaussians is left
// alone.
void Model_PDF_With_Deriv_Basic(std::optional<halvane::mathgen::Matrix_Ref<float>> jacobian = std::nullopt);

}  // namespace bremtok::pairdist
