// Fuzz entry of the pattern module's NLS reader: the input as a file read by the format name "NLS".
//
// Damage table: the pattern module's NLS file (Layerfit's FFORMAT NLS)
//   run: Layerfit fit.lfit
//   fixture: layerfit_nls
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "NLS", ".dat");
}
