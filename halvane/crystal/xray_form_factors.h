// Coefficients of the analytical X-ray form factors of 214 atoms and ions, searched by
// species code by the scattering-factor set-ups.
//
// Users evaluate f(s) = sum a(i) exp(-b(i) s^2) + c with s = sin(theta)/lambda in 1/Angstrom;
// the table itself evaluates nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::scattering {

// One species. Code: lower case, the element symbol and for an ion its sign and one charge
// digit ("fe+3", "o-1"), blank-padded to four; also "cv" and "siv" (valence curves), "ze"
// (zero scatterer) and "d" (deuterium). Z is the element's atomic number (1 for "ze" and
// "d") and the row of the element in Dispersion_Table.
struct Xray_Coeff_Type {
    text::Fixed_Text<4> Code;
    std::int32_t Z = 0;
    std::array<float, 4> a{};  // electrons
    std::array<float, 4> b{};  // square Angstrom, b(i) belongs to a(i)
    float c = 0.0f;            // electrons
};

inline constexpr std::size_t Num_Xray_Coeff_Rows = 214;

// Empty until filled; then 214 rows, row n in element n - 1.
inline std::vector<Xray_Coeff_Type> Xray_Coeff_Table;

// Allocates the table when it is not allocated, then writes all 214 rows (again) in place.
void Set_Xray_Form_Factor_Table();

// Releases the table when it is allocated; otherwise does nothing.
void Free_Xray_Form_Factor_Table();

inline bool Xray_Coeff_Table_Allocated() { return !Xray_Coeff_Table.empty(); }

// The row of a 1-based row number (std::out_of_range when not filled or outside 1..214).
inline const Xray_Coeff_Type& Xray_Coeff_Row(std::size_t row) { return Xray_Coeff_Table.at(row - 1); }

// The look-up every user makes: the first row (from 1) whose Code equals code in all four
// characters (code is cut or blank-padded to four; no case folding, no fallback from an ion
// to its atom); 0 when none matches or the table is not filled.
std::size_t Find_Xray_Coeff_Row(std::string_view code);

// The charge at the end of a species symbol, after its letters: digits and a sign ("Ca2+" 2,
// "O2-" -2), a sign and digits ("Fe+3" 3), or a sign alone ("Cl-" -1). 0 for anything else
// ("Ti", "O1", "Ca2").
int Species_Charge(std::string_view symbol);

// The row of a species symbol as structure files write it, any case: a code of the table
// ("ca+2", "siv"), or an element with its charge in either order ("Ca2+", "Ca+2", "F1-", "F-").
// An element whose charge the table lacks gives the neutral atom's row with neutral set, so
// that the caller can warn; row 0 when the symbol names neither. Reads a filled table.
struct Xray_Species_Row {
    std::size_t row = 0;
    bool neutral = false;
};
Xray_Species_Row Find_Xray_Species_Row(std::string_view symbol);

}  // namespace halvane::scattering
