// The end-of-run listings of integrated-intensity phases: every reflection in the .out file,
// the observed-versus-calculated .prf list, the worst reflections and the Fourier-input lines.
#pragma once

#include <array>
#include <complex>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The final agreement call of phase p in pattern n: the listings and files of the phase, then
// the summary of its factors, then the merges the pattern asks for. The Fourier file (unit 9)
// is the caller's, open when Fou is not 0.
void Xtal_Final_Listings(Integer n, Integer p);

// The magnetic interaction vector of structure-factor vector M (unit-axis components) for real
// indices h of a reflection of sin(theta)/lambda s in cell (lengths a, reciprocal metric GR):
// the part of M perpendicular to the scattering vector, in the same components.
std::array<std::complex<Real>, 3> Magnetic_Interaction_Vector(const std::array<std::complex<Real>, 3>& M,
                                                               const std::array<Real, 3>& h, Real s,
                                                               const std::array<Real, 3>& a,
                                                               const std::array<std::array<Real, 3>, 3>& GR);

}  // namespace bremtok::engine
