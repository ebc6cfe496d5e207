// Services of the run set-up that the reflection lists call, with the interfaces that stage
// gives them; stand-ins until they arrive.
#pragma once

#include <array>

#include "refinement/engine/job_model.h"
#include "refinement/engine/preferred_orientation.h"

namespace bremtok::engine {

// Instrumental terms GGI, CCI, SL_I, DL_I of a reflection from the pattern's resolution data.
void Resolution_Parameters(Integer pattern, Integer wavelength, Integer reflection, Real s, Real p2, Real p3, Real p4);

// Instrumental GGI, CCI, ALFI, BETI of a time-of-flight reflection from the resolution lists at d.
void Interpolate_Resolution_Table(Integer pattern, Integer reflection, Real d);
}  // namespace bremtok::engine
