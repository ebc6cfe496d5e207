// The dimension file bremtok.dim: the four run-time sizes of the job arrays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Sets MaxPOINT, MaxREFLX, MaxPARAM and MaxOVERL of Job().Dimensions from bremtok.dim in the
// working directory or, failing that, in the suite directory (halvane/base/suite_directory.h). Lines are taken by
// position (1 MaxPOINT ... 4 MaxOVERL), each value being the whole number above 0 between the
// first "=" and the first "!" of the line's first 80 characters, read through the reading
// layer. A line that is missing gets the standard value (no file at all gives the standard
// values); a file of no text, or a line without its value or with one that does not hold, is
// refused: its warning, then the refusal naming the file, the line and the value, and the run
// stops. A last line without a line end is read with a word on it.
void Read_Dim_File();

// The dimension file of a suite directory: the directory, the separator of the platform tag
// ("\" for WIN, "/" for LIN, SOL and MAC, none otherwise) unless it already ends with it, and
// bremtok.dim. Nothing for a blank directory.
std::optional<std::string> Suite_Dim_File(std::string_view directory, std::string_view os_tag);

// The value text of one dimension line: after the first "=" and before the first "!" of its
// first 80 characters; empty when there is no "!" after the "=" (or before it, when no "=").
std::string Dim_Value_Text(std::string_view line);

}  // namespace bremtok::engine
