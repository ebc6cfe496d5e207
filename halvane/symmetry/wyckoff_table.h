// The table of special Wyckoff positions of 273 space-group settings, keyed by the setting
// table's Hermann-Mauguin symbols; the space-group builder reads its compiled rows one by one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::symtab {

inline constexpr std::size_t Max_Special_Positions = 26;

// One setting: its symbol spelled as in the setting table, the number of its special
// positions and one x,y,z text per position in letter order; texts behind the count blank.
struct Wyckoff_Entry_Type {
    text::Fixed_Text<12> HM_Symbol;
    std::int32_t Num_Special = 0;
    std::array<text::Fixed_Text<15>, Max_Special_Positions> Representatives;
};

inline constexpr std::size_t Num_Wyckoff_Rows = 273;

// Empty until the first load ("not allocated"); then 273 rows, row at position p in
// element p - 1. Readers compare the 12-character symbol exactly with rows 1, 2, ... and
// take the first equal row.
inline std::vector<Wyckoff_Entry_Type> Wyckoff_Table;

// Allocates the table when it is not allocated, then writes every field of all 273 rows, on
// every call. A second load keeps the same storage, so references to rows stay valid.
void Load_Wyckoff_Table();

// Frees the table when it is allocated; otherwise does nothing.
void Deallocate_Wyckoff_Table();

// The 273 rows as every load writes them, made once and never changed.
const std::vector<Wyckoff_Entry_Type>& Compiled_Wyckoff_Rows();

// The one row whose 12-character symbol is key (as a load writes it, made once when first asked
// for and never changed), or null: the space-group builder reads this rather than the table.
const Wyckoff_Entry_Type* Compiled_Wyckoff_Row(std::string_view key);

inline bool Wyckoff_Table_Allocated() { return !Wyckoff_Table.empty(); }

// The row at a 1-based position (std::out_of_range when not loaded or outside 1..273).
inline const Wyckoff_Entry_Type& Wyckoff_Row(std::size_t position)
{
    return Wyckoff_Table.at(position - 1);
}

}  // namespace halvane::symtab
