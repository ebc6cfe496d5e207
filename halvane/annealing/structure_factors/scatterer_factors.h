// Scattering factors of an atom list without a reflection list: per-atom f', f'' or Fermi
// lengths with the species of the X-ray table (for one reflection at a time), and a species
// table with neutron, anomalous and X-ray data side by side, overridable by the user's lines.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "halvane/annealing/structure_factors/scattering_types.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"

namespace halvane::sfac {

inline arrays::Array<std::int32_t, 1> Atom_Species;  // species (from 1) of each atom
inline std::int32_t Num_Scatt_Species = 0;
inline arrays::Array<float, 2> Xray_A;  // (4, species)
inline arrays::Array<float, 2> Xray_B;  // (4, species)
inline arrays::Array<float, 1> Xray_C;
inline arrays::Array<float, 1> Species_Z;

// AFP and AFPP of the atoms (no symmetry factor) and, for X-rays and electrons, the species.
// "NEU" is read as "NUC", as the table set-up reads it.
void Setup_Scattering_Factors(const Atom_List_Type& atoms, std::optional<std::string_view> mode = std::nullopt,
                              std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt);

// The species of the X-ray table and, for X-rays with a wavelength, f' and f'' into AFP and
// AFPP (which must hold the atoms). The presence of electrons alone selects electrons.
void Set_Species_Xray_Factors(const Atom_List_Type& atoms, std::optional<float> lambda = std::nullopt,
                              std::optional<bool> electrons = std::nullopt, std::optional<int> unit = std::nullopt);

// The chemical species of the atoms with their Fermi lengths, anomalous terms at the nearest
// tube line and X-ray coefficients, overridden by the additional table's non-zero values; each
// atom's Chem_Symbol, Atomic_Number and Ind(1) are rewritten. Reports through ok and message.
void Set_Scattering_Species(atoms::Atom_List_Type& atoms, Species_Scattering_Type& table, bool& ok, std::string& message,
                            std::optional<float> lambda = std::nullopt, std::optional<int> unit = std::nullopt,
                            const Species_Scattering_Type* additional = nullptr);

}  // namespace halvane::sfac
