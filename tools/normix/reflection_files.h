// Normix's reflection files in their ten layouts: reading, index treatment, two-theta, floors,
// the count check, the sort by two-theta and the lines of the .out heading that describe them.
#pragma once

#include <string>

#include "halvane/base/reading.h"
#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Reads every observation of the layout job.settings.hkl_type from the file's lines into job.obs
// (layout 7 copies its header lines to job.int_unit), then checks the count. A missing cell or
// wavelength, a bad format, a value left out or outside its field (a negative sigma among
// them), more than 400000 observations, a layout-7 header or vector number that cannot be used,
// or fewer than three observations give false with the console message, which names the file's
// line. A fixed-column line that ends the file without its line end, shorter than its format,
// was cut inside a field and is refused.
bool Read_Observations(const halvane::reading::Text_File& file, Normix_Job& job, std::string& message);

// Orders the observations by increasing Angles(1) with SORT_R's permutation (its tie order).
void Sort_Observations(Observations& obs);

// The layout's description, the number read, the scale-factor line (applying the factor) and
// the real-index line, on unit.
void Write_Observation_Heading(Normix_Job& job, int unit);

}  // namespace bremtok::normix
