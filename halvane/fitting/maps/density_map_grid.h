// Index arithmetic shared by the map module's routines (periodic axes, Fortran nint).
#pragma once

#include <cmath>

namespace halvane::maps::grid {

// Rounds halves away from zero.
inline int Nint(float x) { return static_cast<int>(std::lround(x)); }

// The index in 1..n congruent to m modulo n (a multiple of n gives n).
inline int Wrap(int m, int n)
{
    const int r = m % n;
    return r <= 0 ? r + n : r;
}

}  // namespace halvane::maps::grid
