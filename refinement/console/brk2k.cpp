// brk2k: the console refinement program.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "refinement/engine/shell/shell.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] { bremtok::engine::Main_Program(words); });
}
