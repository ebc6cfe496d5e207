// CR LF pairs as LF.
#include "halvane/base/line_ends.h"

namespace halvane::text {

std::string Lf_Ends(std::string_view text)
{
    std::string plain;
    plain.reserve(text.size());
    for (std::size_t k = 0; k < text.size(); ++k)
        if (!(text[k] == '\r' && k + 1 < text.size() && text[k + 1] == '\n')) plain += text[k];
    return plain;
}

}  // namespace halvane::text
