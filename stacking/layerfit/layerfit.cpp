// Layerfit: the stacking-fault program: reads an .lfit input file and simulates the faulted
// crystal's powder pattern, a streak of reciprocal space or a selected-area pattern.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "stacking/layerfit/layerfit_run.h"

namespace {

// Answer_Usage_Words takes the text as separate lines. The naming rules told here are carried out
// by Input_Code and Output_Name in layerfit_run.cpp, so a change to either has to be made in this
// text too.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Layerfit                     asks for the complete name of the input file",
    "  Layerfit code.lfit           simulates (powder pattern, streak or selected-area pattern) or",
    "                               refines the faulted crystal the input file describes",
    "  Layerfit file.cif n t        writes file.lfit, an input file for the structure of file.cif",
    "                               with n layer types and a slab thickness t",
    "  Layerfit --help | -h         prints this text",
    "  Layerfit --version           prints the suite's version",
    "Results: code.out (listing) and code.dat (the calculated pattern or streak), as code1.out,",
    "code1.dat, ... unless the input file asks to replace them, and code_new.lfit after a",
    "refinement; a code ending in _new writes under the code without it.",
    "At its end the program waits for Enter.",
};

}  // namespace

int main(int argc, char** argv)
{
    // The program's own name is left out, so words[0] is the input file and an empty list means
    // that none was given.
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        // Comes before Layerfit_Main, which would take a word such as --help for the name of an
        // input file.
        halvane::program::Answer_Usage_Words("Layerfit", words, Usage_Lines);
        bremtok::layerfit::Layerfit_Main(words);
    });
}
