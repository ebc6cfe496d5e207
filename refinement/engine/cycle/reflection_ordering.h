// Reflection ordering per point: the packed range KR of the reflections whose windows reach each
// point of a pattern, with the excluded regions, the listings and the usage checks.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The point of pattern n at abscissa x: trunc((x - Thmin) / Step + 1.5) with a constant step,
// else the bisection of TXV. Not clamped to 1..NPTS.
Integer Abscissa_To_Point(Integer n, Real x);

// The first and last point of excluded region r of pattern n (unclamped).
void Excluded_Region_Points(Integer n, Integer r, Integer& first, Integer& last);

// The reflections of pattern n: those of its phases, at most MaxREFLX.
Integer Pattern_Reflection_Count(Integer n);

// KR(i, n) for i = 1 to npts: first + MaxREFLX x last of the reflections whose window covers the
// point, 0 when none does, MaxREFLX inside an excluded region. Merges the phases' reflections
// by position first (more than one phase). Stops the program on excessive overlap (more than
// MaxOVERL reflections at a point), when no point has a reflection, or on an unusable asymmetry
// or preferred-orientation refinement.
void Order_Reflections(Integer n, Integer npts);

}  // namespace bremtok::engine
