// The fixed notes that explain a size or a strain model in the set-up's listing.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The notes of size model `model`, to the listing (unit 7).
void Write_Size_Model_Notes(Integer model);

// The notes of strain model `model`, to the listing (unit 7).
void Write_Strain_Model_Notes(Integer model);

}  // namespace bremtok::engine
