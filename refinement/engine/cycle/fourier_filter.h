// The low-pass Fourier filter of a sampled signal (the Fourier-filtered background).
#pragma once

#include <span>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// With m the smallest power of two (from 2 on) not below trunc(n + 2 W) and M = m / 2, replaces
// y[0..M) (y[0..n) the data, zeros after) by one half of its low-pass filtered version: the
// transform of the block, frequency j damped by max(0, 1 - (W/m)^2 j^2) (zero from the first j
// whose factor over M falls to 1e-8, the highest by max(0, 1 - W^2/4)), transformed back.
// Window 0 gives half the block. d is not read. When L < m (or y is shorter than M) the run
// stops with "=> Too many points for Fourier filtering!".
void Fourier_Filter(std::span<Real> y, Integer n, Real W, Real d, Integer L);

}  // namespace bremtok::engine
