// Normix's reflection files in their ten layouts: reading, index treatment, two-theta, floors,
// the count check, the sort by two-theta and the lines of the .out heading that describe them.
#pragma once

#include <string>

#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Reads every observation of the layout job.settings.hkl_type from the open unit into job.obs
// (layout 7 copies its header lines to job.int_unit), then checks the count. A missing cell or
// wavelength, a bad format, more than 400000 observations, a layout-7 header or vector number
// that cannot be used, or fewer than three observations give false with the console message.
bool Read_Observations(int unit, Normix_Job& job, std::string& message);

// Orders the observations by increasing Angles(1) with SORT_R's permutation (its tie order).
void Sort_Observations(Observations& obs);

// The layout's description, the number read, the scale-factor line (applying the factor) and
// the real-index line, on unit.
void Write_Observation_Heading(Normix_Job& job, int unit);

}  // namespace bremtok::normix
