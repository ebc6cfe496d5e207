// The memory report that ends every listing: the dimensions of the run, its array memory and
// the engine's fixed limits.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Writes the block on the unit (the listing, 7, at the end of a run).
void Write_Memory_Report(Integer unit);

}  // namespace bremtok::engine
