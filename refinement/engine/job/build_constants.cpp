// The platform tag chosen when the engine is configured.
#include "refinement/engine/job/build_constants.h"

namespace bremtok::engine {

std::string_view Build_OS_Tag() { return BREMTOK_OS_TAG; }

}  // namespace bremtok::engine
