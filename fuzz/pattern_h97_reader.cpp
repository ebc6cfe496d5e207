// Fuzz entry of the pattern module's H97 reader: the input as a file read by the format name "H97".
//
// Damage table: the pattern module's H97 file (Layerfit's FFORMAT H97)
//   run: Layerfit fit.lfit
//   fixture: layerfit_h97
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1-4
//   flowing: 7-8
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "H97", ".dat");
}
