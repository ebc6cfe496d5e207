// Console messages of the refinement engine, written on the job's message unit.
#include "refinement/engine/messages.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/job_model.h"

namespace bremtok::engine {

namespace text = halvane::text;

void Write_Message(std::string_view message)
{
    std::string line;
    if (text::Is_Blank(message)) {
        line = "  ";
    } else if (message[0] == '=' || (message.size() > 1 && message[1] == '=')) {
        line = text::Trimmed(message);
    } else {
        line = " => " + std::string(text::Trimmed(message));
    }
    halvane::io::Write_Record(Job().Flags.Message_Unit, line);
}

}  // namespace bremtok::engine
