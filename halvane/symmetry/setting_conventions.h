// The setting-convention table: the Schoenflies symbol of each space group and the
// transformations of its standard setting into the conventions "ML", "KO", "BC" and "ZA".
#pragma once

#include <cstddef>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::symtab {

// One group. Each transformation is an x,y,z text T = (P, p) with x(convention) = P x(IT) + p,
// stored as written: ML from the first character, the others behind one blank unless they
// begin with a minus sign (a few KO texts keep both, " -z,y,x").
struct Schoenflies_Entry_Type {
    text::Fixed_Text<6> Schoenflies_Symbol;
    text::Fixed_Text<17> Transform_ML;
    text::Fixed_Text<18> Transform_KO;
    text::Fixed_Text<32> Transform_BC;
    text::Fixed_Text<18> Transform_ZA;
};

inline constexpr std::size_t Num_Schoenflies_Rows = 230;

// Empty until the first load ("not allocated"); then row n (IT number n) in element n - 1.
inline std::vector<Schoenflies_Entry_Type> Schoenflies_Table;

// Allocates the table when it is not allocated, then writes all five fields of all 230
// rows, on every call; a second load keeps the same storage.
void Load_Schoenflies_Table();

// Frees the table when it is allocated; otherwise does nothing.
void Deallocate_Schoenflies_Table();

inline bool Schoenflies_Table_Allocated() { return !Schoenflies_Table.empty(); }

// The row of IT number n (std::out_of_range when not loaded or outside 1..230).
inline const Schoenflies_Entry_Type& Schoenflies_Row(std::size_t n)
{
    return Schoenflies_Table.at(n - 1);
}

}  // namespace halvane::symtab
