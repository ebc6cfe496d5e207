// tvk: the suite's launcher tool bar.
#include "halvane/base/program.h"
#include "launcher/main_window.h"

namespace {

// Hands the command line to the launcher's main function, after answering the help and version
// words with these lines.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  tvk                          opens the tool bar in the last working directory",
    "  tvk [dir/]file.ext [word]    opens it on file.ext (its code and type), in dir when given",
    "  tvk --help | -h              prints this text (no window)",
    "  tvk --version                prints the suite's version (no window)",
    "Settings: $HOME/.bks/tvk.set (Windows: tvk.set in the suite directory).",
};

}  // namespace

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        // Has to precede Launcher_Main, since the usage words are to be answered without a window.
        halvane::program::Answer_Usage_Words("tvk", argc, argv, Usage_Lines);
        bremtok::launcher::Launcher_Main(argc, argv);
    });
}
