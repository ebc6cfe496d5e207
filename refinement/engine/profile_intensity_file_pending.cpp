// Placeholder of the profile intensity file reader: an annealing job on a .spr file is refused.
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/job_model.h"
#include "refinement/engine/pcr_lines.h"
#include "refinement/engine/profile_intensity_file.h"

namespace bremtok::engine {

void Read_Profile_Intensity_File(int m)
{
    Set_Pcr_Error({" The profile intensity file " + std::string(Job().Patterns.Spr_File(m).trimmed()) +
                       " cannot be used: *.spr files are not read by this version",
                   " => Asked for by Cry = 3 with Ipr = -1 or -2 -> Pattern#" + halvane::io::Format("(i3)", {m})});
}

}  // namespace bremtok::engine
