// The content of the unit cell of a phase: site occupancies relative to the first site, the
// mass sum, ATZ and the density; for the set-up and the end of the run.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Mass sum S of the cell content of phase n (first site taken as full) and atz =
// Occ_Factor(n)^2 S; sets Occ_Factor(n), Atom_Mult of its atoms and Occ_Ratio of each (occupancy
// times M / m over Occ_Factor). With list, each atom, its element and mass go to the listing.
// False when the reference occupancy (the first site, or the first two atoms sharing one) is
// zero: Occ_Ratio is then left undivided and atz is 0, so the caller keeps the ATZ it has.
bool List_Atomic_Masses(Integer n, Real& mass_sum, Real& atz, bool list);

// The set-up's step after the atom tables of phase ph (Jbt 0, |Jbt| 1, 4, 6, 10): the note on
// the reference site, the coordinates along the stacking axis of a layered phase turned into
// fractions, the atomic masses, ATZ (kept when given as 2 or more outside the sequential mode,
// else replaced), the chemical content, the site occupations and the density.
void List_Cell_Content(Integer ph);

}  // namespace bremtok::engine
