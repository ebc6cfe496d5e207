// Fuzz entry of the pattern module's DMC reader: the input as a file read by the format name "DMC".
//
// Damage table: the pattern module's DMC file (Layerfit's FFORMAT DMC)
//   run: Layerfit fit.lfit
//   fixture: layerfit_dmc
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1-2
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "DMC", ".dat");
}
