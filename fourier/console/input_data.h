// Step 3 of a run: the model checked, the atom file and the reflection file read into the job,
// the sin(theta)/lambda limits and the grid of the map fixed.
#pragma once

#include "fourier/console/fourier_job.h"

namespace bremtok::fourier {

// Largest axis the transform takes.
inline constexpr int Max_Grid_Axis = 1 << 20;
// Largest map: 512^3 points.
inline constexpr long long Max_Grid_Points = 1LL << 27;

// The smallest power of two 2^m (3 <= m <= 20) not below n; n itself above 2^20.
int Round_Grid_Axis(int n);

void Read_Input_Data(Fourier_Job& job);

}  // namespace bremtok::fourier
