// Files for other programs written whole and renamed over their targets, with the engine's message.
#include "refinement/engine/output/whole_file.h"

#include "halvane/base/whole_file.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

bool Write_Whole_File(std::string_view name, std::span<const std::string> records)
{
    if (halvane::io::Write_Whole_File(name, records) == 0) return true;
    Write_Message(Write_Failure_Text(name));
    return false;
}

}  // namespace bremtok::engine
