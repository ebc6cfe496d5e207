// Fuzz entry of the pattern module's JCP reader: the input as a .jcp file read by the format name "PANALYTICAL".
//
// Damage table: the pattern module's PANalytical JCP file (Layerfit's FFORMAT PANALYTICAL on a .jcp file)
//   run: Layerfit fit.lfit
//   fixture: layerfit_jcp
//   damage: obs.jcp
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PANALYTICAL", ".jcp");
}
