// Fuzz entry of the W4K numor reader: the input as a numor file read by the instrument name "W4K".
//
// Damage table: the W4K numor (Pullscan -ins w4k)
//   run: Pullscan -ins w4k -num 1 -dir data
//   fixture: pullscan_w4k
//   damage: data/000001
//   outputs: w4k_000001.xys
//   texts: 3 6-7 10-11 14 17
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Powder_Numor(data, size, "W4K");
}
