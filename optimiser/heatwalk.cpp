// Heatwalk: global optimisation of a crystal structure by simulated annealing against combined
// cost functions described in a .kvf file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "optimiser/heatwalk_run.h"
#include "optimiser/heatwalk_start.h"
#include "optimiser/program_state.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + (argc > 0 ? argc : 0));
    return halvane::program::Run_Program([&] {
        namespace opt = bremtok::optimiser;
        opt::Start_Heatwalk(words);
        opt::Run_Heatwalk();
    });
}
