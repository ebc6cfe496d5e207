// Pendrake's three runs on one code, for a process trace: the refinement run on the code's
// control file (its data file beside it), a sequential batch on the code and the pair-distribution
// run on the code's KVF file, each program found in BREMTOK and each console one behind xterm -e.
#include <cstdlib>
#include <string>
#include <vector>

#include "kit/kit.h"
#include "kit/script.h"
#include "plotter/core/start_config.h"
#include "plotter/plot/plot_preferences.h"
#include "plotter/tools/pdf_input.h"
#include "plotter/tools/refinement_run.h"
#include "plotter/tools/sequential_run.h"

int main(int argc, char** argv)
{
    if (argc != 2) return 2;
    namespace pd = bremtok::pendrake;
    kit::WInitialise();
    pd::Set_Default_Preferences();
    pd::Plot_Preferences& p = pd::Preferences();
    p.Suite_Path = "";
    p.Console_Prefix = "xterm -e";
    pd::Start_Config().Separator = '/';
    pd::Start_Config().Pdf_Program = "Pairdist";
    const std::string code = argv[1];
    int status = 0;
    for (const char* exe : {"wbrk2k", "brk2k"}) {
        p.Refinement_Exe = exe;
        kit::script::Answer(kit::Common_OK, code + ".pcr");
        pd::Run_Refinement_Program(status);
    }
    pd::Run_Sequential_Refinement(pd::Sequential_Words({.control = code, .data_code = code + "_", .first = 1, .last = 3, .temperatures = ""}));
    std::string kvf = code + ".kvf";
    pd::Run_PDF_Program(kvf, status);
    return 0;
}
