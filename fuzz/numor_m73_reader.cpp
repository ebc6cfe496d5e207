// Fuzz entry of the M73 numor reader: the input as a numor file read by the instrument name "M73".
//
// Damage table: the M73 numor reader, whose blocks and values the R7M numor's block readers read
//   table: numor_r7m_reader
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Powder_Numor(data, size, "M73");
}
