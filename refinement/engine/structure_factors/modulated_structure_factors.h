// Structure factors of displacively modulated phases, summed over every cell of the commensurate
// supercell their propagation vectors define.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The largest supercell (N1 N2 N3 cells) a modulated phase may ask for: every cell is summed for
// every reflection, atom and operator.
inline constexpr Integer Max_Supercell_Cells = 1000;

// The denominator of the first fraction i/j (i = 1 to 500 outer, j = 2 to 1000 inner) within
// 0.001 of q; 0 when none is.
Integer Fraction_Denominator(Real q);

// N1, N2, N3 of the phase: per axis the least common multiple of the denominators of that
// component over the propagation vectors (1 for an integer component and for a vector that
// carries magnetic atoms). False when a component has no fraction; the order is then (1, 1, 1).
bool Supercell_Order(Integer phase, std::array<Integer, 3>& order);

// F^2 of a reflection of a modulated phase (Jbt 15 or -15), with the arguments of
// Structure_Factors: the atoms of every cell of the supercell at their displaced positions,
// normalised per cell (no centring factor), ASFA and BSFA written unless Irf is 3 or -4 (then
// added), FHASEN when Fourier output is asked for, and the derivatives of every atom column,
// the displacement waves included, each times its multiplier. Once per cycle the refined MagPh
// of the phase's atoms are folded to their fractional part. Stops the run for a component with
// no fraction, a supercell above Max_Supercell_Cells, an atom with more than six waves and an
// object atom.
void Structure_Factors_Modulated(Integer pattern, Integer reflection, Integer phase, Integer nsym, Integer nat,
                                 Integer atom_offset, Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);

}  // namespace bremtok::engine
