// The background of a pattern before the first cycle: the Fourier-filter size check, the
// additional background profiles and the initial background of every point.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Pattern p with a Fourier-filtered background (Nba 2 given negative): refuses the job when
// the filter's power of two exceeds MaxPOINT.
void Fourier_Filter_Check(Integer p);

// Pattern p with MORE 2 or 3: reads and lists its additional background profiles.
void Read_Additional_Backgrounds(Integer p);

// BK of every point of pattern p from its background model (and its additional profiles).
void Initial_Background(Integer p);

// Failures of the three leave Error_Flag (an open failure) or a reading error of the job.

}  // namespace bremtok::engine
