// The anomalous-difference graphics file (.pgf): resonant minus non-resonant pattern on one scale and one grid of 2 sin(theta)/lambda.
#pragma once

#include <span>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// y(1..n) = the curve x(1..nin), y(1..nin) (increasing x) at start + (j - 1) step by linear
// interpolation, both ends of an interval included; a grid point beyond the last abscissa by
// no more than rounding takes the last value; one really outside the curve gets 0, and so do
// the later ones. y is zero past n. x and y hold at least max(nin, n) values.
void Resample_On_Grid(Integer nin, std::span<const Real> x, std::span<Real> y, Real start, Real step, Integer n);

// Resonant pattern a against reference h (na and nh points): the file named by the job code,
// "_", a and h (with "_" between them once one exceeds 9) and ".pgf". Patterns that cannot be
// put on one scale or grid (no calculated intensity in a, fewer than two points) give no file,
// with a message. A failure to write is told. False when no file was written.
bool Write_Anomalous_PGF(Integer a, Integer h, Integer na, Integer nh);

}  // namespace bremtok::engine
