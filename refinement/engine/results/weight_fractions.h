// Weight fractions of the phases of a pattern with their standard deviations, and the end-of-run
// table of Bragg R-factors and fractions.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Per phase (1..NPHT; entry 0 unused): the term S V ATZ / Brindley, its relative variance,
// the fraction (percent) and its standard deviation; the reflection count of the pattern over
// the phases taken.
struct Phase_Fractions {
    std::array<Real, NPHT + 1> term{}, relative_variance{}, fraction{}, sigma{};
    Integer reflections = 0;
};

// The fractions of pattern n. A Brindley coefficient below 1e-4 becomes 1 in the model. The
// deviation is the first-order propagation of the scale and volume variances through the
// normalised fraction (a single phase has none). The fractions stay as the last pattern's.
const Phase_Fractions& Weight_Fractions(Integer n);

// The fractions of the last pattern computed.
const Phase_Fractions& Last_Weight_Fractions();

// The table of Bragg R-factors and weight fractions of pattern n in the listing and the summary,
// and a BRAG record per phase in the results file when Rpa > 0.
void List_Bragg_Fraction_Table(Integer n, const Phase_Fractions& f);

}  // namespace bremtok::engine
