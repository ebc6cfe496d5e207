// Fuzz target: the stored atom list read from outside bytes, in stream and in sequential
// access. Input: the bytes of the file.
//
// Damage table: none, a binary record the suite writes for itself, read back by its own programs
#include <string>

#include "fuzz/fuzz_input.h"
#include "halvane/crystal/atom_listing.h"

namespace atoms = halvane::atoms;

namespace {

// A list that a failed read must leave as it was.
atoms::Atom_List_Type Sentinel()
{
    atoms::Atom_List_Type a;
    a.Num_Atoms = 1;
    a.Atoms.resize(1);
    a.Atoms[0].Label = "Sentinel";
    return a;
}

bool Same_List(const atoms::Atom_List_Type& a, const atoms::Atom_List_Type& b)
{
    return a.Num_Atoms == b.Num_Atoms && a.Atoms == b.Atoms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input = bremtok_fuzz::As_Text(data, size);
    for (const atoms::Record_Access access : {atoms::Record_Access::Stream, atoms::Record_Access::Sequential}) {
        bremtok_fuzz::Memory_Unit unit(bremtok_fuzz::Fuzz_Unit, input);
        for (int k = 0; k < 3; ++k) {
            atoms::Atom_List_Type a = Sentinel();
            bool ok = false;
            atoms::Read_Atom_List_Unformatted(a, unit.unit(), ok, access);
            if (!ok) {
                bremtok_fuzz::Check(Same_List(a, Sentinel()), "a refused atom list changed the list");
                break;
            }
            bremtok_fuzz::Check(a.Num_Atoms <= 0 || static_cast<std::size_t>(a.Num_Atoms) == a.Atoms.size(),
                                "an atom list read holds another number of atoms than its count");
            if (a.Num_Atoms < 0) continue;
            // What was read, written and read again, is written the same.
            const auto write = [&](const atoms::Atom_List_Type& list) {
                return bremtok_fuzz::Written_Bytes(bremtok_fuzz::Fuzz_Unit + 1, [&](int u) {
                    atoms::Write_Atom_List_Unformatted(list, u, access);
                });
            };
            const std::string first = write(a);
            bremtok_fuzz::Memory_Unit again(bremtok_fuzz::Fuzz_Unit + 2, first);
            atoms::Atom_List_Type b;
            atoms::Read_Atom_List_Unformatted(b, again.unit(), ok, access);
            bremtok_fuzz::Check(ok, "an atom list written does not read back");
            bremtok_fuzz::Check(write(b) == first, "an atom list written and read back is written otherwise");
        }
    }
    return 0;
}
