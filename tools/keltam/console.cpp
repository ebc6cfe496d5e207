// The calculator's console over the console units.
#include "tools/keltam/console.h"

#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>

#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"

// Carries the calculator's whole dialogue over the two console units. Prompts are flushed as they
// are written, and every answer comes either as a whole record through Read_Line or as free-format
// values through Ask_List. Both leave through End when the input runs out, and End turns the count
// kept by Refused_File into the exit status.
extern char** environ;

namespace bremtok::keltam {

namespace io = halvane::io;
namespace text = halvane::text;

void Run_Clear_Command()
{
    // The child writes to the same terminal, so text still buffered here would otherwise appear
    // after the clear.
    io::Flush_All_Units();
    // No shell: nothing of the environment can turn the command into another one.
    std::string name(Clear_Screen_Command);
    char* argv[] = {name.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, name.c_str(), nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    // A signal can interrupt the wait: only EINTR repeats it, and any other failure ends the loop.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
}

void Console::Clear()
{
    io::Flush_All_Units();
    // An empty hook is skipped, because calling an empty std::function throws.
    if (clear_screen) clear_screen();
}

void Console::Line(std::string_view t) { io::Write_Record(io::Console_Out, t); }

void Console::Free(std::string_view t) { io::Write_Record(io::Console_Out, io::List_Record({t})); }

void Console::Prompt(std::string_view t)
{
    io::Write_Text(io::Console_Out, t);
    io::Flush_Unit(io::Console_Out);
}

std::string Console::Read_Line()
{
    io::Flush_Unit(io::Console_Out);
    std::string line;
    if (io::Read_Record(io::Console_In, line) != 0) {
        // The end of the input ends the program from any prompt, as a normal end.
        io::Write_Record(io::Console_Out, "");
        End();
    }
    return line;
}

void Console::Refused_File(std::string_view message)
{
    Line(message);
    ++refused_files;
}

void Console::End() { halvane::program::Stop_Program(refused_files > 0 ? 1 : 0); }

std::string Console::Read_Text(std::size_t n) { return text::Pad(Read_Line(), n); }

std::string Console::Ask_Text(std::string_view prompt, std::size_t n)
{
    Prompt(prompt);
    return Read_Text(n);
}

int Console::Ask_Integer(std::string_view prompt)
{
    int value = 0;
    Ask_List(prompt, {value});
    return value;
}

void Console::Ask_List(std::string_view prompt, std::initializer_list<io::In_Item> items)
{
    for (;;) {
        Prompt(prompt);
        const int status = io::Read_List(io::Console_In, items);
        // Any other non-zero status falls through to the loop and prompts again.
        if (status == 0) return;
        if (status == io::Iostat_End || status == io::Iostat_Read_Failed) {
            io::Write_Record(io::Console_Out, "");
            End();
        }
    }
}

bool Console::Ask_Yes(std::string_view prompt)
{
    // Only one character is kept, so "yes" counts as "y", while an empty line is padded to a blank
    // and means no.
    const std::string answer = Ask_Text(prompt, 1);
    return answer == "Y" || answer == "y";
}

void Console::Pause(std::string_view t) { halvane::messages::Pause_For_Enter(t); }

}  // namespace bremtok::keltam
