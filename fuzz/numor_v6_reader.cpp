// Fuzz entry of the V6 numor reader: the input as a numor file read by the instrument name "V6".
//
// Damage table: the V6 numor reader, whose blocks and values the W4K numor's block readers read
//   table: numor_w4k_reader
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Powder_Numor(data, size, "V6");
}
