// Placeholders of the codeword listing and of the size and strain notes: they write nothing
// until their own listings arrive.
#include "refinement/engine/microstructure_notes.h"
#include "refinement/engine/profile_codewords.h"

namespace bremtok::engine {

void Write_Profile_Codewords(Integer, Integer) {}

void Write_Size_Model_Notes(Integer) {}

void Write_Strain_Model_Notes(Integer) {}

}  // namespace bremtok::engine
