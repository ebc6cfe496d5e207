// The low-pass Fourier filter of a sampled signal (the Fourier-filtered background).
#pragma once

#include <span>

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Replaces y[0..n) by a low-pass filtered version: the signal is extended with zeros to M, the
// smallest power of two (from 2 on) not below n + 2 W, transformed, coefficient k (0..M-1) is
// damped by max(0, 1 - k^2 (W/M)^2), transformed back and its real part kept. d is not read.
// When L < M (or y is shorter than n) the run stops with "=> Too many points for Fourier
// filtering!".
void Fourier_Filter(std::span<Real> y, Integer n, Real W, Real d, Integer L);

}  // namespace bremtok::engine
