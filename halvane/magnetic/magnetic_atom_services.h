// Small services for magnetic atoms: a magnetic operator on a complex Fourier coefficient, the
// magnetic form-factor code of a species label, and the moments an applied field induces.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::magnetic {

using Complex_Vec3 = std::array<std::complex<float>, 3>;

// Rot times v, times exp(2 pi i Phase).
Complex_Vec3 Apply_Magnetic_Op_Complex(const Magnetic_Operator_Type& op, const Complex_Vec3& v);

// "Fe3+" gives "MFE3", "Ho" "JHO3" (6 characters, blank-padded). A label of which the code
// would be longer than 6 characters keeps its first 6.
std::string Get_Magnetic_Form_Code(std::string_view label);

// For every atom: its susceptibility symmetrised at its site, then the first Fourier
// coefficient the induced moment chi H (H the field along the direction, of Cartesian length
// field), with a listing on unit when given.
void Calc_Induced_Moments(const cells::Cell_Type& cell, const symmetry::Space_Group_Type& spg, float field,
                          const math3d::Vec3_SP& direction, atoms::Magnetic_Atom_List_Type& atom_list,
                          std::optional<int> unit = std::nullopt);

}  // namespace halvane::magnetic
