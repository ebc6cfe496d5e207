// Placeholder body until the series driver exists.
#include "refinement/gui/series.h"

namespace bremtok::gui {

void GUI_Run_Driver(GUI_State&, const std::string&) {}

}  // namespace bremtok::gui
