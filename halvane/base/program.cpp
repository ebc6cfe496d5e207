// Program stops, the common main wrapper and the words every program answers.
#include "halvane/base/program.h"

#include <cstdio>
#include <new>
#include <vector>

#include "halvane/base/suite_directory.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"

namespace halvane::program {

void Stop_Program(int status) { throw Program_Stop{status}; }

namespace {

bool Name_Failed_Writes()
{
    for (const std::string& text : io::Take_Unnamed_Failed_Writes()) io::Write_Record(io::Console_Out, " => " + text);
    return !io::Failed_Writes().empty();
}

}  // namespace

bool Writes_Failed()
{
    io::Flush_All_Units();
    return Name_Failed_Writes();
}

void Stop_If_Writes_Failed()
{
    if (Writes_Failed()) Stop_Program(1);
}

int Run_Program(const std::function<void()>& body)
{
    // Before any file: a signal may come at any write.
    io::Install_Ending_Handlers();
    io::Clear_Failed_Writes();
    int status = 0;
    try {
        body();
    } catch (const Program_Stop& stop) {
        status = stop.status;
    } catch (const std::bad_alloc&) {
        io::Write_Record(io::Console_Out, " => Not enough memory: the program stops here.");
        status = 2;
    }
    // A stop in error leaves the old files of whatever was being written whole.
    io::Close_All_Units(status != 0);
    // A run whose files are not whole did not end normally, whatever its writers made of it.
    if (Name_Failed_Writes() && status == 0) status = 1;
    return status;
}

std::string_view Suite_Version() { return BREMTOK_VERSION; }

namespace {

// Where a user reads further: the suite's documents and examples.
std::string Documents_Line()
{
    const std::string dir = suite::Documents_Directory();
    if (dir.empty()) return "The suite's documents are not found: looked for in " + suite::Documents_Folders_Text();
    return "The suite's documents (README.md, docs/, examples/): " + dir;
}

}  // namespace

void Answer_Usage_Words(std::string_view program, std::span<const std::string> words,
                        std::span<const char* const> usage_lines)
{
    // The first of the words decides; none of them is ever a file name.
    for (const std::string& w : words) {
        if (w == "--help" || w == "-h") {
            for (const char* line : usage_lines) io::Write_Record(io::Console_Out, line);
            io::Write_Record(io::Console_Out, Documents_Line());
            Stop_Program(0);
        }
        if (w == "--version") {
            io::Write_Record(io::Console_Out,
                             std::string(program) + " (Bremtok suite) version " + std::string(Suite_Version()));
            Stop_Program(0);
        }
    }
}

void Answer_Usage_Words(std::string_view program, int argc, char** argv, std::span<const char* const> usage_lines)
{
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    Answer_Usage_Words(program, words, usage_lines);
}

}  // namespace halvane::program
