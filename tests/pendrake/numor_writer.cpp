// Writes the R7M numors of the given numbers into a folder, for the compressed fixtures that
// scripts/make_pendrake_numor_fixtures.sh makes of them.
//   pendrake_numor_writer FOLDER NUMOR...
#include <cstdio>
#include <fstream>
#include <string>

#include "r7m_numor.h"

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pendrake_numor_writer FOLDER NUMOR...\n");
        return 2;
    }
    for (int i = 2; i < argc; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "%06d", std::stoi(argv[i]));
        std::ofstream(std::string(argv[1]) + "/" + name) << pendrake_test::R7M_Numor_Text(std::stoi(argv[i]));
    }
}
