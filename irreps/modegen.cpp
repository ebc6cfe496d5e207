// Modegen: representation analysis of magnetic and displacive structures.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "irreps/modegen_program.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] { bremtok::irreps::Modegen_Main(words); });
}
