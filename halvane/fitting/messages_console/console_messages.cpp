// The console implementation of the message interface: the foundations' console reports.
#include "halvane/base/messages.h"
#include "halvane/fitting/message_boxes.h"

namespace halvane::message_boxes {

void Error_Message(std::string_view text, std::optional<int> unit, std::optional<std::string_view> routine,
                   std::optional<bool> fatal)
{
    messages::Report_Error(text, unit, routine, fatal);
}

void Info_Message(std::string_view text, std::optional<int> unit) { messages::Print_Info_Line(text, unit); }

}  // namespace halvane::message_boxes
