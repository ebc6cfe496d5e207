// Initialisers of the atom and magnetic-atom records.
#include "halvane/crystal/atom_type.h"

namespace halvane::atoms {

void Init_Atom(Atom_Type& a) { a = Atom_Type{}; }

void Init_Magnetic_Atom(Magnetic_Atom_Type& m)
{
    const auto free_mult = m.Free_Mult;
    const auto free_codes = m.Free_Codes;
    m = Magnetic_Atom_Type{};
    m.Free_Mult = free_mult;
    m.Free_Codes = free_codes;
}

}  // namespace halvane::atoms
