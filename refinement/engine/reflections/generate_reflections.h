// The reflection list of a powder phase in a pattern, generated from its cell and symmetry.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Generates the reflections of phase `phase` that can appear in pattern `pattern`, enters each
// of them (and, for a phase with propagation vectors, its satellites) once per wavelength after
// the stretches of the earlier phases, sets Nref_Phase(phase, pattern) and orders the stretch by
// position. The limits follow the pattern kind: for 2theta the range plus a margin of the
// reflection width at the end of the range (Wdt widths, 2 or 6 of them), widened for the second
// wavelength; for time of flight and energy the d range of the range and the excluded regions;
// for Q and 1/d the range itself; DLIM bounds d from below. limit is MaxREFLX: a list that
// outgrows it stops the run with " Too many reflections". A pattern kind without limits gives
// no reflections. A cell, wavelength, range or conversion constant that gives no limits (not
// positive, not a number, or a range of zero width) stops the run with a message naming it;
// the listing (unit 7) receives the generation lines.
void Generate_Reflections(Integer pattern, Integer limit, Integer phase);

}  // namespace bremtok::engine
