// Cubic splines through tabulated points (second and first derivatives, interpolation) and the
// binomial smoothing of sampled curves, in single precision.
#pragma once

#include <optional>
#include <span>

namespace halvane::mathgen {

// Second derivatives y2(1..n) of the cubic spline through (x, y); an end slope yp1 or ypn above
// 1e30 asks for a natural end. Needs ascending x; n = 1 gives y2 = 0. Sets Math_Error (y2
// untouched) when x, y or y2 is shorter than n.
void Spline_Second_Derivatives(std::span<const float> x, std::span<const float> y, int n, float yp1,
                               float ypn, std::span<float> y2);

// As Spline_Second_Derivatives with the end slopes of the first and the last chord.
void Spline_Second_Derivatives_Chord(std::span<const float> x, std::span<const float> y, int n,
                                     std::span<float> y2);

// y = value at x of the spline (xa, ya, y2a); outside [xa(1), xa(n)] the end cubics are extended.
// n = 1 gives ya(1); a zero interval around x gives the mean of its two ordinates. Short arrays
// or n < 1 set Math_Error and give y = 0.
void Spline_Interpolate(std::span<const float> xa, std::span<const float> ya, std::span<const float> y2a,
                        int n, float x, float& y);

// d(i) = slope of the spline at x(i), a central difference of the spline over one step width.
// n = 1 gives d = 0. Short arrays set Math_Error (d untouched).
void Spline_First_Derivative(std::span<const float> x, std::span<const float> y, int n,
                             std::span<const float> y2, std::span<float> d);

// niter passes of the binomial smoothing (weights 1 5 10 10 5 1 on the three neighbours at each
// side, the point itself left out) of y(1..n); the result replaces y, or goes to ys when given.
// Below six points the weights of the missing neighbours are dropped in the same way as at the
// ends. Short arrays set Math_Error (nothing changed).
void Smooth_Binomial(std::span<float> y, int n, int niter, std::optional<std::span<float>> ys = std::nullopt);

}  // namespace halvane::mathgen
