// The calculated integrated-intensity file of a calculation-only job: the layout the reader of
// .int files takes, with the calculated values, a pseudo-sigma of 0.1 and code 1.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Writes the block of phase p in pattern n to the code's .int file on unit 15 (closed first,
// rewritten, left open): title, the format of the reflection lines, the experiment line (with
// the UB matrix when given), the propagation vectors and one line per reflection. Satellite
// layouts carry the real indices after the extinction and q columns; without propagation
// vectors a phase with a UB matrix writes only reflections with 0 < GAM < 1.
void Write_Calculated_Int(Integer p, Integer n);

}  // namespace bremtok::engine
