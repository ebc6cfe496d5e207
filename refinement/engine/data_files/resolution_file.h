// The instrumental resolution file (.irf) of a pattern and its reader.
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reads the section of pattern m from its resolution file Irf_File(m) (unit 13; the file stays
// open while the next pattern with a resolution file names the same one) into
// Job().Resolution and the settings it may override (Job, Npr, Ilo, wavelengths, range, PSD,
// Cthm, Rpolarz, Shape1, X and Y of every phase). The layout follows Res and Uni: a list of
// widths for kinds 4 and 8, keyword lines for time of flight, keyword lines and a widths line
// otherwise. A failure sets Error_Flag and Error_Text of Job().Error (the caller abandons the
// control file); a lookup table cut short by the end of the file stops the run.
void Read_Resolution_File(Integer m);

// Items of a text split by separator (a blank by default): 0 for a blank text, else 1 plus the
// separators that are followed by another character, counted over the left-adjusted text.
Integer Count_Items(std::string_view text, char separator = ' ');

}  // namespace bremtok::engine
