// Sequential series from the window: the dialog, or the words of the command line.
#pragma once

#include <string>

#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

// Runs a series: a blank command_text opens the series dialog first.
void GUI_Run_Driver(GUI_State& state, const std::string& command_text);

}  // namespace bremtok::gui
