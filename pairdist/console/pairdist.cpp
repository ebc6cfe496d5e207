// Pairdist: the console pair-distribution program.
#include <string>
#include <vector>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_run.h"
#include "pairdist/startup.h"

namespace {

// Runs one console session: the command words are taken from argv, usage words are answered,
// Start_Pairdist fills the run from the words and Run_Pairdist carries it out. The closing records
// go to the listing and the console, and all of this happens inside the callable given to
// Run_Program.
constexpr const char* Usage_Lines[] = {
    "Usage:",
    "  Pairdist                     asks for the code of the files",
    "  Pairdist code                refines the structure of code.kvf (code may end in .kvf) against",
    "                               the pair-distribution data the file names",
    "  Pairdist code calc           calculates the pair-distribution function only, without refining",
    "  Pairdist code new            refines, then writes the refined file as code000.kvf, code001.kvf,",
    "                               ... (the first name not taken)",
    "  Pairdist --help | -h         prints this text",
    "  Pairdist --version           prints the suite's version",
    "Results: code_pdf.out (listing), code.prf (the profile; code_NP01.prf, ... for several",
    "patterns), code_pairs.lst (pairs) and, after a refinement, code.cif (the structure); a code",
    "ending in _new writes under the code without it.",
    "At its end the program waits for Enter.",
};

}  // namespace

int main(int argc, char** argv)
{
    // Skips argv[0], the program's name; with no further words the vector is empty.
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        halvane::program::Answer_Usage_Words("Pairdist", words, Usage_Lines);
        namespace io = halvane::io;
        bremtok::pairdist::Pairdist_Run run;
        bremtok::pairdist::Start_Pairdist(words, run);
        bremtok::pairdist::Run_Pairdist(run);
        // Read from the shared job only after the run, when start-up and calculation have had
        // their chance to set the unit.
        const int listing = bremtok::pairdist::Job().Listing_Unit;
        io::Write_Record(listing, " => Pairdist Finished! ");
        // Stands between the two closing records, so that the console does not announce the end
        // when writes, the listing's last line included, have failed.
        halvane::program::Stop_If_Writes_Failed();
        io::Write_Record(io::Console_Out, " => Pairdist Finished! ");
        io::Write_Record(io::Console_Out, "");
        io::Write_Record(io::Console_Out, " => Press <enter> to finish ");
        halvane::messages::Wait_For_Enter();
    });
}
