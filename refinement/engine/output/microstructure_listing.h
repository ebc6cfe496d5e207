// The reflection lines of the microstructure listing (.mic): observed and instrumental widths,
// the sample's integral breadths, apparent size and maximum strain of one reflection.
#pragma once

#include <string>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The two column headings of the file, in the order they are written.
extern const char* const Mic_Heading_1;
extern const char* const Mic_Heading_2;

// Running sums of the averages the end of the run lists.
struct Mic_Sums {
    Real Size = 0.0f, Strain = 0.0f, Size2 = 0.0f, Strain2 = 0.0f;
};

// The line of reflection k of pattern n, and its contribution to the sums. no_size and
// no_strain are 1 when the reflection adds nothing to that average (resolution limited, no size
// or strain broadening, or a pattern without a listing of its own: time of flight and other
// kinds add nothing). An empty line means nothing is written (time of flight).
std::string MIC_Reflection_Line(Integer n, Integer k, Real calculated, Real observed, Mic_Sums& sums,
                                Integer& no_size, Integer& no_strain);

// The same line written on the microstructure unit (29) when it is not empty.
void Write_MIC_Reflection(Integer n, Integer k, Real calculated, Real observed, Mic_Sums& sums, Integer& no_size,
                          Integer& no_strain);

}  // namespace bremtok::engine
