// Self-sorting (Stockham) transform of contiguous vectors whose length has no prime factor
// above 13 (radices 2, 3, 4, 5, 7, 11 and 13): the fast path of the mixed-radix family's passes over a whole dimension. Unscaled,
// kernel exp(-2 pi i jk/n) forward and exp(+2 pi i jk/n) inverse, like the passes it replaces.
#pragma once

#include <complex>
#include <cstdint>

namespace halvane::fft::stockham {

struct Plan;

// The plan of length n in this thread's cache, made on first use; nullptr when the length has
// a prime factor above 13 or lies outside 2 .. 2^21. Throws std::bad_alloc when its tables cannot
// be allocated.
const Plan* Plan_For(int n, bool inverse);

// out = transform of (scale x), through this thread's scratch. x is read only; out holds n
// values and may not overlap x.
void Run(const Plan& plan, const std::complex<float>* x, float scale, std::complex<float>* out);

// The same in place on count vectors of n values laid end to end, through this thread's scratch.
void Run_In_Place(const Plan& plan, std::complex<float>* x, std::int64_t count = 1);

}  // namespace halvane::fft::stockham
