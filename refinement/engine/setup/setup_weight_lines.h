// The set-up's lines on the weighting scheme and the asymmetry correction of a pattern, and the
// listing of the global linear restraints.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The weighting-scheme lines of pattern p by Iwg and Int (the listing only).
void List_Weighting_Scheme(Integer p);

// The asymmetry-correction reference line of a powder pattern (nothing for Int patterns).
void List_Asymmetry_Line(Integer p);

// The global linear restraints (NLI > 0): heading, count, and per restraint its name line and
// its equation with target and deviation; a restraint with no terms has no equation line.
void List_Linear_Restraints();

}  // namespace bremtok::engine
