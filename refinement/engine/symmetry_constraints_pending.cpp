// Placeholder of the symmetry constraints until they come: the codes stay as the file gives them.
#include "refinement/engine/symmetry_constraints.h"

namespace bremtok::engine {

void Symmetry_Constraints(bool&) {}

}  // namespace bremtok::engine
