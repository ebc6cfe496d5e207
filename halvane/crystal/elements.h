// The element table (weights, radii, volumes, oxidation states, neutron scattering data) and
// its look-ups by chemical symbol, for every layer that needs an element's data.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "halvane/base/fixed_text.h"

namespace halvane::scattering {

// One element. Symbol is upper case, a one-letter symbol followed by a blank ("H ", "FE").
// Oxidation_States and Ionic_Radii pair slot by slot; empty slots hold 0.
struct Element_Type {
    text::Fixed_Text<2> Symbol;
    text::Fixed_Text<12> Name;
    std::int32_t Z = 0;
    float Atomic_Weight = 0.0f;             // g/mol
    float Covalent_Radius = 0.0f;           // Angstrom, 0 where none is tabulated
    float Waals_Radius = 0.0f;              // Angstrom, 0 where none is tabulated
    float Atomic_Volume = 0.0f;             // cm3/mol, 0 where none is tabulated
    std::array<std::int32_t, 5> Oxidation_States{};
    std::array<float, 5> Ionic_Radii{};     // Angstrom
    float Scattering_Length = 0.0f;         // coherent, 1e-12 cm, 0 where none is tabulated
    float Incoherent_Cross_Section = 0.0f;  // barn
    float Absorption_Cross_Section = 0.0f;  // barn, 2200 m/s neutrons
};

inline constexpr std::size_t Num_Element_Rows = 108;

// Empty until filled ("not allocated"); then 108 rows, row n in element n - 1. Rows 1 to 105
// are Z = 1 to 105; rows 106 to 108 are boron-11 "BS", the zero scatterer "ZE" and
// deuterium "D ". Direct readers call Set_Element_Table first.
inline std::vector<Element_Type> Element_Table;

// Allocates the table when it is not allocated, then writes all 108 rows (again) in place.
void Set_Element_Table();

// Releases the table when it is allocated; otherwise does nothing.
void Free_Element_Table();

inline bool Element_Table_Allocated() { return !Element_Table.empty(); }

// The row at a 1-based row number (std::out_of_range when not filled or outside 1..108).
inline const Element_Type& Element_Row(std::size_t row) { return Element_Table.at(row - 1); }

// Whether a row has a coherent scattering length: its 0 means none is tabulated, except for
// the zero scatterer "ZE", which scatters nothing by intent.
inline bool Neutron_Length_Tabulated(const Element_Type& e)
{
    return e.Scattering_Length != 0.0f || e.Symbol.value == "ZE";
}

// Look-ups by a two-character symbol (a shorter text is blank-padded, only the first two
// characters of a longer one are used). Each sets its result to the default first, fills the
// table when it is not allocated, and takes the first row whose symbol equals the key.
// The key is the symbol in upper case; all but the mass and volume look-ups then blank a
// second character that is not a letter ("C1", "c+" and "C " all give carbon).
// Defaults: 0, except 1.4 for the covalent radius. Nothing is reported.
void Get_Atomic_Mass(std::string_view symbol, float& mass);
void Get_Atomic_Volume(std::string_view symbol, float& volume);
void Get_Covalent_Radius(std::string_view symbol, float& radius);
void Get_Neutron_Scattering_Length(std::string_view symbol, float& length);
void Get_Incoherent_Cross_Section(std::string_view symbol, float& cross_section);
void Get_Absorption_Cross_Section(std::string_view symbol, float& cross_section);

// The ionic radius of the first slot whose oxidation state equals state (0 when none does;
// state 0 matches the first empty slot and so gives 0).
void Get_Ionic_Radius(std::string_view symbol, std::int32_t state, float& radius);

}  // namespace halvane::scattering
