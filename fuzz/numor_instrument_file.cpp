// Fuzz entry of the instrument definition file: the input as the file read into the current instrument.
//
// Damage table: none, a 2D-detector instrument file is read only by Pendrake's detector panel, a window program whose readers the table runs later
#include "fuzz/fuzz_input.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    pt::Read_Current_Instrm(bremtok_fuzz::Input_File(data, size, ".geo") + ".geo");
    const auto& ins = pt::Current_Instrument;
    bremtok_fuzz::Check(ins.num_ang <= pt::Max_Angular_Motors && ins.num_disp <= pt::Max_Displacement_Motors,
                        "more motors than the record holds");
    bremtok_fuzz::Check(ins.geom.str().size() == 15 && ins.det_type.str().size() == 30, "a text changed its length");
    return 0;
}
