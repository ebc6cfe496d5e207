// Radial integrals <j_k>(Q) of the orbital form factors: hydrogen-like and Slater-type orbitals
// (from the Slater-Bessel transform), the tabulated <j_L> fits of a magnetic species, and the
// hydrogen-like s-p overlap <j1> of an sp hybrid.
#pragma once

#include <span>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Real Bohr_Radius = 0.52917725f;

// jl(i + 1) = integral of R^2 j_2i(Qr) r^2 for i = 0..kmax/2, R the normalised hydrogen-like
// (n, l, Zeff) function; djl the derivatives with respect to Zeff. Both arrays are zeroed
// whole first. l >= n, or Zeff <= 0, ends the run with its message.
void Hydrogen_Radial_Integrals(Integer n, Integer l, Integer kmax, Real Zeff, Real Q, std::span<Real> jl,
                               std::span<Real> djl);

// The same for R = N r^n exp(-zeta r), zeta in inverse angstroms; djl by zeta.
void Slater_Radial_Integrals(Integer n, Integer kmax, Real zeta, Real Q, std::span<Real> jl, std::span<Real> djl);

// jl(i) = <j_2(i-1)> of magnetic species `entry` of the pattern at s2 (the fit of group i times
// s2 from i = 2 on), i up to min(jl size, 4); djl zero. An entry outside the species table gives
// zeros.
void Tabulated_Radial_Integrals(Integer pattern, Integer entry, Real s2, std::span<Real> jl, std::span<Real> djl);

// jl(1) = integral of R_np R_ns j_1(Qr) r^2 for the normalised hydrogen-like p and s functions
// of one n with charges Zp and Zs; djl(1), djl(2) its derivatives by Zp and Zs. n < 2, or a
// charge <= 0, ends the run with its message.
void Hydrogen_Pair_Radial_Integral(Integer n, Real Zp, Real Zs, Real Q, std::span<Real> jl, std::span<Real> djl);

// Q = 4 pi sqrt(s2), formed in double precision.
Real Scattering_Vector_Length(Real s2);

// n! as a real (exact through 12!, the double product beyond).
Real Factorial_Real(Integer n);

}  // namespace bremtok::engine
