// The closing stage of the set-up: the checks that protect the cycles, the repair of zero
// variances, the scale estimate of integrated-intensity phases, and the calculation modes.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The limits of the refined parameters that carry them (Nre not 0), in the order they were read.
void List_Parameter_Limits();

// The settings of a Monte-Carlo (Cry 2) or simulated-annealing (Cry 3) search.
void List_Search_Settings();

// Runs the closing stage; returns at once when a pattern has |Job| above 1 (a calculation:
// nothing is checked, the tables stay filled, Calc_Mode keeps its values). Refusals (holes in
// the normal matrix, points and reflections beyond MaxPOINT) are reading errors of the job,
// written after every detail line; zero variances are repaired and listed.
void Close_Setup();

// For every phase with Irf 4 in pattern p whose Phase_Scale_Ratio x differs from 1 by more
// than 0.5: the refined scale factors times x (scale refined, or nothing refined; not for
// |Jbt| 1), or else the refined moment components of its magnetic atoms times sqrt(x).
void Rescale_Integrated_Phases(Integer p);

}  // namespace bremtok::engine
