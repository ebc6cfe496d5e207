// Normix: single-crystal data reduction (indices, absences, equivalents, k-vectors, twins) to a .int file.
#include <string>
#include <vector>

#include "halvane/base/program.h"
#include "tools/normix/normix_run.h"

namespace {

constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Normix                       asks for the input file, the code of the output files, the",
    "                               propagation vector and a change of indexation",
    "  Normix code                  takes them from the instructions file code.red",
    "  Normix --help | -h           prints this text",
    "  Normix --version             prints the suite's version",
    "Reads the reflections of the input file. Results, under the output code: .int (the reduced",
    "intensities), .out (listing), .rej (rejected reflections).",
    "At its end the program waits for Enter.",
};

}  // namespace

// The usage words are answered before Run_Normix sees the list, so the run can treat its first
// word as the code of a control file. Run_Normix itself does not return.
int main(int argc, char** argv)
{
    // The program name is left out. With argc 0 both ends of the range are argv, which gives an
    // empty list instead of one that starts past its end.
    const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Normix", words, Usage_Lines);
        bremtok::normix::Run_Normix(words);
    });
}
