// The spin-density map of a flipping-ratio phase: the magnetic structure factors of its orbital
// and <j_L> atoms up to sin(theta)/lambda = 1, spread over the reciprocal grid by the full
// operator list and Fourier-transformed into job code + "_dens.pgrid".
//
// F(000) is not among the reflections, so the map has mean 0: it shows the density minus its
// average, and F(000)/V (the moment per cell over the volume) would have to be added for the
// absolute density.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Grid divisions of the map of the phase for the largest index of each axis: the step is the
// smallest of a/G1, b/G2, c/G3 over the non-zero NN_GRID values G (0.2 angstrom without them);
// N = nint(length/step), at least 2 hmax + 1, raised to a power of two from 2^3 (kept above 2^20).
std::array<Integer, 3> Spin_Density_Grid(Integer phase, const std::array<Integer, 3>& hmax);

// Whether the end of the run writes the map of the phase: Fou 4 on pattern 1 and itypd 2.
bool Spin_Density_Asked(Integer phase);

// Writes the map of the phase's atoms offset + 1 .. offset + nat for the pattern. A grid that
// cannot be obtained or transformed writes no file and says so through Write_Message.
void Write_Spin_Density(Integer pattern, Integer phase, Integer offset, Integer nat);

}  // namespace bremtok::engine
