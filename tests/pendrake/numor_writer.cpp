// Writes numors into a folder for the fixtures that scripts/make_pendrake_numor_fixtures.sh makes
// of them: R7M powder numors of the given numbers, or with --j7 one J7 area-detector omega scan.
//   pendrake_numor_writer FOLDER NUMOR...
//   pendrake_numor_writer --j7 FOLDER NUMOR
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

#include "pullscan/j7_scan.h"
#include "r7m_numor.h"

namespace {

// Three frames of 32 x 32 pixels on a flat ground of 10 + the frame's number: one spot centred on
// pixel column 20, row 12 of the second frame (5000 counts at its top, 1.5 pixels wide).
std::string J7_Text(int numor)
{
    bremtok_test::J7_Scan s;
    s.numor = numor;
    s.frames = 3;
    s.ub = {{{0.101, 0.012, -0.034}, {-0.021, 0.118, 0.027}, {0.041, -0.016, 0.132}}};
    s.wavelength = 1.2;
    s.gamma = 40.0;
    s.omega0 = 10.0;
    s.hkl_min = {1.6, -0.4, 2.5};
    return s.Text([](int p, int k) {
        const int column = (p - 1) % 32 + 1, row = (p - 1) / 32 + 1;
        const double r2 = (column - 20) * (column - 20) + (row - 12) * (row - 12);
        const double spot = k == 2 ? 5000.0 * std::exp(-r2 / (2 * 1.5 * 1.5)) : 0.0;
        return 10 + k + static_cast<int>(std::lround(spot));
    });
}

std::string Name(int numor)
{
    char name[16];
    std::snprintf(name, sizeof name, "%06d", numor);
    return name;
}

}  // namespace

int main(int argc, char** argv)
{
    const bool j7 = argc >= 2 && std::string(argv[1]) == "--j7";
    if (argc < (j7 ? 4 : 3)) {
        std::fprintf(stderr, "usage: pendrake_numor_writer [--j7] FOLDER NUMOR...\n");
        return 2;
    }
    const std::string folder = argv[j7 ? 2 : 1];
    for (int i = j7 ? 3 : 2; i < argc; ++i) {
        const int numor = std::stoi(argv[i]);
        if (j7) std::ofstream(folder + "/" + std::to_string(numor)) << J7_Text(numor);
        else std::ofstream(folder + "/" + Name(numor)) << pendrake_test::R7M_Numor_Text(numor);
    }
}
