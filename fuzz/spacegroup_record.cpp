// Fuzz target: the stored space-group section read from outside bytes, from memory and
// from a unit. Input: the bytes of the file.
//
// Damage table: none, a binary record the suite writes for itself, read back by its own programs
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/symmetry/spacegroup_record_io.h"

namespace symmetry = halvane::symmetry;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    std::size_t pos = 0;
    bool first_ok = false;
    for (int k = 0; k < 4 && pos < input.size(); ++k) {
        symmetry::Space_Group_Type spg;
        bool ok = false;
        const std::size_t start = pos;
        symmetry::Decode_SpaceGroup(input, pos, spg, ok);
        if (k == 0) first_ok = ok;
        bremtok_fuzz::Check(pos >= start && pos <= input.size(), "Decode_SpaceGroup moved outside the bytes");
        if (!ok) break;
        bremtok_fuzz::Check(spg.Ops.size() == spg.Op_Symbols.size(), "a decoded section: one text per operator");
        // A section read is read again the same from its own encoding.
        const std::string again = symmetry::Encode_SpaceGroup(spg);
        std::size_t p = 0;
        symmetry::Space_Group_Type back;
        symmetry::Decode_SpaceGroup(again, p, back, ok);
        bremtok_fuzz::Check(ok && p == again.size() && symmetry::Encode_SpaceGroup(back) == again,
                            "a decoded section does not survive its encoding");
    }

    bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
    symmetry::Space_Group_Type spg;
    bool ok = false;
    symmetry::Read_SpaceGroup_Unformatted(spg, unit.unit(), ok);
    bremtok_fuzz::Check(ok == first_ok, "reading from a unit and from memory disagree");
    return 0;
}
