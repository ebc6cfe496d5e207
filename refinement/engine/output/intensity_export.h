// Export of the integrated intensities extracted from a powder pattern: the grouped .int file,
// or the .pow list with its .cdr template.
#pragma once

#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Groups the n extracted reflections in slots 1..n of FOBS, SIGM and FHASEN (the entry) of
// pattern pat (overlapping peaks by Rmub and Rmuc of phase p) and writes, by Jvi of p:
// 11 or -11 the grouped file <code><p>[_<pat>]_cltr.int, which the integrated-intensity reader
// reads; 12 or -12 <code>.pow (all n rows) and the template <code>.cdr. A file that does not
// open is reported (Error_Flag, Error_Text and a message) and nothing is written; every file is
// written whole or left as it was. FOBS and SIGM of the slots keep the group values.
void Export_Integrated_Intensities(Integer n, Integer p, Integer pat);

// The extracted intensities of a profile-matching phase as the end-of-run pass keeps them: a list
// of its own (value, sigma and the reflection's number in the pattern's list).
struct Extracted_List {
    std::vector<Real> value, sigma;
    std::vector<Integer> entry;
};

// The same export over such a list, which takes the group values.
void Export_Integrated_Intensities(Extracted_List& list, Integer p, Integer pat);

}  // namespace bremtok::engine
