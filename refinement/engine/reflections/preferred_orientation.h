// The per-reflection correction CORR of a powder reflection: preferred orientation by the
// pattern's model Nor (exponential, March-Dollase averaged over the equivalents, multi-axial,
// averaged over a cone), the overall temperature factor and, by pattern kind, microabsorption
// and the wavelength's intensity ratio (constant wavelength) or absorption and Sabine extinction
// (time of flight), with their derivatives.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Coefficients of 1/d^2 as a quadratic form in h, k, l: the upper triangle M[i][j], i <= j
// (0-based), holds G*_ii on the diagonal and 2 G*_ij above it, so that 1/d^2 = the sum over
// i <= j of M[i][j] h_i h_j.
using Quadratic_Form = std::array<std::array<Real, 3>, 3>;

// The form held in slots 6 to 11 of the phase in the pattern (A, B, C, D, E, F: G*11, G*22,
// G*33, 2 G*23, 2 G*13, 2 G*12); the lower triangle is zero.
Quadratic_Form Metric_Form(Integer phase, Integer pattern);

// CORR(c, n) of reflection c of phase p in pattern n, and out multiplied by it. h2 = 1/d^2,
// s2 = (sin(theta)/lambda)^2, hkl the real indices, M the form above. With deriv non-zero and
// parameters refined, DERIV(1..N_Refined_Params) is multiplied by CORR and the terms of this
// correction's own parameters are added at their parameter numbers.
//
// The March function D(g, c) = (g^2 c + |1 - c|/g)^(-3/2), c the squared cosine between the
// scattering vector and the axis, is normalised to 1 over the sphere for every g; a coefficient
// is taken by its magnitude, never below 1e-6. An axis of zero length, or a reflection with
// h2 <= 0, has no direction to the axis: its factor counts as 1. An illegal Nor stops the run.
//
// T, of the constant-wavelength variant, is sin^2(theta): microabsorption uses 1/sqrt(T) as
// 1/sin(theta), the cone of Nor 3 uses T as sin^2(theta). The intensity ratio of the second
// wavelength adds its derivative (to Lambda_rat) for reflections of wavelength 2 only.
void Preferred_Orientation_CW(Integer n, Integer wavelength, Integer c, Integer p, Real h2, Real s2,
                              const std::array<Real, 3>& hkl, const Quadratic_Form& M, Real T, Real& out,
                              Integer deriv);

// As above for time of flight: absorption by Iabscor (1 flat plate, 2 the low-absorption
// cylinder series, 3 exp(-x), 4 the exact cylinder transmission) at x = TOF_Abs1 lambda
// (+ TOF_Abs2 for 1), lambda = d TOF_2Theta, the bank's sin(theta) = TOF_2Theta/2, and Sabine
// extinction. The cell volume of the phase in the pattern must be positive when ExtTOF is.
void Preferred_Orientation_TOF(Integer n, Integer c, Integer p, Real h2, Real s2, const std::array<Real, 3>& hkl,
                               const Quadratic_Form& M, Real& out, Integer deriv);

// As above for energy-dispersive patterns: Nor 0 and 1 on hkl itself, no equivalents.
void Preferred_Orientation_Energy(Integer n, Integer c, Integer p, Real h2, Real s2, const std::array<Real, 3>& hkl,
                                  const Quadratic_Form& M, Real& out, Integer deriv);

}  // namespace bremtok::engine
