// Transmission of a cylindrical sample wholly bathed in the beam (a capillary, a time-of-flight
// can): the exact form from its table and the low-absorption series, for every pattern kind.
#pragma once

namespace bremtok::engine {

// A(mu R, theta): the mean over the cross-section of exp(-mu (path in + path out)) for a
// reflection at Bragg angle theta (sin_theta, taken by magnitude and held to 1), interpolated
// in ln A from the generated table (4-point Lagrange in mu R and in theta, the table mirrored
// about 0 and 90 degrees). It agrees with the integral to 1e-4 for 0 <= mu R <= 20 and to
// 2e-4 up to 30; beyond 30 it follows the power law of A in mu R at 30 (within 2% to mu R =
// 40), below 0 the straight line of ln A at 0. dlna_dmur, when given,
// receives d(ln A)/d(mu R). A mu R that is no number gives 1 and a zero derivative.
float Cylinder_Transmission(float mur, float sin_theta, float* dlna_dmur = nullptr);

// The low-absorption series of the same transmission, for mu R up to about 1:
// exp(-(1.7133 - 0.0368 s2) mu R + (0.0927 + 0.375 s2) (mu R)^2), s2 = sin^2 theta, with
// d(ln A)/d(mu R) in dlna_dmur when given.
float Low_Absorption_Cylinder_Transmission(float mur, float sin2_theta, float* dlna_dmur = nullptr);

}  // namespace bremtok::engine
