// The numerical filters of Pendrake's calculations: five-point quadratic smoothing, the Fourier
// low-pass filter and the two transforms it runs on (the library's FFT in the packed layout).
// Arrays count from 1 in the comments, from 0 in the spans.
#pragma once

#include <span>

namespace bremtok::pendrake {

// Each value from the third to the last but two becomes (-3, 12, 17, 12, -3)/35 of the five
// unsmoothed values around it; the two at each end, and arrays of fewer than five, stay.
void Smooth_Savitzky_Golay5(std::span<float> a);

// The low-pass filter of y(1..n) in place: padded with zeros to L = m/2 (m the smallest power of
// two, at least 2, not below trunc(2n + 2w)), frequency j damped by max(0, 1 - (j w/m)^2) (zero
// once the previous factor fell to 1e-8, the Nyquist term by max(0, 1 - w^2/4)), transformed
// back; then y(1) = y(2), y(n) = y(n-1). False, and nothing changed, for n below 2 or above
// the array's size.
bool Fourier_Smooth_Array(std::span<float> y, int n, float w);

// The unnormalised transform of n real values (n a power of two, at least 2) in place, with
// isign +1 the exp(+2 pi i k p/n) direction, in the packed layout: F(0), F(n/2), then Re F(k),
// Im F(k) for k = 1 .. n/2 - 1. isign -1 takes that layout back to n/2 times the values. False,
// and nothing changed, for another n or isign or an array shorter than n.
bool Real_FFT(std::span<float> data, int n, int isign);

// The unnormalised transform of nn complex values (real and imaginary parts interleaved; nn a
// power of two) in place, isign +1 the exp(+2 pi i ...) direction. False, and nothing changed,
// for another nn or isign or an array shorter than 2 nn.
bool Complex_FFT(std::span<float> data, int nn, int isign);

}  // namespace bremtok::pendrake
