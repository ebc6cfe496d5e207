// The background of every point before the first cycle: the Fourier-filter size check, the
// additional background profiles and the initial background of each pattern.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// For a Fourier-filtered background (Nba 2 with sign -1): stops the run when the power of two
// above 2 (FWINDOW + NPTS) exceeds MaxPOINT.
void Fourier_Filter_Check(Integer n);

// For a pattern with MORE 2 or 3: reads its N_Bkg_Profiles profiles (unit 99) into
// Add_Back_Profiles (allocated on first use) and lists them with their coefficients.
void Read_Additional_Backgrounds(Integer n);

// BK of every point of pattern n from its background model: polynomial (with Debye-like
// terms), cosine or Chebychev series, the background file, splines or straight lines through
// the background points; then the additional profiles times their coefficients.
void Initial_Background(Integer n);

}  // namespace bremtok::engine
