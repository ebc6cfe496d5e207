// The residuals and Jacobian of the G(r) fit: weighted differences of every active pattern's
// points, then the restraint rows of each phase that uses them. The job stays on the best
// point seen (Best_Chi2 across global iterations); each improvement is reported.
#pragma once

#include <span>

#include "halvane/base/matrix_ref.h"

namespace bremtok::pairdist {

void PDF_Fit_Residuals(int m, int n, std::span<const float> x, std::span<float> fvec,
                       halvane::mathgen::Matrix_Ref<float> fjac, int& iflag);

// Nobs + Nd + Na + Nt - n of the reduced chi-square, over every pattern's points and every
// phase's restraints.
int Fit_Degrees_Of_Freedom(int n);

}  // namespace bremtok::pairdist
