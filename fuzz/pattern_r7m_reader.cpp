// Fuzz entry of the pattern module's R7M reader: the input as a file read by the format name "R7M".
//
// Damage table: the pattern module's R7M file (Layerfit's FFORMAT R7M)
//   run: Layerfit fit.lfit
//   fixture: layerfit_r7m
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1-3 9
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "R7M", ".dat");
}
