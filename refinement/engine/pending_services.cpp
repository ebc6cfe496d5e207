// Stand-ins of the services of pending_services.h: no instrumental terms beyond those already
// stored.
#include "refinement/engine/pending_services.h"

namespace bremtok::engine {

void Resolution_Parameters(Integer, Integer, Integer, Real, Real, Real, Real) {}

void Interpolate_Resolution_Table(Integer, Integer, Real) {}

}  // namespace bremtok::engine
