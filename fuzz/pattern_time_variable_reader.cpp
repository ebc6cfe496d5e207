// Fuzz entry of the pattern module's TIME_VARIABLE reader: the input as a .dat file read by the format name "TIMEVARIABLE".
//
// Damage table: the pattern module's variable-time file (Layerfit's FFORMAT TIMEVARIABLE)
//   run: Layerfit fit.lfit
//   fixture: layerfit_time_variable
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1-4
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "TIMEVARIABLE", ".dat");
}
