// The background of a powder pattern: its evaluation per cycle from the refined parameters
// (polynomial, Debye-like terms, cosine and Chebyshev series, refined points, extra profiles), the
// background under a point (also of a background pattern with scale, offset, stretch and shift),
// its derivatives by the background parameters, and the Fourier-filtered background.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// BK(1..NPTS(n), n) from the current background parameters of pattern n (the patterns whose
// Bk_All_Points is set, once per cycle before the reflections); in a refinement job every value of
// the column that is negative or above Ymax is cleared. Refined points below Thmax get a last
// point at Thmax with the height of the last one.
void Fill_Background(Integer n);

// The background under point i of pattern n: BK itself, or for a background pattern read from a
// file (Nba 1 with a positive sign) S BK(x') + O at x' = (1 + E) x + Z, linear between the stored
// values and along the end intervals beyond them.
Real Background_At_Point(Integer i, Integer n);

// Adds to deriv (deriv[q - 1] the derivative by parameter q, q up to NPAR) the derivatives of the
// background at point i (abscissa x) by every refined background parameter of pattern n, each
// times the multiplier of its slot.
void Add_Background_Derivatives(Integer i, Integer n, Real x, Real* deriv);

// After a cycle: BK(i, n) += 2 r(i), r the residual Y - YC - BK with the excluded regions cleared,
// low-pass filtered over the window FWINDOW(n); L the length of the work array.
void Fourier_Background(Integer n, Integer L);

}  // namespace bremtok::engine
