// Phasemill: turns a CIF file, or a .buf list of structure files, into a new control file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/phasemill/phasemill_run.h"

namespace {

// Drops the program name from the command line, lets the usage words be answered first, and hands
// the remaining words to Run_Phasemill inside Run_Program.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Phasemill code.cif [irf [file]]",
    "                               writes code.pcr, a new control file with the phase of the CIF",
    "                               file; irf is its resolution code (0: none) and file the",
    "                               instrumental resolution file it names",
    "  Phasemill list.buf [irf [file]]",
    "                               the same with a phase for each structure file the list names,",
    "                               one a line (code: the name before .buf)",
    "  Phasemill --help | -h        prints this text",
    "  Phasemill --version          prints the suite's version",
    "Started without a file name it says so and waits for Enter.",
};

}  // namespace

int main(int argc, char** argv)
{
    // With argc 0 both ends of the range equal argv and words is empty, instead of a range that
    // starts past its end.
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] {
        // Comes first, since Run_Phasemill would take --help for a name without .buf or .cif and
        // stop at the prompt.
        halvane::program::Answer_Usage_Words("Phasemill", words, Usage_Lines);
        bremtok::phasemill::Run_Phasemill(words);
    });
}
