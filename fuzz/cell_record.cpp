// Fuzz target: the stored cell record read from outside bytes, in stream and in sequential
// access. Input: the bytes of the file.
//
// Damage table: none, a binary record the suite writes for itself, read back by its own programs
#include <cstring>
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/crystal/cell_listing.h"

namespace cells = halvane::cells;

namespace {

template <class T>
bool Same(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Every stored field and the caller's own ones, bit for bit.
bool Same_Bits(const cells::Cell_Type& a, const cells::Cell_Type& b)
{
    return Same(a.Cell_Lengths, b.Cell_Lengths) && Same(a.Cell_Angles, b.Cell_Angles) &&
           Same(a.Cell_Lengths_Aux, b.Cell_Lengths_Aux) && Same(a.Cell_Angles_Aux, b.Cell_Angles_Aux) &&
           Same(a.Cell_Lengths_Std, b.Cell_Lengths_Std) && Same(a.Cell_Angles_Std, b.Cell_Angles_Std) &&
           Same(a.Recip_Lengths, b.Recip_Lengths) && Same(a.Recip_Angles, b.Recip_Angles) && Same(a.GD, b.GD) &&
           Same(a.GR, b.GR) && Same(a.Cr_Orth_cel, b.Cr_Orth_cel) && Same(a.Orth_Cr_cel, b.Orth_Cr_cel) &&
           Same(a.BL_M, b.BL_M) && Same(a.BL_Minv, b.BL_Minv) && Same(a.Volume, b.Volume) &&
           Same(a.Recip_Volume, b.Recip_Volume) && a.Frame_Letter.value == b.Frame_Letter.value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    for (const cells::Record_Access access : {cells::Record_Access::Stream, cells::Record_Access::Sequential}) {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        cells::Cell_Type cell;
        cells::Set_Crystal_Cell({5.0f, 6.0f, 7.0f}, {90.0f, 100.0f, 90.0f}, cell);
        cell.Cell_Lengths_Aux = {1, 2, 3};
        const std::size_t record = cells::Stored_Record_Bytes(cells::Stored_Cell_Bytes, access);
        for (std::size_t k = 0; k < 4; ++k) {
            const cells::Cell_Type before = cell;
            bool ok = false;
            cells::Read_Cell_Unformatted(cell, unit.unit(), ok, access);
            if (!ok) {
                bremtok_fuzz::Check(Same_Bits(cell, before), "a refused cell record changed the cell");
                break;
            }
            bremtok_fuzz::Check(cell.Cell_Lengths_Aux == before.Cell_Lengths_Aux, "a cell record changed the Aux fields");
            // A record read whole is written back byte for byte.
            const std::string again = bremtok_fuzz::Written_Bytes(
                bremtok_fuzz::Fuzz_Unit + 1, [&](int u) { cells::Write_Cell_Unformatted(cell, u, access); });
            bremtok_fuzz::Check(input.size() >= (k + 1) * record && again == input.substr(k * record, record),
                                "a cell record read is not written back as it was");
        }
    }
    return 0;
}
