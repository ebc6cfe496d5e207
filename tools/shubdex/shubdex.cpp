// Shubdex: information on the magnetic space groups from console menus.
#include "halvane/base/program.h"
#include "tools/shubdex/shubdex_menus.h"

namespace {

// Runs the Shubdex console program: main hands Run_Program one callable, which passes the command
// line to Answer_Usage_Words with the text below and then enters the menus.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Shubdex                      menus on the console on the 1651 magnetic space groups of the",
    "                               suite's database; every full description also goes to",
    "                               shubdex_results.txt in the working directory",
    "  Shubdex --help | -h          prints this text",
    "  Shubdex --version            prints the suite's version",
};

}  // namespace

int main(int argc, char** argv)
{
    // The usage words are looked at first, before Shubdex_Main reads the database or opens the
    // results file.
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Shubdex", argc, argv, Usage_Lines);
        bremtok::shubdex::Shubdex_Main();
    });
}
