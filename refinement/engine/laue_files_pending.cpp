// Placeholder of the Laue block reader: a Laue pattern (Uni = 10) is refused.
#include <string>

#include "halvane/base/format.h"
#include "refinement/engine/laue_files.h"
#include "refinement/engine/pcr_lines.h"

namespace bremtok::engine {

void Read_Laue_Files(int m)
{
    namespace io = halvane::io;
    Set_Pcr_Error({" Laue patterns (Uni = 10) are not read by this version -> Pattern#" + io::Format("(i3)", {m}),
                   " => The Laue block follows line: " + io::Format("(i6)", {Pcr_Line_Number()})});
}

}  // namespace bremtok::engine
