// Magnetic structure factors of phases whose atoms carry orbital models or <j_L> expansions: the
// operator sums of one atom (shared by the flipping ratios and the spin-density map) and the
// structure factor of the spin-density map.
#pragma once

#include <array>
#include <complex>
#include <optional>
#include <vector>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/form_factor_objects.h"

namespace bremtok::engine {

// Operator s of the phase's table for one reflection: its rotation, h' = h R and h . t.
struct Reflection_Operator {
    std::array<std::array<Real, 3>, 3> R{};  // [row][column]
    std::array<Real, 3> h{};
    Real ht = 0.0f;
};

// Operators 1..nsym of the phase's table (Sym_Rot_Index, Sym_Trans); a code outside the table of
// standard rotations is left out.
std::vector<Reflection_Operator> Reflection_Operators(Integer phase, Integer nsym, const std::array<Real, 3>& hkl);

// phi = 2 pi (h' . x + h . t) and the anisotropic factor T of the atom for the operator.
void Operator_Phase_And_Factor(Integer atom, const Reflection_Operator& op, double& phi, Real& T);

// The unit scattering vector of h in the atom's local frame seen through the operator:
// Cr_Orth_cel R Orth_Cr_cel L u, u the Cartesian unit vector of h, L the atom's local frame.
std::array<Real, 3> Operator_Local_Direction(Integer phase, Integer atom, const Reflection_Operator& op,
                                             const std::array<Real, 3>& hkl);

// d(Re S)/dp and d(Im S)/dp of an atom's operator sum, element p - 1 for parameter p.
struct Operator_Sum_Derivatives {
    Atom_Derivatives dr{}, di{};
};

// S = sum over the operators of (X + i Y) T exp(i phi); the sine terms only when cen is 1.
// X + i Y = Multipole_Form_Factor for the rotated direction for an orbital atom, 1 when
// `constant` is set ("MPOL"). With d, the derivative sums of parameters 19 to 64, from X only
// where |X| > 1e-6 and from Y only where |Y| > 1e-6 (nothing for a constant form factor).
std::complex<Real> Orbital_Operator_Sum(Integer pattern, Integer phase, Integer atom,
                                        const std::vector<Reflection_Operator>& ops, Integer cen,
                                        const std::array<Real, 3>& hkl, Real s2, bool constant,
                                        Operator_Sum_Derivatives* d);

// The magnetic structure factor of the spin-density map for one reflection: fm = modulus and
// phase (radians, 0..2 pi; the phase kept from the caller where |F|^2 < 1e-6), ab = the real
// and imaginary parts, over atoms offset + 1 .. offset + nat with orbital models or "MPOL",
// times the number of centring vectors and centro.
void Spin_Density_Structure_Factor(Integer pattern, Integer phase, Integer nops, Integer nat, Integer offset,
                                   Integer centro, const std::array<Real, 3>& h, Real s2, std::array<Real, 2>& fm,
                                   std::array<Real, 2>* ab);

}  // namespace bremtok::engine
