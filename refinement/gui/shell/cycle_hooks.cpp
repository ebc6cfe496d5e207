// The window program's cycle hooks: the live plot and the request file.
#include "refinement/engine/job/cycle_hooks.h"

#include "refinement/gui/plot.h"
#include "refinement/gui/requests.h"

namespace bremtok::engine {

void Update_Plot(Integer& flag) { gui::GUI_Update_Plot(flag); }

void Check_Stop_Request(Integer& cycle) { gui::GUI_Check_Stop_Request(cycle); }

void Note_Standing_Request() { gui::GUI_Note_Standing_Request(); }

}  // namespace bremtok::engine
