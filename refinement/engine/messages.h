// Console messages of the refinement engine: every warning and note goes through these.
#pragma once

#include <string_view>

namespace bremtok::engine {

// One line on the job's message unit: " => " and the text without its trailing blanks, the
// text alone when its first or second character is "=", two blanks for a blank text.
void Write_Message(std::string_view text);

}  // namespace bremtok::engine
