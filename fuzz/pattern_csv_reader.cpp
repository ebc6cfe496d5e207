// Fuzz entry of the pattern module's CSV reader: the input as a .csv file read by the format name "PANALYTICAL".
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, "PANALYTICAL", ".csv");
}
