// Links the plotting program's core alone, with the engine's job stage for the packed reflection
// codes and none of the later stages: reads the profile file named by the argument and exits 0
// when it reads. It builds only while the core needs nothing of the engine beyond that stage.
#include <string>

#include "plotter/core/prf_reader.h"

int main(int argc, char** argv)
{
    if (argc < 2) return 2;
    bremtok::pendrake::Diffraction_Pattern_Type pattern;
    bremtok::pendrake::Profile_Info info;
    bool failed = true;
    std::string message(200, ' ');
    bremtok::pendrake::Read_Prf_File(argv[1], pattern, info, failed, message);
    return failed ? 1 : 0;
}
