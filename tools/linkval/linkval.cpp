// Linkval: distances, bond-valence sums and bond-valence maps of a structure from a kvf or CIF file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/linkval/linkval_run.h"

namespace {

// The texts follow Read_Input: code.kvf wins when both files exist, so "Linkval abc.cif" is cut to
// abc and still reads abc.kvf if there is one.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Linkval                      asks for the code of the files",
    "  Linkval code                 distances and bond-valence sums of the structure in code.kvf",
    "                               (or, when there is none, code.cif, then written as KVF_file.kvf)",
    "  Linkval --help | -h          prints this text",
    "  Linkval --version            prints the suite's version",
    "Results: code.bvs (listing), code_gen.cif and code_str.vesta (the structure), and either",
    "code_sum.bvs (summary) or the map the kvf file asks for: code.map, code_bvel.pgrid.",
};

}  // namespace

// Usage words are answered before Linkval_Main, which would take "--help" as a file code.
int main(int argc, char** argv)
{
    // Skips the program name; with argc 0 the range stays empty instead of starting past its end.
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Linkval", args, Usage_Lines);
        bremtok::linkval::Linkval_Main(args);
    });
}
