// Phasemill: turns a CIF file, or a .buf list of structure files, into a new control file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/phasemill/phasemill_run.h"

int main(int argc, char** argv)
{
    std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] { bremtok::phasemill::Run_Phasemill(words); });
}
