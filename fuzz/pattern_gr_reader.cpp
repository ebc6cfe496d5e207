// Fuzz entry of the pattern module's G(r) reader: the input as a file read by the format name "XYSIGMA".
//
// Damage table: the pattern module's G(r) file (Layerfit's FFORMAT XYSIGMA on a .gr file)
//   run: Layerfit fit.lfit
//   fixture: layerfit_gr
//   damage: obs.gr
//   outputs: fit.prf fit_new.lfit
//   texts: 1-3
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "XYSIGMA", ".gr");
}
