// Line ends of a text as a file or an editor holds it.
#pragma once

#include <string>
#include <string_view>

namespace halvane::text {

// The text with each CR LF pair as LF (a lone CR kept): a file or an editor's text of either
// line ends, compared and saved as one.
std::string Lf_Ends(std::string_view text);

}  // namespace halvane::text
