// Fuzz entry of the pattern module's UXD reader: the input as a .uxd file read by the format name "SOCABIM".
//
// Damage table: the pattern module's Socabim UXD file (Layerfit's FFORMAT SOCABIM)
//   run: Layerfit fit.lfit
//   fixture: layerfit_uxd
//   damage: obs.uxd
//   outputs: fit.prf fit_new.lfit
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "SOCABIM", ".uxd");
}
