// Placeholder body until the request file is read.
#include "refinement/gui/requests.h"

namespace bremtok::gui {

void GUI_Check_Stop_Request(engine::Integer&) {}

}  // namespace bremtok::gui
