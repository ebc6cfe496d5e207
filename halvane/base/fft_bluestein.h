// Chirp-z (Bluestein) transform of contiguous or strided vectors of any length with a prime
// factor above 5: the length-n transform as a cyclic convolution over a length M >= 2n - 1
// without such factors, which the self-sorting transform runs. Unscaled, kernel
// exp(-2 pi i jk/n) forward and exp(+2 pi i jk/n) inverse, like the passes it replaces.
#pragma once

#include <complex>
#include <cstddef>

namespace halvane::fft::bluestein {

struct Plan;

// The plan of length n in this thread's cache, made on first use; nullptr when the length has
// no prime factor above 5 or lies outside 2 .. 2^20. Throws std::bad_alloc when its tables cannot
// be allocated.
const Plan* Plan_For(int n, bool inverse);

// out = transform of (scale x), x read through its element stride; out holds n values and may
// be x itself (stride 1).
void Run(const Plan& plan, const std::complex<float>* x, std::ptrdiff_t stride, float scale, std::complex<float>* out);

}  // namespace halvane::fft::bluestein
