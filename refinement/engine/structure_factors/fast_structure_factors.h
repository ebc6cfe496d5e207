// Intensities of one reflection without derivatives for the searches and the simulation of
// integrated intensities: the scattering factors come from the search table, everything else
// from the job model, and nothing is allocated once the work arrays have grown to the phase.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The intensity of slot r of a standard phase (and the nuclear part of a Jbt +-10 phase):
// m (A^2 + B^2 + A''^2 + B''^2), plus 2m (B A'' - B'' A) when |Irf| = 4 and |ipow| < 2, over
// operators 1..nsym of the phase's table. Stores ASFA = A - B'', BSFA = B + A'' unless Irf is 3
// or -4, when the stored parts are added to A and B. top is the highest slot of the table.
void Fast_Structure_Factors(Integer pattern, Integer top, Integer r, Integer phase, Integer nsym, Integer nat,
                            Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& intensity);

// The intensities of slots last down to first of a standard phase (Jbt 0) in one pass, as
// Fast_Structure_Factors forms them slot by slot (the same sums, added in another order): h of
// slot r in hkl[0..2][r - first], its s2 in s2[r - first], its intensity to intensity[r - first].
// The pass keeps each atom's sums and weights over all the slots, so that a search's move of one
// atom costs that atom's sines and cosines over the slots and a few multiply-adds a slot. False,
// nothing written, when the range's sums would not fit their room or the search table lacks
// some of its slots: the caller goes slot by slot. inputs_number, when given and not 0, is the
// caller's number for hkl and s2: the number of the last call promises the same values, which
// are then not compared again.
bool Fast_Structure_Factors_Slots(Integer pattern, Integer top, Integer last, Integer first, Integer phase,
                                  Integer nsym, Integer nat, Integer atom_offset, Integer cen,
                                  const Real* const (&hkl)[3], const Real* s2, Real* intensity,
                                  std::optional<std::uint64_t> inputs_number = std::nullopt);

// Both keep, per slot, each atom's operator sums with what they were formed from, and form
// again only those of the atoms that moved (a search's move of one atom costs one atom's sines
// and cosines), with the same numbers as in full. Forget_Kept_Operator_Sums lets them go, and
// those of Fast_Structure_Factors_Slots.
void Forget_Kept_Operator_Sums();

// The same for a phase described by symmetry modes (Jbt +-6): positions displaced by the
// phase's displacement modes, built once while Mode_Positions_Ready of the phase is set.
void Fast_Structure_Factors_Modes(Integer pattern, Integer top, Integer r, Integer phase, Integer nsym, Integer nat,
                                  Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2,
                                  Real& intensity);

}  // namespace bremtok::engine
