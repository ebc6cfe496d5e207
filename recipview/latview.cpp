// Latview: the reciprocal-space visualiser.
#include "halvane/base/program.h"
#include "recipview/main_window.h"

namespace {

// Answers the usage words or runs the visualiser, both inside Run_Program.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Latview              opens the main window in the last working directory",
    "  Latview path/file    starts the file selector in the file's directory (nothing is opened)",
    "  Latview --help | -h  prints this text (no window)",
    "  Latview --version    prints the suite's version (no window)",
    "Settings: $HOME/.bks/latv.set (the last working directory).",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // This comes before Latview_Main, which opens the window, so that --help and --version can
        // be answered without one.
        halvane::program::Answer_Usage_Words("Latview", argc, argv, Usage_Lines);
        bremtok::latview::Latview_Main(argc, argv);
    });
}
