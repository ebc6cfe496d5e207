// Fuzz entry of the R7M numor reader: the input as a numor file read by the instrument name "R7M".
//
// Damage table: the R7M numor (Pullscan -ins r7m)
//   run: Pullscan -ins r7m -num 1 -dir data
//   fixture: pullscan_r7m
//   damage: data/000001
//   outputs: r7m_000001.xys
//   texts: 3 6-7 10-11 14 17
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Powder_Numor(data, size, "R7M");
}
