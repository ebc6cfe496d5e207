// Vistrom: the suite's 3D structure viewer.
#include "halvane/base/program.h"
#include "viewer/viewer_main.h"

namespace {

// Letter case in the suffix is free: Structure_Name tests the upper-case name, so "a.kvf" stays as
// it is and "a" becomes "a.vsr".
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Vistrom                      opens the viewer without a structure",
    "  Vistrom file[.vsr|.kvf]      opens it on the structure file (.vsr appended when neither is given)",
    "  Vistrom --help | -h          prints this text (no window)",
    "  Vistrom --version            prints the suite's version (no window)",
};

}  // namespace

int main(int argc, char** argv)
{
    // The usage words go first: Viewer_Main opens windows, which --help and --version must not
    // need.
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Vistrom", argc, argv, Usage_Lines);
        bremtok::vistrom::Viewer_Main(argc, argv);
    });
}
