// Symview: the space-group symmetry calculator.
#include "halvane/base/program.h"
#include "tools/symview/symview_window.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Symview                      the space-group symmetry calculator in a window: a group from",
    "                               its symbol, number or generators in any setting, its",
    "                               operators, Wyckoff positions, reflection conditions, orbits",
    "                               and cell metrics",
    "  Symview --help | -h          prints this text",
    "  Symview --version            prints the suite's version",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // The command-line words are dealt with before Symview_Main, which opens the window and
        // returns only when its message loop has ended. In the other order, --help or --version
        // would wait until the user had closed the calculator.
        halvane::program::Answer_Usage_Words("Symview", argc, argv, Usage_Lines);
        bremtok::symview::Symview_Main();
    });
}
