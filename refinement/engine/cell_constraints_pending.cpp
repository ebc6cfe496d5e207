// Placeholder of the cell constraints until they come: the cell and its codewords stay as read.
#include "refinement/engine/cell_constraints.h"

namespace bremtok::engine {

void Set_Cell_Constraints(int, int, int*) {}

}  // namespace bremtok::engine
