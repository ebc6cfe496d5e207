// Fuzz entry of the V24 frame-numor reader: the input as a frame numor read whole, header only
// and then by frames, and by a selection that moves forward and back over the frames.
//
// Damage table: the V24 frame numor, each frame read by the numors' block readers
//   table: numor_r7m_reader
#include <array>

#include "fuzz/numor_fuzz.h"
#include "halvane/base/units.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".num") + ".num";
    {
        pt::SXTAL_Numor_Type n;
        pt::Read_SXTAL_Numor(name, "V24", n);
        bremtok_fuzz::Check_SXTAL_Numor(n);
    }
    pt::SXTAL_Numor_Type n;
    pt::Read_SXTAL_Numor(name, "V24", n, true);
    bremtok_fuzz::Check_SXTAL_Numor(n);
    const std::array<int, 6> frames{3, 1, 2, 2, 0, 5};
    pt::Read_SXTAL_Numor(name, "V24", n, false, frames);
    bremtok_fuzz::Check_SXTAL_Numor(n);
    const std::array<int, 1> last{2};
    pt::Read_V24_Numor(name, n, last);
    bremtok_fuzz::Check_SXTAL_Numor(n);
    // The next input is written over this file: start it on a fresh unit.
    halvane::io::Close_Unit(halvane::io::Unit_Of_File(name));
    return 0;
}
