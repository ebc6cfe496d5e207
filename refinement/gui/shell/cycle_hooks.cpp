// The window program's cycle hooks, empty until its live plot and request file exist.
#include "refinement/engine/job/cycle_hooks.h"

namespace bremtok::engine {

void Update_Plot(Integer&) {}

void Check_Stop_Request(Integer&) {}

}  // namespace bremtok::engine
