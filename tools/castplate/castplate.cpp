// Castplate: magnetic CIF files (one, or a .buf list of them) to magnetic control-file templates.
#include <string>
#include <vector>

#include "halvane/base/messages.h"
#include "halvane/base/program.h"
#include "tools/castplate/castplate_run.h"

int main(int argc, char** argv)
{
    return halvane::program::Run_Program([&] {
        const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
        const int status = bremtok::castplate::Run_Castplate(args);
        halvane::messages::Pause_For_Enter(" => Press <enter> to finish ");
        halvane::program::Stop_Program(status);
    });
}
