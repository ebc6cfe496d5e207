// Nuclear and magnetic structure factors of phases whose symmetry is a magnetic space group
// (kinds 10 and -10 with Isy 2, and the mode kind -6): the sums run over every operator of the
// group with its own moment matrix, with no propagation vector and no lattice factor; the
// nuclear and the magnetic F^2 are returned apart.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/magnetic_structure_factors.h"

namespace bremtok::engine {

// Reflection `reflection` of the pattern for the phase (atoms atom_offset + 1 .. atom_offset +
// nat, cen the phase's Cen: 1 keeps the sine sums and the imaginary part of the magnetic
// vector). The nuclear part is formed when IHKL is 0 or 2 and the phase is not MAG_ONLY (it
// then writes ASFA, BSFA and FHASEN), the magnetic part when IHKL is 1 or 2 (it writes
// Mhv(., reflection, pattern), the magnetic vector whose perpendicular part squared is
// f2_mag; zero otherwise). Derivatives of both are added to DERIV, each times the multiplier
// of its code. Of `call` only the domain matrix, shift and mode are read: positions become
// D x + t, and D multiplies every moment matrix (M_s D) unless the mode is 'T', which instead
// takes the reflection as h D. Moments are Rx, Ry, Rz along the unit cell axes (kind 10) or
// spherical Rm, Rphi, Rtheta (kind -10), converted with the cell of the pattern.
void Structure_Factors_Nuc_Mag(Integer pattern, Integer reflection, Integer phase, Integer nat, Integer atom_offset,
                               Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2_nuc, Real& f2_mag,
                               const Magnetic_Call& call);

// The mode kind -6: positions from the structural modes (as the mode kind 6) and moments
// columns 6-8 plus the magnetic modes (amplitude m of the magnetic list is amplitude
// N_Amp + m of the phase; its vector on the lattice vectors, times the cell length), both
// built once per cycle (the moments per pattern). The magnetic part is formed when IHKL is not
// 0; otherwise as Structure_Factors_Nuc_Mag. Amplitudes receive the derivatives of the
// coordinates and moment components they move, refined themselves or not.
void Structure_Factors_Mag_Modes(Integer pattern, Integer reflection, Integer phase, Integer nat, Integer atom_offset,
                                 Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2_nuc, Real& f2_mag,
                                 const Magnetic_Call& call);

}  // namespace bremtok::engine
