// The anomalous-dispersion corrections f' and f'' of the elements for five characteristic
// X-ray radiations, read directly by the structure-factor set-ups.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::scattering {

// Slot k (from 1) of Dfp and Dfpp belongs to radiation k: Cr, Fe, Cu, Mo, Ag K-alpha1, the
// first five lines of Tube_Wavelength_Table (tube_wavelengths.h), which gives their wavelengths.

// One element's corrections in electrons; Symbol in lower case, blank-padded ("h ", "fe").
struct Dispersion_Type {
    text::Fixed_Text<2> Symbol;
    std::array<float, 5> Dfp{};
    std::array<float, 5> Dfpp{};
};

inline constexpr std::size_t Num_Dispersion_Rows = 98;

// Empty until filled; then 98 rows, row n in element n - 1. Row n (1 to 97) is the element
// of atomic number n; row 98 is the zero scatterer "ze" (all 0), not californium.
// Nothing fills it on first use: readers call Set_Dispersion_Table before they read.
inline std::vector<Dispersion_Type> Dispersion_Table;

// Allocates the table when it is not allocated, then writes all 98 rows (again) in place.
void Set_Dispersion_Table();

// Releases the table when it is allocated; otherwise does nothing.
void Free_Dispersion_Table();

inline bool Dispersion_Table_Allocated() { return !Dispersion_Table.empty(); }

// The row of a 1-based row number, e.g. an atomic number (std::out_of_range when not filled
// or outside 1..98).
inline const Dispersion_Type& Dispersion_Row(std::size_t row) { return Dispersion_Table.at(row - 1); }

}  // namespace halvane::scattering
