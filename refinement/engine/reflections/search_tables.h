// The search table of a phase's integrated reflections: the scattering factors of every atom for
// every slot of a range, and the correction factor of every slot, computed once for the range.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The indices of slot r of the pattern (unpacked from IREFS) plus, when IHKL(r) is not 0, that
// propagation vector of the phase; ihkl receives the integer indices.
std::array<Real, 3> Slot_Vector(Integer pattern, Integer phase, Integer r, std::array<Integer, 3>* ihkl = nullptr);

// (sum over i <= j of metric(i, j) v_i v_j) / 4.
Real Metric_S2(const std::array<std::array<Real, 3>, 3>& metric, const std::array<Real, 3>& v);

// The reciprocal-metric coefficients A..F of the phase (phase-pattern slots 6 to 11) as the
// upper triangle: 1/d^2 = A h^2 + B k^2 + C l^2 + D k l + E h l + F h k.
std::array<std::array<Real, 3>, 3> Phase_Metric(Integer pattern, Integer phase);

// Fills the search table for slots last down to first and CORR of every slot (Extinction_Correction
// at the phase's wavelength, or the slot's own when Jtyp is -1). A table beyond MaxPOINT entries
// stops the run.
void Precompute_Search_Tables(Integer pattern, Integer phase, Integer atom_offset, Integer last, Integer first,
                              const std::array<std::array<Real, 3>, 3>& metric);

}  // namespace bremtok::engine
