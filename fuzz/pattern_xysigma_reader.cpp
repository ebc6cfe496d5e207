// Fuzz entry of the pattern module's XY-sigma reader: the input as a file read by the format name "XYSIGMA".
//
// Damage table: the pattern module's X,Y,sigma file (Layerfit's FFORMAT XYSIGMA)
//   run: Layerfit fit.lfit
//   fixture: layerfit_xysigma
//   damage: obs.xy
//   outputs: fit.prf fit_new.lfit
//   texts: 1-2 5-6
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "XYSIGMA", ".xy");
}
