// Streaks along l: the intensity of given rods integrated over consecutive steps of l, one point
// per step with its 2 theta, then each point spread by the Thompson-Cox-Hastings pseudo-Voigt over
// the points of its own streak.
#pragma once

#include <string_view>

#include "stacking/powder_spectrum.h"
#include "stacking/stacking_model.h"

namespace bremtok::stacking {

// SCAN_STREAKS (AGLQ16 when streak_adapt is 1, else GLQ16), then broadened_spectrum from
// spectrum (a copy when unbroaden is set). The names are not used.
void CALC_STREAK(std::string_view infile, std::string_view outfile, bool& ok, Stacking_Model& m = Model());

// spectrum and streak_2theta of every streak from streak_start(s) on, in scan order; a point
// whose 2 theta would pass 180 degrees holds 0. Stops at l0 = l1 (ok as passed), at a failed
// step (ok false from the integrator), or, with ok false, when a streak's point count differs
// from its streak_start entries or the points pass MAX_SPEC.
void SCAN_STREAKS(Integrator FN, bool& ok, Stacking_Model& m = Model());

// Whether point p of the last scan lies beyond 180 degrees (left out of the broadening).
bool Streak_Point_Beyond(int p);

}  // namespace bremtok::stacking
