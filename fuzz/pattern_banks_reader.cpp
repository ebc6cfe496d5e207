// Fuzz entry of the pattern module's multi-bank reader: the input as a file split into banks.
//
// Damage table: none, no program of the suite reads a file through this reader (brk2k reads its banks with its Ins 14 reader, whose table is step_scan_formats')
#include <array>

#include "fuzz/pattern_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = halvane::patterns;
    const std::string name = bremtok_fuzz::Input_File(data, size, ".dat") + ".dat";
    std::array<pt::Diffraction_Pattern_Type, 4> banks;
    int count = 4;
    pt::Read_Multiple_Pattern_File(name, banks, count, "ISIS");
    bremtok_fuzz::Check(count >= 0 && count <= 4, "more banks than the array holds");
    for (const auto& p : banks)
        bremtok_fuzz::Check(static_cast<std::size_t>(std::max(p.Num_Points, 0)) <= p.X.size() || p.X.empty(),
                            "bank points beyond the arrays");
    return 0;
}
