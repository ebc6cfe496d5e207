// Refusals of the entries not built yet.
#include "plotter/core/pending_entries.h"

#include <string>

#include "halvane/fitting/message_boxes.h"

namespace bremtok::pendrake {

void Refuse_Pending(std::string_view name)
{
    halvane::message_boxes::Error_Message(std::string(name) + " is not available in this Pendrake yet");
}

}  // namespace bremtok::pendrake
