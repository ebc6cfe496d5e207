// Finish and stop requests read from the request file while a job runs.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::gui {

// Body of the engine's Check_Stop_Request hook (cycle changed in place).
void GUI_Check_Stop_Request(engine::Integer& cycle);

}  // namespace bremtok::gui
