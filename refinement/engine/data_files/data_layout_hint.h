// What a data file looks like, told when the pattern's Ins did not read it: the layout that Ins
// expects, the file's first lines and, when its first lines are those of another layout, that Ins.
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The layout Ins expects, in a few words ("" for an Ins with no layout).
std::string Data_Layout_Of(Integer ins);

// The Ins whose layout the file's first lines show (XYDATA, GSAS, PANalytical XML, UXD), or -99
// when they show none of these.
Integer Data_Layout_Seen(const std::vector<std::string>& first_lines);

// The Ins whose layout the first lines of data file `file` show, -99 as above (also for a file
// that cannot be read).
Integer Data_Layout_Seen_In(const std::string& file);

// The message lines for data file `file` that Ins `ins` did not read.
std::vector<std::string> Data_Layout_Hint(const std::string& file, Integer ins);

}  // namespace bremtok::engine
