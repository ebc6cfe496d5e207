// The table of the 612 named space-group settings and the Laue-class and point-group symbols
// that its codes index; read by the programs, and by the space-group builder in its compiled rows.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::symtab {

// One named setting. Symbols are upper case, left-adjusted and blank-padded; Asu_Limits is a
// closed box in 24ths of the setting's own cell edges: lower x, y, z, then upper x, y, z.
struct SpaceGroup_Entry_Type {
    std::int32_t IT_Number = 0;
    text::Fixed_Text<12> HM_Symbol;
    text::Fixed_Text<16> Hall_Symbol;
    std::int32_t Laue_Code = 0;          // position in Laue_Class_Symbols, from 1
    std::int32_t Point_Group_Code = 0;   // position in Point_Group_Symbols, from 1
    std::array<std::int32_t, 6> Asu_Limits{};
    text::Fixed_Text<5> Setting_Code;
};

// The table's load as Load_In_Place would write it, from rows made once by it: a copy into
// texts of the same lengths allocates nothing.
template <typename Entry>
void Copy_In_Place(std::vector<Entry>& table, const std::vector<Entry>& rows)
{
    if (table.size() != rows.size()) table.resize(rows.size());
    std::copy(rows.begin(), rows.end(), table.begin());
}

inline constexpr std::size_t Num_SpaceGroup_Rows = 612;

// Row positions (from 1) of the crystal systems; readers scan them in this order.
struct Row_Range { std::size_t first, last; };
inline constexpr Row_Range Triclinic_Rows{1, 14};
inline constexpr Row_Range Monoclinic_Rows{15, 162};
inline constexpr Row_Range Orthorhombic_Rows{163, 409};
inline constexpr Row_Range Tetragonal_Rows{410, 494};
inline constexpr Row_Range Trigonal_Rows{495, 526};
inline constexpr Row_Range Hexagonal_Rows{527, 553};
inline constexpr Row_Range Cubic_Rows{554, 612};

// Empty until the first load ("not allocated"); then 612 rows, row at position p in
// element p - 1. Readers scan from the first row and take the first match.
inline std::vector<SpaceGroup_Entry_Type> SpaceGroup_Table;

// Allocates the table when it is not allocated, then writes all 612 rows, on every call.
// A second load keeps the same storage, so references to rows stay valid.
void Load_SpaceGroup_Table();

// Frees the table when it is allocated; otherwise does nothing.
void Deallocate_SpaceGroup_Table();

// The 612 rows as every load writes them, made once and never changed: the space-group builder
// reads these, so that it need not reload the table (which any caller may write) at every build.
const std::vector<SpaceGroup_Entry_Type>& Compiled_SpaceGroup_Rows();

// The row (from 1) of a symbol the rows once spelt otherwise ("B A M B", row 375, now B B M B),
// so that files written with it still read; 0 for any other symbol.
int Misspelt_HM_Row(std::string_view symbol);

inline bool SpaceGroup_Table_Allocated() { return !SpaceGroup_Table.empty(); }

// The row at a 1-based position (std::out_of_range when not loaded or outside 1..612).
inline const SpaceGroup_Entry_Type& SpaceGroup_Row(std::size_t position)
{
    return SpaceGroup_Table.at(position - 1);
}

// The symbols that Laue_Code and Point_Group_Code index (position = code). The last two of
// each list are older cubic forms that only a reverse look-up uses; no row carries them.
extern const std::array<text::Fixed_Text<5>, 16> Laue_Class_Symbols;
extern const std::array<text::Fixed_Text<5>, 41> Point_Group_Symbols;

}  // namespace halvane::symtab
