// The structure factor of one reflection, powder (the Friedel mean) or single crystal, with the
// derivatives of F^2 by the refined atom parameters; and the neutron, X-ray and electron
// structure factors of one (possibly non-integral) h from a species table.
#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string_view>

#include "halvane/annealing/structure_factors/scattering_types.h"
#include "halvane/annealing/structure_factors/structure_factor_tables.h"

namespace halvane::sfac {

// mode: first character "P" (any case) powder, else single crystal; radiation: first character
// "N", "X" or "E" (another gives zero factors and the error pair). The species tables, AFP and
// AFPP come from Setup_Scattering_Factors. derivatives[c - 1] receives the terms of code c,
// times the parameter's multiplier, added to what it holds.
void Calc_Hkl_Structure_Factor(std::string_view mode, std::string_view radiation, const math3d::Vec3_I& h, float s2,
                               const Atom_List_Type& atoms, const Space_Group_Type& spg, float& f2,
                               std::optional<std::span<float>> derivatives = std::nullopt,
                               std::complex<float>* f = nullptr);

// The same for reflection n of the tables (scattering factors as the set-up stored them).
void Calc_Table_Structure_Factor(std::string_view mode, std::string_view radiation, int n, float s2,
                                 const Atom_List_Type& atoms, const Space_Group_Type& spg, float& f2,
                                 std::optional<std::span<float>> derivatives = std::nullopt,
                                 std::complex<float>* f = nullptr);

// Species u = Ind(1) of each atom in the table.
void Calc_Species_Structure_Factors(const math3d::Vec3_SP& h, float s2, const Atom_List_Type& atoms,
                                    const Space_Group_Type& spg, const Species_Scattering_Type& table,
                                    std::complex<float>& fn, std::complex<float>& fx, std::complex<float>& fe);

}  // namespace halvane::sfac
