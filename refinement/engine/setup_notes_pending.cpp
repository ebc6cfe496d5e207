// Placeholder of the codeword listing: it writes nothing until its own listing arrives.
#include "refinement/engine/profile_codewords.h"

namespace bremtok::engine {

void Write_Profile_Codewords(Integer, Integer) {}

}  // namespace bremtok::engine
