// Fill, release and look-up of the built-in bond-valence pair table.
#include "halvane/bondvalence/bv_tables.h"

#include <cstring>

namespace halvane::bond_valence {

std::optional<std::vector<BV_Cation_Entry_Type>> BV_Cation_Table;

void Set_BV_Cation_Table()
{
    if (!BV_Cation_Table) BV_Cation_Table.emplace(Num_BV_Cations);
    auto& rows = *BV_Cation_Table;
    for (int k = 0; k < Num_BV_Cations; ++k) rows[k] = data::BV_Cation_Rows[k];
}

void Free_BV_Cation_Table() { BV_Cation_Table.reset(); }

static bool Same_Key(const char* stored, std::string_view key)
{
    return key.size() == 4 && std::memcmp(stored, key.data(), 4) == 0;
}

int Find_BV_Cation(std::string_view key)
{
    if (!BV_Cation_Table) return 0;
    const auto& rows = *BV_Cation_Table;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (Same_Key(rows[k].Symbol, key)) return static_cast<int>(k) + 1;
    return 0;
}

int Find_Anion(std::string_view key)
{
    for (int j = 0; j < Num_Anions; ++j)
        if (Anion_List[j] == key) return j + 1;
    return 0;
}

}  // namespace halvane::bond_valence
