// wbrk2k: the refinement program in a window.
#include "halvane/base/program.h"
#include "refinement/gui/main_program.h"

namespace {

// Holds the usage text and the program's entry point: main runs one lambda inside Run_Program,
// which passes the command line first to Answer_Usage_Words and then to GUI_Main_Program, and
// returns Run_Program's result as the exit status.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  wbrk2k                       opens the window; the job is chosen with Load",
    "  wbrk2k code [data]           opens the window and refines code.pcr at once (on the data file",
    "                               given, the one the control file names, or one chosen)",
    "  wbrk2k seq code data first last [prf hkl mic dis calc [n]]",
    "  wbrk2k cyc ...               opens the window and runs the sequential mode over the data",
    "                               files data<first> to data<last>",
    "  wbrk2k --help | -h           prints this text (no window)",
    "  wbrk2k --version             prints the suite's version (no window)",
    "Results: code.sum (summary), code.out (listing), code.prf (profiles), code.pcr (refined).",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // Has to come before GUI_Main_Program: the usage text promises that --help and --version
        // open no window.
        halvane::program::Answer_Usage_Words("wbrk2k", argc, argv, Usage_Lines);
        bremtok::gui::GUI_Main_Program(argc, argv);
    });
}
