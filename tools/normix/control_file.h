// Normix's control file (.red): the positional lines, the keywords and the TWIN block.
#pragma once

#include <span>
#include <string>

#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Lines 2 and 3 (input file and output code, read whole from column 7) and every keyword line
// after them into the settings; line 1, the title, is the caller's. A file under three lines,
// a value that cannot be read, a bad cell, a TWIN block that cannot be used, or a UB matrix
// without a wavelength give false with the message.
bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& settings, std::string& message);

}  // namespace bremtok::normix
