// The powder-profile CIF of a pattern at the end of a run: instrument template, agreement
// factors, the profile points and the reflection list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The records of the file for pattern p.
std::vector<std::string> Profile_CIF_Records(Integer p);

// Writes them into file_name, replaced whole.
void Write_Profile_CIF(std::string_view file_name, Integer p);

}  // namespace bremtok::engine
