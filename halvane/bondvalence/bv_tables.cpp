// Fill, release and look-up of the built-in bond-valence parameter tables.
#include "halvane/bondvalence/bv_tables.h"

#include <algorithm>
#include <cstring>

namespace halvane::bond_valence {

// Holds three parameter tables as optional vectors that stay absent until their Set function
// copies the constant rows in, and that Free makes absent again. The cation and species finders
// scan those vectors in order and return a 1-based row, so 0 can stand both for no match and for a
// table not filled yet. Filling must therefore come before any cation or species look-up, while
// the anion look-up reads a constant list and needs no filling.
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
    // The length test comes first so that memcmp never reads past a shorter key.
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

std::optional<std::vector<SoftBV_Cation_Entry_Type>> SoftBV_Cation_Table;
std::optional<std::vector<BVEL_Species_Type>> BVEL_Species_Table;

void Set_SoftBV_Cation_Table()
{
    if (!SoftBV_Cation_Table) SoftBV_Cation_Table.emplace(Num_SoftBV_Cations);
    // The copy overwrites existing elements, so the vector must already have its full row count,
    // which emplace gives it.
    std::copy(data::SoftBV_Cation_Rows.begin(), data::SoftBV_Cation_Rows.end(), SoftBV_Cation_Table->begin());
}

void Free_SoftBV_Cation_Table() { SoftBV_Cation_Table.reset(); }

void Set_BVEL_Species_Table()
{
    if (!BVEL_Species_Table) BVEL_Species_Table.emplace(Num_BVEL_Species);
    std::copy(data::BVEL_Species_Rows.begin(), data::BVEL_Species_Rows.end(), BVEL_Species_Table->begin());
}

void Free_BVEL_Species_Table() { BVEL_Species_Table.reset(); }

int Find_SoftBV_Cation(std::string_view key)
{
    if (!SoftBV_Cation_Table) return 0;
    const auto& rows = *SoftBV_Cation_Table;
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (Same_Key(rows[k].Symbol, key)) return static_cast<int>(k) + 1;
    return 0;
}

int Find_BVEL_Species(std::string_view key)
{
    if (!BVEL_Species_Table || key.size() != 4) return 0;
    const auto& rows = *BVEL_Species_Table;
    // The fifth character must be blank, so the key "NH4+" does not match the stored "NH4+1".
    for (std::size_t k = 0; k < rows.size(); ++k)
        if (std::memcmp(rows[k].Species, key.data(), 4) == 0 && rows[k].Species[4] == ' ')
            return static_cast<int>(k) + 1;
    return 0;
}

int Find_Anion(std::string_view key)
{
    // Blanks count in the comparison: "O-2 " gives column 1, but "O-2" gives 0.
    for (int j = 0; j < Num_Anions; ++j)
        if (Anion_List[j] == key) return j + 1;
    return 0;
}

}  // namespace halvane::bond_valence
