// Linkval: distances, bond-valence sums and bond-valence maps of a structure from a kvf or CIF file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/linkval/linkval_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] { bremtok::linkval::Linkval_Main(args); });
}
