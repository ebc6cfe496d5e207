// The answer text of the symmetry calculators.
#include "tools/spintab/output_text.h"

#include "halvane/base/fixed_text.h"

namespace bremtok::spintab {

namespace text = halvane::text;

// Keeps one growing answer text in which blanks at the end are dropped before each addition.
void Set_Text(Output_Text& out, std::string_view more)
{
    out.text.assign(more);
}

void Append(Output_Text& out, std::string_view more)
{
    out.text.resize(text::Len_Trim(out.text));
    out.text.append(more);
}

// The second Append also cuts the line's own trailing blanks, so callers may pass padded
// fixed-length lines.
void Append_Line(Output_Text& out, std::string_view line)
{
    Append(out, line);
    Append(out, CR_LF);
}

std::string Shown_Text(const Output_Text& out)
{
    return std::string(text::Trimmed(out.text));
}

}  // namespace bremtok::spintab
