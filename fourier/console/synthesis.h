// Step 4 of a run without a density import: the map of the whole cell from the reflection list
// by one inverse FFT, the list expanded by the space group straight into the transform grid.
#pragma once

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

void Fourier_Synthesis(Fourier_Job& job);

}  // namespace bremtok::fourier
