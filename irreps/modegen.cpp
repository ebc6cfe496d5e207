// Modegen: representation analysis of magnetic and displacive structures.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "irreps/modegen_program.h"

namespace {

// Takes the words of the command line, lets Answer_Usage_Words reply to the help and version words
// with the text below, and hands the same words to Modegen_Main, all inside Run_Program.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Modegen                      asks for the code of the input file",
    "  Modegen code                 representation analysis of code.kvf (or, when there is none,",
    "                               code.smb)",
    "  Modegen file.ext             the same on the input file named with its extension; the code",
    "                               is the name before the extension",
    "  Modegen --help | -h          prints this text",
    "  Modegen --version            prints the suite's version",
    "Results: code.mdg (listing), code.brk (the symmetry and basis-function lines for a control",
    "file).",
};

}  // namespace

int main(int argc, char** argv)
{
    // argv[0], the program's own name, is left out, so words[0] is the input code. Without
    // arguments the list is empty and Modegen_Main asks for the code.
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Modegen", words, Usage_Lines);
        bremtok::irreps::Modegen_Main(words);
    });
}
