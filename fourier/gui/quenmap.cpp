// Quenmap: the window front end of fourier (command files, runs, maps).
#include "fourier/gui/graphics_window.h"
#include "fourier/gui/main_window.h"
#include "fourier/gui/view_dialogs.h"
#include "fourier/gui/view_commands.h"
#include "halvane/base/program.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Quenmap                   opens the main window in the last working directory",
    "  Quenmap file.inp          runs fourier on the command file and loads its map",
    "  Quenmap file.bin|.asc|.map  loads the map",
    "  Quenmap --help | -h       prints this text (no window)",
    "  Quenmap --version         prints the suite's version (no window)",
    "Settings: $HOME/.bks/quenmap.set; last directory: $HOME/.quenmap_dir.",
};

}  // namespace

int main(int argc, char** argv)
{
    // What Run_Program returns becomes the exit status of the process; the lambda itself returns
    // nothing.
    return halvane::program::Run_Program([&] {
        // Answered before the hook and the installers below, so a help or version request is dealt
        // with before any window code is set up.
        halvane::program::Answer_Usage_Words("Quenmap", argc, argv, Usage_Lines);
        // Quenmap_Main comes last: the graphics window hook, the dialogs and the commands have to
        // be in place when it starts.
        bremtok::quenmap::Routines().Graphics_Window = bremtok::quenmap::Graphics_Window;
        bremtok::quenmap::Install_View_Dialogs();
        bremtok::quenmap::Install_View_Commands();
        bremtok::quenmap::Quenmap_Main(argc, argv);
    });
}
