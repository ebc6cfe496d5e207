// Fuzz entry of the pattern module's GSAS reader at constant wavelength: the input as a file read by the format name "GSAS".
//
// Damage table: the pattern module's GSAS file at constant wavelength (Layerfit's FFORMAT GSAS)
//   run: Layerfit fit.lfit
//   fixture: layerfit_gsas
//   damage: obs.gsa
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "GSAS", ".gsa");
}
