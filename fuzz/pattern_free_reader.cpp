// Fuzz entry of the pattern module's free-format reader: the input as a file read by the format name std::nullopt.
//
// Damage table: the pattern module's free-format pattern file (Layerfit's FFORMAT FREE)
//   run: Layerfit fit.lfit
//   fixture: layerfit_free
//   damage: obs.dat
//   outputs: fit.prf fit_new.lfit
//   texts: 1
//   flowing: 3-4
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, std::nullopt, ".dat");
}
