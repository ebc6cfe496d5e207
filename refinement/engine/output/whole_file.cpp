// Files for other programs written whole and renamed over their targets.
#include "refinement/engine/output/whole_file.h"

#include "halvane/base/string_basics.h"
#include "halvane/base/units.h"
#include "refinement/engine/job/messages.h"
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

bool Write_Whole_File(std::string_view name, std::span<const std::string> records)
{
    namespace io = halvane::io;
    Integer unit = 0;
    halvane::strings::Get_Free_Unit(unit);
    io::Open_Options o{io::Open_Status::Replace, io::Open_Action::Write};
    o.atomic_replace = true;
    if (unit >= 1 && io::Open_Unit(unit, std::string(name), o) == 0 && Write_Records_And_Close(unit, records) == 0)
        return true;
    Write_Message(Write_Failure_Text(name));
    return false;
}

}  // namespace bremtok::engine
