// The time-of-flight pair: each reflection prepared once per cycle (time of flight, Gaussian
// variance, Lorentzian width, rise and decay coefficients, F^2 and its derivative vector), each
// point summed from the prepared reflections with the derivatives by the chain rule.
#pragma once

#include <cstdint>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Reflection k of pattern n (Uni 1): REFS(k, 1), REFS(k, 2) (the complete time of flight for
// code 10, without Zero + Zero_i + Dtt2_Tot d^2 for codes 7, 9 and 13), REFS(k, 4..6), HALFG
// (the Gaussian variance), HALFL, GAM, FF, CORR and the ring slot (HSS and DERSTO, each entry
// I Scale times the derivative of the one peak quantity of its role). A negative variance or
// Lorentzian width is repaired to 1e-10 with its listing line and sets neg_g or neg_l.
void Prepare_Reflection_TOF(Integer k, Integer n, bool& neg_g, bool& neg_l);

// The time of flight of a peak as the points see it, from the REFS(k, 2) value pos and the d of
// its reflection: pos itself for code 10, else Zero + Zero_i + pos + Dtt2_Tot d^2. The one
// position of the cycle and of the end-of-run passes.
Real TOF_Peak_Position(Integer n, Integer code, Real pos, Real d);

// Point i of pattern n at time of flight x: YC(i, n), DERIV with the background's derivatives
// and, unless the job only calculates, the point's weighted observation.
void Accumulate_Point_TOF(Integer i, Integer n, Real x);

// What the time-of-flight (or energy-dispersive) pair has done since the counts were last
// cleared: reflections prepared, profile evaluations, reflection-point derivative
// distributions and points accumulated.
struct TOF_Counts {
    std::int64_t reflections = 0, profile_points = 0, derivative_points = 0, points = 0;
};
TOF_Counts& TOF_Pattern_Counts();

}  // namespace bremtok::engine
