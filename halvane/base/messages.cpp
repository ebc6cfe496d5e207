// Console message routines over the logical units.
#include "halvane/base/messages.h"

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

namespace halvane::messages {

using text::Trimmed;

void Print_Info_Line(std::string_view text, std::optional<int> unit)
{
    io::Write_Record(unit.value_or(io::Console_Out), " => " + std::string(text));
}

// Tests are made on the trimmed text: a blank one gives a line of two blanks, "Done" becomes "
// =>Done", and "x=1" goes out unchanged because its second character is "=". The size check keeps
// t[1] from being read on a one-character text.
void Print_Note_Line(std::string_view text)
{
    const std::string_view t = Trimmed(text);
    if (t.empty()) {
        io::Write_Record(io::Console_Out, "  ");
    } else if (t[0] == '=' || (t.size() > 1 && t[1] == '=')) {
        io::Write_Record(io::Console_Out, t);
    } else {
        io::Write_Record(io::Console_Out, " =>" + std::string(t));
    }
}

// Flushes before blocking on the read, so that a prompt written without a line end is not held
// back while the program waits.
void Wait_For_Enter()
{
    io::Flush_All_Units();
    std::string scratch;
    io::Read_Record(io::Console_In, scratch);  // end of input or a failed read count as Enter
}

void Pause_For_Enter(std::optional<std::string_view> text)
{
    io::Write_Record(io::Console_Out, " ");
    if (text) io::Write_Text(io::Console_Out, *text);
    Wait_For_Enter();
}

void Print_Plain_Line(std::string_view text) { io::Write_Record(io::Console_Out, Trimmed(text)); }

void Report_Error(std::string_view message, std::optional<int> unit, std::optional<std::string_view> routine,
                  std::optional<bool> fatal)
{
    const int u = unit.value_or(io::Console_Out);
    if (routine) io::Write_Record(u, " => Error in Subroutine: " + std::string(Trimmed(*routine)));
    io::Write_Record(u, " => Message Error: " + std::string(Trimmed(message)));
    // An absent fatal and a false one both return to the caller. The closing prompt goes to the
    // console even when the report went to another unit, and Stop_Program leaves by throwing
    // Program_Stop, so the stack unwinds up to Run_Program.
    if (fatal && *fatal) {
        io::Write_Record(u, " => Fatal error: the program stops here.");
        io::Write_Record(io::Console_Out, "");
        io::Write_Text(io::Console_Out, " => Press <enter> to finish ");
        Wait_For_Enter();
        // A fatal error must not look like success to whoever started the program.
        program::Stop_Program(Fatal_Exit_Status);
    }
}

}  // namespace halvane::messages
