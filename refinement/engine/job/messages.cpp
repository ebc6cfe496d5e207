// What both builds share of the messages: the line of a message and the record of a failed opening.
#include "refinement/engine/job/messages.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/units.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

bool Starts_Unprefixed(std::string_view s) { return (!s.empty() && s[0] == '=') || (s.size() > 1 && s[1] == '='); }

std::string Message_Line(std::string_view t)
{
    if (text::Is_Blank(t)) return "  ";
    if (Starts_Unprefixed(t)) return std::string(text::Trimmed(t));
    return " => " + std::string(text::Trimmed(t));
}

void Set_Open_Error(Integer unit)
{
    Job_Error& e = Job().Error;
    e.Error_Text = io::Format("(a,a,a,i2)", {" => Error opening file: ", e.Last_File_Name.trimmed(), " Unit:", unit});
    e.Error_Flag = true;
}

}  // namespace bremtok::engine
