// Step 7 of a run: the binary map file, the one file the GUI front end reads to show a map.
#pragma once

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

// Title, release, cell, space group, atoms, files, settings, grid, statistics, density
// (x fastest) and, when peaks were found, the atoms merged with the peaks. Written beside the
// file and renamed over it, so a failed write leaves any old file whole; a failure is a run error.
void Write_Binary_Map(Fourier_Job& job);

}  // namespace bremtok::fourier
