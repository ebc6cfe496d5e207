// Sgprobe: the possible space groups of a crystal from its powder or single-crystal reflections.
#include "halvane/base/program.h"
#include "tools/sgprobe/sgprobe_dialog.h"

int main(int argc, char** argv)
{
    int status = 0;
    const int stopped = halvane::program::Run_Program([&] { status = bremtok::sgprobe::Sgprobe_Main(argc, argv); });
    return stopped != 0 ? stopped : status;
}
