// Fuzz entry of the pattern module's XRDML reader: the input as a .xrdml file read by the format name "PANALYTICAL".
//
// Damage table: the pattern module's PANalytical XRDML file (Layerfit's FFORMAT PANALYTICAL on a .xrdml file)
//   run: Layerfit fit.lfit
//   fixture: layerfit_xrdml
//   damage: obs.xrdml
//   outputs: fit.prf fit_new.lfit
//   texts: 1 4
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PANALYTICAL", ".xrdml");
}
