// Fuzz entry of the pattern module's free-format reader: the input as a file read by the format name std::nullopt.
#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return bremtok_fuzz::Fuzz_Pattern_File(data, size, std::nullopt, ".dat");
}
