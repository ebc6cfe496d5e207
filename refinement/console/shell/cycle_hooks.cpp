// The console program's cycle hooks: nothing to redraw, no finish request to answer.
#include "refinement/engine/job/cycle_hooks.h"

namespace bremtok::engine {

void Update_Plot(Integer&) {}

void Check_Stop_Request(Integer&) {}

void Note_Standing_Request() {}

}  // namespace bremtok::engine
