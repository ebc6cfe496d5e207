// Placeholders of the phase readers still to come; each is replaced by its own reader.
#include "refinement/engine/pcr_lines.h"
#include "refinement/engine/phase_readers.h"

namespace bremtok::engine {

void Read_Phase_Header(int, int& nat)
{
    nat = 0;
    Set_Pcr_Error({" The phase reader is not available"});
}

void Read_Phase_Atoms(int, int) { Set_Pcr_Error({" The atom reader is not available"}); }

void Read_Soft_Constraints(int) {}

}  // namespace bremtok::engine
