// The listing of a pattern's instrumental resolution, and the coefficients its lists replace.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Which of a time-of-flight pattern's coefficients its resolution lists take over (kind 5 only,
// not with profile 7; kind 6 ignores its lists).
enum class Replaced_Coefficients { None, Alpha_Beta, Sigma_Gamma, Both };

Replaced_Coefficients Coefficients_Replaced_By_Lists(Integer p);

// Writes to the listing what was read from the resolution file of pattern p (Res not 0), and
// announces the coefficients that Zero_Replaced_Coefficients is about to clear.
void List_Resolution_Function(Integer p);

// Clears, for the whole job, the coefficients of pattern p that its lists replace, so that the
// per-reflection terms come from the lists alone.
void Zero_Replaced_Coefficients(Integer p);

}  // namespace bremtok::engine
