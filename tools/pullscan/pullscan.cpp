// Pullscan: retrieves numors of one instrument and writes them as pattern files or hkl grids.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/pullscan/pullscan_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] { bremtok::pullscan::Pullscan_Main(args); });
}
