// Coefficients of the analytical <j0>, <j2>, <j4> and <j6> radial integrals of magnetic atoms
// and ions, searched by form-factor code by the magnetic readers and the scattering set-ups.
//
// Users evaluate <j0>(s) = A exp(-a s^2) + B exp(-b s^2) + C exp(-c s^2) + D and, for l = 2, 4,
// 6, <jl>(s) = s^2 (A exp(-a s^2) + B exp(-b s^2) + C exp(-c s^2) + D), s = sin(theta)/lambda.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::scattering {

// One row. Coeff holds A, a, B, b, C, c, D. A <j0> Code is upper case: "M" (or "J" for the
// whole-ion form factor of a rare-earth ion), the element symbol and the charge digit
// ("MFE3", "MV0 ", "JHO3"); the other tables carry that key without its first letter as a
// label only.
struct Magnetic_Coeff_Type {
    text::Fixed_Text<4> Code;
    std::array<float, 7> Coeff{};
};

inline constexpr std::size_t Num_Magnetic_J0_Rows = 119;
inline constexpr std::size_t Num_Magnetic_J2_Rows = 97;
inline constexpr std::size_t Num_Magnetic_J4_Rows = 97;
inline constexpr std::size_t Num_Magnetic_J6_Rows = 39;

// First <j0> row that has a <j6> row: <j6> row k belongs to <j0> row k + 58.
inline constexpr std::size_t Magnetic_J6_Row_Offset = 58;

// Each empty until filled; row n in element n - 1. <j2> and <j4> row i belong to <j0> row i
// (i = 1 to 97); <j6> row k to <j0> row k + 58 (the rare-earth and actinide rows 59 to 97);
// <j0> rows 98 to 119 have no companions.
inline std::vector<Magnetic_Coeff_Type> Magnetic_J0_Table;
inline std::vector<Magnetic_Coeff_Type> Magnetic_J2_Table;
inline std::vector<Magnetic_Coeff_Type> Magnetic_J4_Table;
inline std::vector<Magnetic_Coeff_Type> Magnetic_J6_Table;

// Allocates each table that is not allocated, then writes all rows of the four (again).
void Set_Magnetic_Form_Factor_Tables();

// Releases each of the four tables that is allocated and leaves the others alone.
void Free_Magnetic_Form_Factor_Tables();

inline bool Magnetic_Tables_Allocated() { return !Magnetic_J0_Table.empty(); }

// Rows by 1-based row number (std::out_of_range when not filled or out of range).
inline const Magnetic_Coeff_Type& Magnetic_J0_Row(std::size_t row) { return Magnetic_J0_Table.at(row - 1); }
inline const Magnetic_Coeff_Type& Magnetic_J2_Row(std::size_t row) { return Magnetic_J2_Table.at(row - 1); }
inline const Magnetic_Coeff_Type& Magnetic_J4_Row(std::size_t row) { return Magnetic_J4_Table.at(row - 1); }
inline const Magnetic_Coeff_Type& Magnetic_J6_Row(std::size_t row) { return Magnetic_J6_Table.at(row - 1); }

// The look-up every user makes: the first <j0> row (from 1) whose Code equals code in all
// four characters (code is cut or blank-padded to four; no case folding); 0 when none matches
// or the table is not filled. "JHO2" gives row 111.
std::size_t Find_Magnetic_J0_Row(std::string_view code);

}  // namespace halvane::scattering
