// The dimension file bremtok.dim: the four run-time sizes of the job arrays.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Sets MaxPOINT, MaxREFLX, MaxPARAM and MaxOVERL of Job().Dimensions from bremtok.dim in the
// working directory or, failing that, in the suite directory (halvane/base/suite_directory.h). Lines are taken by
// position (1 MaxPOINT ... 4 MaxOVERL), each value being the integer between the first "=" and
// the first "!" of the line's first 80 characters. A line that is missing or holds no integer
// gets its warning pair and the standard value; no file at all gives the standard values
// silently. Values are not range-checked: the allocation treats negative extents as empty.
void Read_Dim_File();

// The dimension file of a suite directory: the directory, the separator of the platform tag
// ("\" for WIN, "/" for LIN, SOL and MAC, none otherwise) unless it already ends with it, and
// bremtok.dim. Nothing for a blank directory.
std::optional<std::string> Suite_Dim_File(std::string_view directory, std::string_view os_tag);

// The value text of one dimension line: after the first "=" and before the first "!" of its
// first 80 characters; empty when there is no "!" after the "=" (or before it, when no "=").
std::string Dim_Value_Text(std::string_view line);

}  // namespace bremtok::engine
