// Lodsen: the editor of control files in a window.
#include "editor/main_program.h"
#include "halvane/base/program.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Lodsen                 opens the window without a job",
    "  Lodsen file[.pcr]      opens the window on the control file",
    "  Lodsen --help | -h     prints this text (no window)",
    "  Lodsen --version       prints the suite's version (no window)",
    "Settings: $HOME/.bks/lodsen.set (editor, refinement program, last directory, tools).",
};

}  // namespace

// Run_Program is handed the whole start as one callable, and the capture by reference holds
// because argc and argv live in main.
int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // Comes before the editor's main program, so the words for help and version are looked at
        // while no window is open.
        halvane::program::Answer_Usage_Words("Lodsen", argc, argv, Usage_Lines);
        bremtok::editor::Lodsen_Main_Program(argc, argv);
    });
}
