// Step 4 of a run with the option "mem": a density map made elsewhere, placed on the grid of
// the cell and, when it covers part of the cell, spread over the rest by the space group.
#pragma once

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

void Import_Density_File(Fourier_Job& job);

}  // namespace bremtok::fourier
