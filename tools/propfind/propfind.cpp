// Propfind: searches the propagation vector of a modulated structure from satellite positions.
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <string_view>

#include "halvane/base/format.h"
#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "halvane/base/whole_file.h"
#include "tools/propfind/k_search.h"
#include "tools/propfind/sat_file.h"

namespace {

namespace io = halvane::io;
using namespace bremtok::propfind;

// The default names propfind.sat and propfind.kup stand here as text only; Run passes the same
// names to Ask, so a change has to be made in both places.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Propfind                     asks for the input file (default propfind.sat) and the output",
    "                               file (default propfind.kup)",
    "  Propfind code                searches the propagation vector from the satellites listed in",
    "                               code.sat and writes the result to code.kup",
    "  Propfind file.ext            the same on the input file named with its extension; the",
    "                               result goes to file.kup",
    "  Propfind --help | -h         prints this text",
    "  Propfind --version           prints the suite's version",
    "At its end the program waits for Enter.",
};

// Returns the typed answer, or the fallback when the answer is blank or the read fails, so end of
// input on the console counts as accepting the default.
std::string Ask(std::string_view prompt, std::string_view fallback)
{
    io::Write_Text(io::Console_Out, prompt);
    // The prompt has no line end, so it is flushed to be visible before the read waits.
    io::Flush_Unit(io::Console_Out);
    std::string answer;
    if (io::Read_Record(io::Console_In, answer) != 0) answer.clear();
    if (answer.size() > 1024) answer.resize(1024);
    // Only trailing spaces are cut: "  a.sat  " becomes "  a.sat", and an answer of nothing but
    // spaces becomes empty and yields the fallback.
    const auto e = answer.find_last_not_of(' ');
    answer = e == std::string::npos ? std::string() : answer.substr(0, e + 1);
    return answer.empty() ? std::string(fallback) : answer;
}

// Equal text settles it at once; otherwise the file system is asked, which also catches two
// spellings of one file, such as a.sat and ./a.sat. With the error code overload a failed query
// gives false instead of throwing, so an output file that does not exist yet counts as different.
bool Same_File(const std::string& a, const std::string& b)
{
    std::error_code ec;
    return a == b || std::filesystem::equivalent(a, b, ec);
}

// Waits for Enter before stopping, so messages written just before stay readable in a console
// window that closes with the program.
[[noreturn]] void Finish(int status)
{
    halvane::messages::Pause_For_Enter(" => Press <enter> to finish ");
    halvane::program::Stop_Program(status);
}

void Search(const Sat_File_Names& names, int lu, std::clock_t start);

void Run(int argc, char** argv)
{
    halvane::program::Answer_Usage_Words("Propfind", argc, argv, Usage_Lines);
    for (std::string_view l : {"", "", "   *******************************************",
                               "   *            PROGRAM Propfind             *",
                               "   *******************************************",
                               "      Bremtok suite, version January 2009", ""})
        io::Write_Record(io::Console_Out, l);

    Sat_File_Names names;
    const std::string arg = argc > 1 ? argv[1] : "";
    // An argument that is empty or only spaces counts as none and leads to the two questions.
    if (arg.find_first_not_of(' ') != std::string::npos) {
        names = File_Names_From_Argument(arg);
    } else {
        names.input = Ask(" => Name of the  input file: ", "propfind.sat");
        names.output = Ask(" => Name of the output file: ", "propfind.kup");
    }
    const std::clock_t start = std::clock();

    // The listing must never replace the file it is read from.
    if (Same_File(names.input, names.output)) {
        io::Write_Record(io::Console_Out, " => The output file " + names.output + " is the input file: give another name");
        Finish(1);
    }
    const int lu = io::Lowest_Free_Unit();
    // Without a free unit the open is not tried; both cases end with the same message.
    if (lu < 0 || io::Open_Whole_File(lu, names.output) != 0) {
        io::Write_Record(io::Console_Out, " => " + io::Cannot_Open_Message(names.output));
        Finish(1);
    }

    // A failed run leaves an earlier listing as it was: the new one is dropped, not renamed over it.
    try {
        Search(names, lu, start);
    } catch (...) {
        // Search closes the unit itself near its end, so an exception may arrive with it already
        // closed.
        if (io::Is_Unit_Open(lu)) io::Close_Unit(lu, true);
        throw;
    }
}

void Search(const Sat_File_Names& names, int lu, std::clock_t start)
{
    Sat_Job job;
    // The reader has named the file and its fault: a line of no content after it would hide it.
    if (Read_Sat_File(names.input, job, lu) != 0) Finish(1);
    Search_K_Vectors(job, lu);
    const float t = static_cast<float>(std::clock() - start) / static_cast<float>(CLOCKS_PER_SEC);
    // The times go to console and listing alike, so this has to come before the unit is closed. A
    // run of 180 CPU-seconds prints 180.00, 3.00 and 0.05.
    for (int u : {io::Console_Out, lu}) {
        io::Write_Record(u, "");
        io::Write_Record(u, "                  Total CPU-Time ");
        io::Write_Record(u, "");
        io::Write_Formatted(u, "(a,f14.2)", {"             CPU-seconds: ", t});
        io::Write_Formatted(u, "(a,f14.2)", {"             CPU-minutes: ", t / 60.0f});
        io::Write_Formatted(u, "(a,f14.2)", {"             CPU-hours  : ", t / 3600.0f});
    }
    // The close result is stored first because, written inside the condition, the close would be
    // skipped once an earlier write had failed. Either failure gives status 1.
    const bool closed = io::Close_Unit(lu) == 0;
    if (halvane::program::Writes_Failed() || !closed) Finish(1);
    Finish(0);
}

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] { Run(argc, argv); });
}
