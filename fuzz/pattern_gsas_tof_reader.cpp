// Fuzz entry of the pattern module's GSAS reader of time-of-flight banks: the input as a file read by the format name "GSASTOF2".
//
// Damage table: the pattern module's GSAS time-of-flight bank (Layerfit's FFORMAT GSASTOF)
//   run: Layerfit fit.lfit
//   fixture: layerfit_gsas_tof
//   damage: obs.gsa
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "GSASTOF2", ".gsa");
}
