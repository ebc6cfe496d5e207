// Sgprobe: the possible space groups of a crystal from its powder or single-crystal reflections.
#include "halvane/base/program.h"
#include "tools/sgprobe/sgprobe_dialog.h"

namespace {

// Starts Sgprobe: main lets the usage words be answered first, then runs the windowed program
// inside halvane's program runner.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Sgprobe                      opens the window on the keyword file chosen there",
    "  Sgprobe [dir/]file[.kvf]     opens it on the keyword file (.kvf appended to a name without",
    "                               a point) in the folder named; the listing goes to code.spg",
    "  Sgprobe --help | -h          prints this text (no window)",
    "  Sgprobe --version            prints the suite's version (no window)",
};

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    const int stopped = halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Sgprobe", argc, argv, Usage_Lines);
        status = bremtok::sgprobe::Sgprobe_Main(argc, argv);
    });
    // A nonzero result of Run_Program goes before the window's own status, which is still 0 when
    // the lambda ends before Sgprobe_Main has returned.
    return stopped != 0 ? stopped : status;
}
