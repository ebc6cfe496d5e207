// Spintab: the magnetic symmetry calculator.
#include "halvane/base/program.h"
#include "tools/spintab/spintab_window.h"

namespace {

// Starts the calculator: main hands Run_Program a function that deals with the usage words and
// then runs the window.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Spintab                      the magnetic symmetry calculator in a window: groups of the",
    "                               suite's magnetic database, their operators, orbits, families",
    "                               and cell metrics; answers logged in Shubdex.txt on request",
    "  Spintab --help | -h          prints this text",
    "  Spintab --version            prints the suite's version",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // Stands before Spintab_Main, so the command line is looked at before any window opens.
        halvane::program::Answer_Usage_Words("Spintab", argc, argv, Usage_Lines);
        bremtok::spintab::Spintab_Main();
    });
}
