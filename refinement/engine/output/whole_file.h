// A file for another program written whole: to a temporary file beside it, renamed over it when complete.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace bremtok::engine {

// halvane::io::Write_Whole_File with the engine's message: a failure to open or write it leaves the
// file as it was and is told with Write_Message (Job_Error is left alone: the run goes on).
// False after a failure.
bool Write_Whole_File(std::string_view name, std::span<const std::string> records);

}  // namespace bremtok::engine
