// Fuzz entry of the instrument-file updater, and of the writers on whatever record a file
// gives: the input is read as the instrument, written in both forms, and then updated with a
// new orientation. A refused update leaves the file as it was; a done one keeps every line.
//
// Damage table: none, the instrument file is updated only from Pendrake's detector panel, a window program whose readers the table runs later
#include <fstream>
#include <iterator>

#include "fuzz/fuzz_input.h"
#include "halvane/patterns/numor_instrument.h"
#include "halvane/patterns/numor_records.h"

namespace {

std::string Bytes_Of(const std::string& name)
{
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::size_t Line_Count(const std::string& s)
{
    return bremtok_fuzz::Lines(s).size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".geo") + ".geo";
    pt::Clear_Numor_Error();
    pt::Read_Current_Instrm(name);
    // Very large detectors are written only in the listing; keep the file form small.
    if (pt::Current_Instrument.horiz_pxel <= 64 && pt::Current_Instrument.vert_pxel <= 64)
        bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit, [](int u) { pt::Write_Current_Instrument(u, true); });
    bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit, [](int u) { pt::Write_Current_Instrument(u); });

    pt::Load_Default_Instrument();
    std::remove((name + ".bak").c_str());
    const std::string before = Bytes_Of(name);
    pt::Clear_Numor_Error();
    pt::Update_Instrument_File(name, pt::Default_UB, 1.5f);
    const std::string after = Bytes_Of(name);
    if (pt::Numor_Error) {
        bremtok_fuzz::Check(after == before, "a refused update changed the file");
    } else {
        const std::string backup = Bytes_Of(name + ".bak");
        bremtok_fuzz::Check(Line_Count(after) == Line_Count(backup), "the update lost or added lines");
    }
    return 0;
}
