// Fuzz entry of the pattern module's CSV reader: the input as a .csv file read by the format name "PANALYTICAL".
//
// Damage table: the pattern module's PANalytical CSV file (Layerfit's FFORMAT PANALYTICAL on a .csv file)
//   run: Layerfit fit.lfit
//   fixture: layerfit_csv
//   damage: obs.csv
//   outputs: fit.prf fit_new.lfit
//   texts: 1
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PANALYTICAL", ".csv");
}
