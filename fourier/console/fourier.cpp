// fourier: the console Fourier-map program.
#include <string>
#include <vector>

#include "fourier/console/fourier_main.h"
#include "halvane/base/program.h"

namespace {

// The extensions and defaults named here are those Derive_File_Names sets, so a change there needs
// one here.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  fourier                      asks for the input and output files",
    "  fourier code [listing]       calculates the Fourier map that the command file code.inp (or",
    "                               code, when it has an extension) asks for; the listing goes to",
    "                               listing (.fout added without an extension) or code.fout",
    "  fourier --help | -h          prints this text",
    "  fourier --version            prints the suite's version",
    "Reads the reflection file the command file names (default code.fou). Results: the listing,",
    "code.pks (peaks, with SCAN), code.bin (the map, with FILE BIN), code.vts, code.pgrid and",
    "code.pdb (the map and the atoms for viewers).",
};

}  // namespace

int main(int argc, char** argv)
{
    // The program's own name is left out: Fourier_Main takes the first word as the command file
    // and accepts at most two.
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("fourier", words, Usage_Lines);
        // Static storage keeps the record off the stack and lets it outlast this lambda.
        static bremtok::fourier::Fourier_Job job;
        const int status = bremtok::fourier::Fourier_Main(job, words);
        // The status is 1 when the run ended with Run_Error set, else 0.
        if (status != 0) halvane::program::Stop_Program(status);
    });
}
