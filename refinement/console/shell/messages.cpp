// The console bodies of the engine's messages: lines to the message unit, stops, prompts.
#include "refinement/engine/job/messages.h"

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

namespace bremtok::engine {

namespace io = halvane::io;
namespace text = halvane::text;

void Write_Message(std::string_view t) { io::Write_Record(Job().Flags.Message_Unit, Message_Line(t)); }

void Write_Message_Value(std::string_view t, Integer ivalue, Real rvalue, Integer option)
{
    const std::string head = std::string(Starts_Unprefixed(t) ? "" : " =>") + " " + std::string(text::Trimmed(t));
    std::string line;
    switch (option) {
        case 1: line = io::Format("(a,i8)", {head, ivalue}); break;
        case 2: line = io::Format("(a,f16.4)", {head, rvalue}); break;
        case 3: line = io::Format("(a,i8,a,f16.4)", {head, ivalue, " and ", rvalue}); break;
        default: line = head; break;
    }
    io::Write_Record(Job().Flags.Message_Unit, line);
}

void Error_Stop(std::string_view t, bool stop)
{
    Write_Message(t);
    if (!stop) return;
    // A run whose messages go to a log (the sequential mode) tells the console why it stopped.
    if (Job().Flags.Message_Unit != io::Console_Out) io::Write_Record(io::Console_Out, Message_Line(t));
    // The summary keeps the reason: without it it ends as a banner stub (the listing gets it
    // from the stage that stopped, most of which write it there already).
    if (io::Is_Unit_Open(8)) io::Write_Record(8, t);
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

void Write_Prompt(std::string_view t)
{
    io::Write_Text(io::Console_Out, t);
    io::Flush_Unit(io::Console_Out);
}

void Read_Keyboard_Line(std::string& t)
{
    const std::size_t length = t.size();
    t.assign(length, text::Blank);
    io::Flush_All_Units();
    std::string line;
    if (io::Read_Record(io::Console_In, line) == 0) t = text::Pad(line, length);
    else io::Write_Record(io::Console_Out, "");  // no Enter came: end the prompt's line
}

void Open_Failure_Stop(Integer unit, std::string_view file_name)
{
    const std::string reason = io::Open_Failure_Reason();
    io::Write_Record(io::Error_Unit, io::Format("(a,i0,a,a,a)", {"Cannot open unit ", unit, ", file '",
                                                                  text::Trimmed(file_name), "'"}) +
                                         (reason.empty() ? "" : ": " + reason));
    halvane::program::Stop_Program(halvane::messages::Fatal_Exit_Status);
}

}  // namespace bremtok::engine
