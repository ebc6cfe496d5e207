// Heatwalk: global optimisation of a crystal structure by simulated annealing against combined
// cost functions described in a .kvf file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "optimiser/heatwalk_run.h"
#include "optimiser/heatwalk_start.h"
#include "optimiser/program_state.h"

namespace {

// Runs the program in two steps that share the global program state: Start_Heatwalk takes the
// command words and must come first, then Run_Heatwalk anneals and writes the results. Both run
// inside Run_Program, after the usage words have been answered.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Heatwalk                     asks for the code of the files",
    "  Heatwalk code                optimises the structure of code.kvf (code may end in .kvf) by",
    "                               simulated annealing against the cost functions the file gives",
    "  Heatwalk --help | -h         prints this text",
    "  Heatwalk --version           prints the suite's version",
    "Results: code.out (listing), code_sol.kvf (the best configuration; code_sol01.kvf, ... for",
    "several configurations), code_gen.cif and code.vesta (the final structure).",
};

}  // namespace

int main(int argc, char** argv)
{
    // Drops the program name. With argc 0 both ends fall on argv itself, so the list is empty
    // rather than starting past the end.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Heatwalk", words, Usage_Lines);
        namespace opt = bremtok::optimiser;
        opt::Start_Heatwalk(words);
        opt::Run_Heatwalk();
    });
}
