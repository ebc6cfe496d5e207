// The intensity-correction file of a pattern (Cor not 0): what the set-up reads of it.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the correction file of pattern p on unit 25 (opened by Open_Files option 21) into the
// Cor_ tables of Setup_Work: after its title line, for Cor 1 up to 150 pairs (abscissa,
// value), for Cor 2 the kind, model and count, then the count's values (kind 1) or pairs of
// value and deviation (kind 2). A file that cannot be opened leaves Error_Flag; a record that
// cannot be read, a count outside 0..150, or a polynomial model of kind 2 with no coefficient
// (it would divide every intensity by zero) is refused.
void Read_Correction_File(Integer p);

}  // namespace bremtok::engine
