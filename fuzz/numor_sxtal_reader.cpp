// Fuzz entry of the single-crystal numor readers: the input as a numor file read by each of
// the instrument names J7, W37 and Y83, whole and header only.
//
// Damage table: the single-crystal numor readers (J7, W37, Y83), whose blocks and values the powder numors' block readers read
//   table: numor_r7m_reader
#include "fuzz/numor_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".num") + ".num";
    for (const char* instrument : {"J7", "W37", "Y83"})
        for (const bool header_only : {false, true}) {
            pt::SXTAL_Numor_Type n;
            pt::Read_SXTAL_Numor(name, instrument, n, header_only);
            bremtok_fuzz::Check_SXTAL_Numor(n);
        }
    return 0;
}
