// Placeholder of the observed-pattern step: no point is read (NPTS stays as it was).
#include "refinement/engine/observed_pattern.h"

namespace bremtok::engine {

void Read_Observed_Pattern(Integer) {}

}  // namespace bremtok::engine
