// The direct cell of a phase in a pattern from its refined reciprocal metric, with standard
// deviations propagated from the covariance of the metric's parameters.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

struct Cell_With_Deviations {
    std::array<Real, 6> Cell{};   // a, b, c, alpha, beta, gamma (degrees)
    std::array<Real, 6> Sigma{};  // their standard deviations
    bool Valid = false;           // false when the six coefficients are no positive metric
};

// From slots 6 to 11 of (phase, pattern), the coefficients A, B, C, D, E, F of
// 1/d^2 = A h^2 + B k^2 + C l^2 + D kl + E hl + F hk, and their covariance
// m_i m_j RJAC(k_i, k_j) (0 for an unrefined slot). An angle whose coefficient (D for alpha, E
// for beta, F for gamma) has a variance of at most 1e-30 gets deviation 0; when |a - b| < 1e-9
// the deviation of a is that of b. Computed in double precision.
Cell_With_Deviations Cell_With_Sigmas(Integer pattern, Integer phase);

}  // namespace bremtok::engine
