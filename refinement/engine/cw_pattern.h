// The calculated pattern of a constant-wavelength powder pattern: the per-reflection preparation
// (position, widths, F^2 and correction, the derivatives of the peak quantities) and the per-point
// accumulation (the Bragg sum, its derivatives with the background's, the point's observation
// in the normal equations).
#pragma once

#include <array>
#include <cstdint>

#include "refinement/engine/irefs.h"
#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Reflection k of pattern n, once per cycle before the first point that reaches it: REFS(k, 1),
// REFS(k, 2), REFS(k, 4), HALFG, HALFL, GAM, FF, CORR and the ring slot (TANN, TANN2, HSS, DERSTO
// with the derivatives of the peak quantities, the convention of profile_derivatives.h with I
// times the phase scale). The profile of the reflection is evaluated here over the points its
// window reaches, for the point routine to read. neg_g and neg_l are set (never cleared) when a
// negative Gaussian variance or Lorentzian width was repaired. A reflection of a phase that does
// not contribute, or beyond the wavelength's limit, gives nothing at any point this cycle.
void Prepare_Reflection_CW(Integer k, Integer n, bool& neg_g, bool& neg_l);

// Point i of pattern n at abscissa x: YC(i, n), DERIV(1..NPAR) with the background's derivatives
// and, unless the job only calculates (|Job| >= 2), the point's observation with the weight of the
// pattern's scheme Iwg in the normal equations (with Iwg 1 its variance first becomes the
// calculated value).
void Accumulate_Point_CW(Integer i, Integer n, Real x);

// F^2 of reflection k of pattern n (phase p, decoded code f, effective indices h, s2 =
// (sin(theta)/lambda)^2) by the phase kind, for every pair; a magnetic part the routine
// returns apart is also kept in Magnetic_F2(k, n).
Real Squared_Structure_Factor(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h,
                              Real s2);

// The magnetic part of F^2 of reflection k of pattern n as its last preparation left it (0
// for a reflection number out of range).
Real& Magnetic_F2(Integer k, Integer n);

// d F^2 / dQ (Q = 1/d^2 = 4 s2) by a central difference through the same routine (form factors
// and temperature factors follow it); 0 for profile matching. The derivatives the routine adds
// to DERIV are cleared again: call it before the true F^2.
Real F2_Slope(Integer k, Integer n, Integer p, const Irefs_Fields& f, const std::array<Real, 3>& h, Real s2);

// What the constant-wavelength pair has done since the counts were last cleared.
struct CW_Counts {
    std::int64_t reflections = 0;         // reflections prepared
    std::int64_t profile_points = 0;      // profile evaluations (reflection and point)
    std::int64_t derivative_points = 0;   // reflection-point derivative distributions
    std::int64_t points = 0;              // points accumulated
};
CW_Counts& CW_Pattern_Counts();

}  // namespace bremtok::engine
