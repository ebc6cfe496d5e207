// Pendrake: the pattern plotting program.
#include "halvane/base/program.h"
#include "plotter/core/main_program.h"

namespace {

// Starts the program: main gives Run_Program one callable, which offers the command line and this
// text to Answer_Usage_Words before Pendrake_Main takes the same arguments.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Pendrake                        opens the window with its start screen",
    "  Pendrake file.ext [width height [x y [format]]]",
    "                                  opens the window on a profile (prf, pkl) or pattern file",
    "                                  (format: a pattern file's, as the format box names it)",
    "  Pendrake --help | -h            prints this text (no window)",
    "  Pendrake --version              prints the suite's version (no window)",
    "Settings: $HOME/.bks/pdrk050.set, pendrake.dir and pendrake.mlf (the recent files).",
};

}  // namespace

int main(int argc, char** argv)
{
    // The lambda holds argc and argv by reference, so it must run while main is still active;
    // Run_Program's result becomes the exit status.
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Pendrake", argc, argv, Usage_Lines);
        bremtok::pendrake::Pendrake_Main(argc, argv);
    });
}
