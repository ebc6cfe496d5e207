// The Smoothing sub-menu: the five-point polynomial filter (40090) and the Fourier filter
// (40020) of profile 1, into a new "SMOO" profile or in place, or of every accepted profile, and
// the Fourier filter's efficiency file of the raw over the smoothed values.
#pragma once

namespace bremtok::pendrake {

// The commands; the dispatcher then switches to the multi-profile mode when more than one
// profile is loaded and redraws.
void Smooth_Polynomial();
void Smooth_Fourier();

// Either command in two halves, so that a user's steps can come between: dialog 140 loaded,
// set for the filter and shown; then served until OK (the filter applied) or Cancel, and
// unloaded.
void Open_Smoothing_Dialog(bool fourier);
void Serve_Smoothing_Dialog(bool fourier);

}  // namespace bremtok::pendrake
