// Normix: single-crystal data reduction (indices, absences, equivalents, k-vectors, twins) to a .int file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/normix/normix_run.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] { bremtok::normix::Run_Normix(words); });
}
