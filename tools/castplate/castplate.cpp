// Castplate: magnetic CIF files (one, or a .buf list of them) to magnetic control-file templates.
#include <string>
#include <vector>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "tools/castplate/castplate_run.h"

namespace {

// Answers the usage words, passes the remaining command line to Run_Castplate and ends the program
// with the status it returns.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Castplate code               writes code.pcr, a magnetic control-file template for the",
    "                               magnetic CIF code.mcif (code may end in .mcif)",
    "  Castplate list.buf           the same for each magnetic CIF the list file names, one a line",
    "  Castplate --help | -h        prints this text",
    "  Castplate --version          prints the suite's version",
    "Started without a file name it says so and ends. At its end the program waits for Enter.",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // The program's own name is skipped, and an argc of 0 gives an empty list instead of a
        // range starting past its end.
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        halvane::program::Answer_Usage_Words("Castplate", args, Usage_Lines);
        const int status = bremtok::castplate::Run_Castplate(args);
        // The pause comes after the run but before the stop, so the messages stay readable in a
        // console window that closes with the program, and the status is kept for the end.
        halvane::messages::Pause_For_Enter(" => Press <enter> to finish ");
        halvane::program::Stop_Program(status);
    });
}
