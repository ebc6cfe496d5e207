// Fill and release of the built-in atomic-properties table.
#include "halvane/bondvalence/atomic_properties.h"

namespace halvane::bond_valence {

// Copies the constant rows into an optional table that exists from fill to release; a repeated
// fill rewrites the same storage, and release invalidates every pointer into the rows.
std::optional<std::vector<Atomic_Properties_Type>> Atomic_Properties_Table;

void Set_Atomic_Properties_Table()
{
    if (!Atomic_Properties_Table) Atomic_Properties_Table.emplace(Num_Atomic_Properties);
    auto& rows = *Atomic_Properties_Table;
    for (int k = 0; k < Num_Atomic_Properties; ++k) rows[k] = data::Atomic_Properties_Rows[k];
}

void Free_Atomic_Properties_Table() { Atomic_Properties_Table.reset(); }

}  // namespace halvane::bond_valence
