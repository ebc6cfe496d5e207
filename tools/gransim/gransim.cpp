// Gransim: powder patterns calculated from a structure, optionally on a random supercell.
#include "halvane/base/program.h"
#include "tools/gransim/gransim_window.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Gransim                      the powder-pattern calculator in a window: a structure from a",
    "                               kvf or CIF job file or typed in, X-rays or neutrons, the",
    "                               resolution, range and sizes, optionally a supercell with",
    "                               atoms displaced at random; the pattern opens in Pendrake",
    "  Gransim --help | -h          prints this text",
    "  Gransim --version            prints the suite's version",
};

}  // namespace

int main(int argc, char** argv)
{
    // The lambda captures by reference, so argc and argv are still main's own when it runs; what
    // Run_Program returns becomes the exit status.
    return halvane::program::Run_Program([&] {
        // Comes first so that the usage words are looked at before the space-group table is loaded
        // or a window opened.
        halvane::program::Answer_Usage_Words("Gransim", argc, argv, Usage_Lines);
        // Returns once the message loop ends.
        bremtok::gransim::Gransim_Main();
    });
}
