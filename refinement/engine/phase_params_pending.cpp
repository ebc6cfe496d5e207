// Placeholder of the reader of a phase's block in each pattern; replaced by that reader.
#include "refinement/engine/pcr_lines.h"
#include "refinement/engine/phase_readers.h"

namespace bremtok::engine {

void Read_Phase_Pattern_Params(int) { Set_Pcr_Error({" The phase-parameter reader is not available"}); }

}  // namespace bremtok::engine
