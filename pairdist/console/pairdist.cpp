// Pairdist: the console pair-distribution program.
#include <string>
#include <vector>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "halvane/base/units.h"
#include "pairdist/pdf_job.h"
#include "pairdist/pdf_run.h"
#include "pairdist/startup.h"

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    return halvane::program::Run_Program([&] {
        namespace io = halvane::io;
        bremtok::pairdist::Pairdist_Run run;
        bremtok::pairdist::Start_Pairdist(words, run);
        bremtok::pairdist::Run_Pairdist(run);
        const int listing = bremtok::pairdist::Job().Listing_Unit;
        io::Write_Record(listing, " => Pairdist Finished! ");
        io::Write_Record(io::Console_Out, " => Pairdist Finished! ");
        io::Write_Record(io::Console_Out, "");
        io::Write_Record(io::Console_Out, " => Press <enter> to finish ");
        halvane::messages::Wait_For_Enter();
    });
}
