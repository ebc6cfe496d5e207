// Keltam: the console crystallographic calculator.
#include "halvane/base/program.h"
#include "tools/keltam/console.h"
#include "tools/keltam/menus.h"

namespace {

// Starts the calculator: the command line is checked for the usage words first, then the menus
// take over the console.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Keltam                       the crystallographic calculator: menus on the console, answers",
    "                               typed on the keyboard; the files it reads and writes are named",
    "                               in the answers",
    "  Keltam --help | -h           prints this text",
    "  Keltam --version             prints the suite's version",
};

}  // namespace

int main(int argc, char** argv)
{
    // Declared outside the lambda, which captures it by reference, so the console lives for as
    // long as Run_Program is running the session.
    bremtok::keltam::Console con;
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Keltam", argc, argv, Usage_Lines);
        bremtok::keltam::Keltam_Main(con);
    });
}
