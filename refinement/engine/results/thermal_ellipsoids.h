// The eigen-analysis of an atom's anisotropic displacement tensor in the listing.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The six betas x 10000 (B11, B22, B33, B12, B13, B23) of an atom of the phase: principal mean
// square displacements with their Cartesian directions, Uequiv and Bequiv and, for a positive
// definite tensor, the r.m.s. displacements with their angles to a, b and c, on unit 7.
void Thermal_Ellipsoids(Integer phase, const std::array<Real, 6>& betas);

}  // namespace bremtok::engine
