// Ordering of a pattern's reflection entries by position, every per-reflection array moving along.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Selector of Sort_Reflections for all phases of the pattern at once.
inline constexpr Integer All_Phases_Selector = 1000;

// Puts the entries of one pattern in ascending order of position (REFS(., 2, pattern)), the
// order of equal positions being the one SORT_R gives. selector p in 1..Nph orders only the
// stretch of phase p (after the stretches of phases 1..p-1); All_Phases_Selector orders the
// stretches of all Nph phases as one list. Moved with the key: IREFS, REFS (columns 1 to 6),
// MLT, IHKL, ICOD, GAM; HALFL, HALFG, SPEC_REF when Npr(p, pattern) is 7 or more or for all
// phases; then, with them and when Res(pattern) is not 0, CCI, GGI and ALFI, BETI (time of
// flight) or SL_I, DL_I (any other kind); then FF, CORR, ASFA, BSFA. limit is the capacity the
// caller allows (MaxREFLX): a stretch beyond it or beyond the tables, or a position that is no
// finite number, stops the run through Error_Stop; another selector does nothing.
void Sort_Reflections(Integer pattern, Integer limit, Integer selector);

}  // namespace bremtok::engine
