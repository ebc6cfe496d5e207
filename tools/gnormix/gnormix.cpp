// gnormix: the window front end of Normix, editing its .red input, running it and showing its files.
#include "halvane/base/program.h"
#include "tools/gnormix/main_window.h"

namespace {

// The text is handed to Answer_Usage_Words as it stands, so a change to the options, to Save and
// Run or to the View menu needs a change here too.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  gnormix                      opens the window with an empty data-reduction input",
    "  gnormix [dir/]file.red       opens the window on that input file, its folder made current",
    "  gnormix --help | -h          prints this text",
    "  gnormix --version            prints the suite's version",
    "Save writes code.red; Run saves the form's edits into code.red, starts Normix on it and",
    "shows code.out; the View",
    "menu shows the input and Normix's .out, .int and .rej files.",
};

}  // namespace

// The usage words are dealt with before Gnormix_Main is entered. Its status leaves the lambda
// through the captured variable, and a nonzero result of Run_Program takes precedence over it.
int main(int argc, char** argv)
{
    int status = 0;
    const int stopped = halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("gnormix", argc, argv, Usage_Lines);
        status = bremtok::gnormix::Gnormix_Main(argc, argv);
    });
    return stopped != 0 ? stopped : status;
}
