// The energy-dispersive pair: each reflection prepared once per cycle (energy, widths, F^2 and
// its derivative vector), each point summed from the prepared reflections by the chain rule.
#pragma once

#include "refinement/engine/cycle/tof_pattern.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reflection k of pattern n (Uni 2, E = Zero + Dtt1/d + Dtt2/d^2): REFS(k, 1), REFS(k, 2) (the
// energy without Zero and the Dtt2 term), REFS(k, 4), HALFG (the Gaussian FWHM), HALFL and GAM
// (code 7), FF, CORR and the ring slot (TANN = Dtt1/d, HSS, DERSTO). Profile codes 0, 1, 5 and 7;
// another code stops the run. A negative width is repaired to 1e-10 with its listing line.
void Prepare_Reflection_Energy(Integer k, Integer n, bool& neg_g, bool& neg_l);

// The energy of a peak as the points see it: Zero + E + Dtt2_Tot Q, E the REFS(k, 2) value and
// Q = 1/d^2 of its reflection. The one position of the cycle and of the end-of-run passes.
Real Energy_Peak_Position(Integer n, Real E, Real Q);

// Point i of pattern n at energy x: YC(i, n), DERIV with the background's derivatives and,
// unless the job only calculates, the point's weighted observation.
void Accumulate_Point_Energy(Integer i, Integer n, Real x);

// What the energy-dispersive pair has done since the counts were last cleared.
TOF_Counts& Energy_Pattern_Counts();

}  // namespace bremtok::engine
