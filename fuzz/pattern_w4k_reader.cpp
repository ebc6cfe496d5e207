// Fuzz entry of the pattern module's W4K reader: the input as a file read by the format name "W4K".
//
// Damage table: the pattern module's W4K file (Layerfit's FFORMAT W4K)
//   run: Layerfit fit.lfit
//   fixture: layerfit_w4k
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "W4K", ".dat");
}
