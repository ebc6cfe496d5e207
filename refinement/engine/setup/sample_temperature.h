// The sample temperature of a pattern taken from the temperature file of a sequential run.
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Looks up pattern p in the file named by Temp_File_Name (unit 53) and stores the first number
// after "TSAMP" on the first line that names the pattern's data file (name and extension) as a
// whole name; the listing gets the temperature or the "Unable to read" line, and TSAMP(p) keeps
// its value when the file, the line or the number is missing.
void Read_Sample_Temperature(Integer p);

// The temperature a line gives for the data file `key`, or false: the line names the key as a
// whole name and holds "TSAMP" followed by a readable number. `matched` tells whether the line
// held the key and "TSAMP" at all (the search stops at the first such line).
bool Temperature_From_Line(std::string_view line, std::string_view key, bool& matched, Real& value);

}  // namespace bremtok::engine
