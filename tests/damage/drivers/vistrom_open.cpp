// Vistrom's File > Open on the file named: Read_VSR_File, the routine the command calls, with
// the box's text (the refusal, or the warning of a file read whole) on the console.
#include <cstdio>
#include <string>

#include "viewer/structure_file.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: vistrom_open file\n", stderr);
        return 2;
    }
    bremtok::vistrom::Quaternion view{};
    std::string warning;
    const std::string fault = bremtok::vistrom::Read_VSR_File(argv[1], &view, std::nullopt, &warning);
    std::puts((fault.empty() ? warning : fault).c_str());
    return fault.empty() ? 0 : 1;
}
