// Magnetic form factors of atoms with a model of their spin density: the weighted <j_L> sum of
// "MPOL" atoms, single p, d, f and sp-hybrid orbitals ("DIPO", "QUAD", "HXAP", "DISP") and the
// multipole expansion ("MULT"), with their derivatives by the atom's parameters 19 onward.
//
// f(Q) = 4 pi sum_L i^L <j_L>(Q) sum_M C_LM y_LM(u): even L into the real part (signs +, -, +, -
// for L = 0, 2, 4, 6), odd L into the imaginary part (+ for L = 1, - for L = 3). u is the unit
// scattering vector in the atom's local frame. The models return Occ and 4 pi included; only
// the selector and Jl_Form_Factor apply the magnetic scale. Not re-entrant.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/form_factor_objects.h"

namespace bremtok::engine {

// Magnetic scattering length of one Bohr magneton, 1e-12 cm.
inline constexpr Real Multipole_Form_Factor_Scale = 0.269542f;

// 0.269542 (W0 <j0> + W2 <j2> + W4 <j4> + W6 <j6>) with the weights in parameters 19 to 22 and
// the <j_L> of magnetic species `entry` of the pattern; fi = 0. df, where given, is zeroed and
// holds 0.269542 <j_L> in the refined weights' slots; dfi, where given, is zeroed.
void Jl_Form_Factor(Integer pattern, Integer entry, Integer atom, Real s2, Real& f, Real& fi, Atom_Derivatives* df,
                    Atom_Derivatives* dfi);

// The single-orbital models and the multipole expansion. dr and di, when both given, receive
// d fr/dP and d fi/dP in the model's slots (the caller clears them first). The phases of the
// orbitals are reduced modulo 360 (sign kept) and stored back into their parameters.
void P_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di);
void D_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di);
void F_Orbital_Form_Factor(Integer pattern, Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di);
void Sp_Hybrid_Form_Factor(Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di);
void Slater_Multipole_Form_Factor(Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                                  Atom_Derivatives* dr, Atom_Derivatives* di);

// The one entry for an orbital-model atom: clears dr and di, calls the model of its Typ (the
// models get the arrays only when both are given), clears slots 19 to 32 of the parameters that
// are not refined, and scales fr, fi, dr and di by 0.269542. A Typ of no model leaves the
// caller's fr and fi, scaled.
void Multipole_Form_Factor(Integer pattern, Integer atom, Real s2, const std::array<Real, 3>& u, Real& fr, Real& fi,
                           Atom_Derivatives* dr, Atom_Derivatives* di);

// "DIPO", "QUAD", "HXAP", "OCTU", "DISP" or "MULT": the codes the structure-factor callers treat
// as orbital atoms (no model computes "OCTU").
bool Is_Orbital_Model_Type(const Text<4>& typ);

}  // namespace bremtok::engine
