// Normix's control file (.red): the positional lines, the keywords and the TWIN block.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "tools/normix/normix_job.h"

namespace bremtok::normix {

// Lines 2 and 3 (input file and output code, read whole from column 7) and every keyword line
// after them into the settings; line 1, the title, is the caller's. A file under three lines,
// a value that cannot be read, a bad cell, a TWIN block that cannot be used, or a UB matrix
// without a wavelength give false with the message, which names the line (and the file, when
// named). A value no keyword may take (NaN, Inf, 1e308, a wavelength of 0, a layout past 9) is
// refused with its line and the value as written.
// Every record of the open unit into lines; cut is set when the last one, a line of data, has
// no line end (the file was cut inside it: io::Ends_Cut, io::Cut_File_Message gives its words).
// The status of the read that ended (Iostat_End at a normal end).
int Read_Control_Records(int unit, std::vector<std::string>& lines, bool& cut);

bool Read_Control_Lines(std::span<const std::string> lines, Normix_Settings& settings, std::string& message,
                        std::string_view file_name = {});

// The message of a control file with a TWIN_ubm matrix and no WAVE line: a job to complete (a
// front end shows it, and says it at its run), not a value refused.
inline constexpr std::string_view Ub_Needs_Wavelength = " => TWIN_ubm needs a positive wavelength: give WAVE in the control file";

}  // namespace bremtok::normix
