// glinkval: the window front end of Linkval (its kvf input edited, imported from CIF, run, shown).
#include "halvane/base/program.h"
#include "tools/glinkval/main_window.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  glinkval                 opens the main window",
    "  glinkval file            opens the window on the kvf file of the name cut at its first \".\"",
    "  glinkval --help | -h     prints this text (no window)",
    "  glinkval --version       prints the suite's version (no window)",
    "Settings (read only): the VESTA key of $HOME/.bks/tvk.set.",
};

}  // namespace

int main(int argc, char** argv)
{
    int status = 0;
    const int stopped = halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("glinkval", argc, argv, Usage_Lines);
        status = bremtok::glinkval::Glinkval_Main(argc, argv);
    });
    return stopped != 0 ? stopped : status;
}
