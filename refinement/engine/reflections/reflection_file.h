// The reflection file of a powder phase: the list read in place of a generated one.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the reflection file of phase `phase` in pattern `pattern` (the phase's file name, or
// the default file of the job) and enters every reflection that can fall inside the pattern
// once per wavelength after the earlier phases' stretches; sets Nref_Phase and orders the
// stretch. limit is MaxREFLX. The header may give ATZ ("ATZ:" on line 2, or line 3 when line 2
// begins with "!"), the count of propagation vectors and the vectors. Data lines by Irf: 1
// h k l [ivk] mult [phase when Sol = 1], 2 ... mult F, 3 ... mult A B. Every failure stops the
// run with a message: a file that does not open, a wrong count of vectors, Irf -2 or -3 (no
// layout), a data line that cannot be read, indices outside -128..127 or an unknown vector
// number (naming the line), and a list beyond the capacity.
void Read_Reflections(Integer pattern, Integer limit, Integer phase);

}  // namespace bremtok::engine
