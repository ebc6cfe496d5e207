// Layerfit: the stacking-fault program: reads an .lfit input file and simulates the faulted
// crystal's powder pattern, a streak of reciprocal space or a selected-area pattern.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "stacking/layerfit/layerfit_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] { bremtok::layerfit::Layerfit_Main(words); });
}
