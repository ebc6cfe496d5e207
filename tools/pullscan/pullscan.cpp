// Pullscan: retrieves numors of one instrument and writes them as pattern files or hkl grids.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/pullscan/pullscan_run.h"

namespace {

// Shown for --help and -h. Pullscan_Main answers an empty command line through Write_Usage
// instead, so an option changed here may need changing there too.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Pullscan                     prints the list of all arguments, with examples",
    "  Pullscan -ins instrument -num n1 [n2 [step]] -dir path [options]",
    "                               retrieves the numors n1 to n2 of the instrument from the",
    "                               directory and writes them as pattern files or hkl grids",
    "  Pullscan -fil file           takes the arguments from the file, one command line a line",
    "  Pullscan --help | -h         prints this text",
    "  Pullscan --version           prints the suite's version",
    "Results: the pattern files (named after -cod, else the instrument), pullscan.log (the run),",
    "code.buf (the list of files, when there are more than five) and, with -inf only,",
    "info_data_instrument.inf.",
};

}  // namespace

int main(int argc, char** argv)
{
    // With argc 0, argv + 1 would lie beyond argv + argc and the range would run backwards, so the
    // test gives an empty list. With argc 3 the list holds argv[1] and argv[2].
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] {
        // Comes before Pullscan_Main, which takes the whole list as run arguments.
        halvane::program::Answer_Usage_Words("Pullscan", args, Usage_Lines);
        bremtok::pullscan::Pullscan_Main(args);
    });
}
