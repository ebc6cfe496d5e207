// The end-of-run files of a magnetic phase: the .mstf file (magnetic structure factors and
// interaction vectors, SAVE_MAG_STRF, pattern 1) and the phase's .hkl list with RF2.
#pragma once

#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// One listed group of reflections at one position whose calculated F^2 agree within 0.1 %.
struct Merged_Group {
    Integer Rep = 0;            // the reflection written for the group
    Real F2_Calc = 0, F2_Obs = 0;
    Integer Mult = 0;
    bool Excluded = false;      // outside the pattern's range or in an excluded region
};

// The groups of the phase's reflections 1..nref of the pattern with F^2(calc) >= 0.001.
std::vector<Merged_Group> Merge_Phase_Reflections(Integer pattern, Integer nref, Integer phase);

// 100 sum |F2calc - F2obs| / sum F2obs over the groups not excluded.
Real RF2_Of(const std::vector<Merged_Group>& groups);

// Writes the .mstf file (code + "_ph" + the phase's digits + ".mstf") when the phase asks for
// it and the pattern is 1, and always the phase's reflection list on unit 16 (option 10).
void Write_MSTF_File(Integer pattern, Integer nref, Integer phase);

}  // namespace bremtok::engine
