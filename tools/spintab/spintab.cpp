// Spintab: the magnetic symmetry calculator.
#include "halvane/base/program.h"
#include "tools/spintab/spintab_window.h"

int main()
{
    return halvane::program::Run_Program([] { bremtok::spintab::Spintab_Main(); });
}
