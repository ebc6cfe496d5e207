// Fuzz entry of the pattern module's older W4K reader: the input as a file read by the format name "PREW4K".
//
// Damage table: the pattern module's older W4K file (Layerfit's FFORMAT PREW4K)
//   run: Layerfit fit.lfit
//   fixture: layerfit_w4k_old
//   flowing: 1
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PREW4K", ".dat");
}
