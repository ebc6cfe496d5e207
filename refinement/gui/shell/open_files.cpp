// The window program's Open_Files: the engine's table as it stands.
#include "refinement/engine/job/open_files.h"

namespace bremtok::engine {

void Open_Files(Integer nopf, Integer p, Integer n)
{
    if (nopf == 1000) {
        Job().Flags.Pattern_Suffix_On = true;
        return;
    }
    Set_Pattern_Suffix(p);
    if (!Open_Table_Rows(nopf, p, n)) Set_Illegal_Option(nopf);
}

}  // namespace bremtok::engine
