// Structure factors of the standard phase: the squared structure factor of one reflection, its
// stored parts and the derivatives with respect to every refined atom parameter.
#pragma once

#include <array>

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// F^2 of reflection `reflection` of the pattern for the phase (nsym, nat, atom_offset and cen
// of the phase; hkl the scattering vector in reciprocal-lattice units, s2 = (sin theta /
// lambda)^2). Writes ASFA and BSFA (unless Irf is 3 or -4, when their stored values are added
// in), FHASEN when Fourier output or the phases are asked for, and adds to DERIV each derivative
// times the multiplier of its refinement code. The sums run over operators 1 to nsym of the
// phase's operator table (Sym_Rot_Index, Sym_Trans).
void Structure_Factors(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                       Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);

}  // namespace bremtok::engine
