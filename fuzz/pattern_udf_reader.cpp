// Fuzz entry of the pattern module's UDF reader: the input as a .udf file read by the format name "PANALYTICAL".
//
// Damage table: the pattern module's PANalytical UDF file (Layerfit's FFORMAT PANALYTICAL on a .udf file)
//   run: Layerfit fit.lfit
//   fixture: layerfit_udf
//   damage: obs.udf
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PANALYTICAL", ".udf");
}
