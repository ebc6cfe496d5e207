// Quenmap's readers as the damage table runs them: `quenmap_read <what> <file>` reads the file
// through the routine its File > Open calls, on the headless kit, and prints every box the user
// would see; the status is 1 when the file was refused, 0 when it was read.
#include <string>

#include "damage/drivers/driver_main.h"
#include "fourier/gui/input_file.h"
#include "fourier/gui/quenmap_state.h"

namespace {

namespace q = bremtok::quenmap;

const bremtok_driver::Readers& Readers()
{
    static const bremtok_driver::Readers readers = {
        // A command file opened: its job into the dialogs.
        {"inp",
         [](const std::string& file) {
             q::Read_Input_File(file);
             return !q::Model().Error_Flag;
         }},
    };
    return readers;
}

}  // namespace

int main(int argc, char** argv) { return bremtok_driver::Run("quenmap_read", Readers(), argc, argv); }
