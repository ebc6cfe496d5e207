// The sequential mode: one control file refined against a numbered series of data files.
#pragma once

#include <string_view>

namespace bremtok::engine {

// The command line after its first word (cyc or seq), or a blank text to ask for everything.
void Sequential_Mode(std::string_view command);

}  // namespace bremtok::engine
