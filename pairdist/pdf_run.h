// The run of Pairdist once its job is read: weights, observed data or the calculation grid,
// the fit over global iterations or one calculation, and the output files.
#pragma once

#include "pairdist/startup.h"

namespace bremtok::pairdist {

void Run_Pairdist(Pairdist_Run& run);

}  // namespace bremtok::pairdist
