// Form factors of atoms with a shape (spherical-harmonic densities, shells, spheres, refinable
// anomalous terms) and of user objects (nested spheroids, coaxial cylinders, pairs of boxes),
// with their derivatives, for the structure-factor routines.
#pragma once

#include <array>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Derivatives with respect to the atom's 64 parameters: element p - 1 is column p.
using Atom_Derivatives = std::array<Real, NAT_P>;

// The shape factor Or + i Oi of a "SASH" atom for one operator (hs = h R_s), and, when the
// arrays are given and derivatives are formed, its derivatives. species is the atom's negative
// species index, row its atom row.
void Sash_Form_Factor(Integer pattern, Integer phase, Integer species, Integer row, Real s2,
                      const std::array<Real, 3>& hs, Real& Or, Real& Oi, Atom_Derivatives* dOr,
                      Atom_Derivatives* dOi);

// The same for every other form-factor code ("SPHS", "ANOM", "SPHE", the user objects "ELLI",
// "CYLI", "PARA", "TORE"; the magnetic and orbital codes give 1). A user object is set up and
// listed once per Cycle_Number; one in an atom row above 100 stops the run.
void Object_Form_Factor(Integer pattern, Integer phase, Integer species, Integer row, Real s2,
                        const std::array<Real, 3>& hs, Real& Or, Real& Oi, Atom_Derivatives* dOr,
                        Atom_Derivatives* dOi);

// Or of a user object at Q = 4 pi sin(theta)/lambda seen along the polar angles (theta, phi)
// of its own frame, with D: 1-3 the Euler angles a1, a2, a3 (through v, the direction in the
// crystal's Cartesian frame), 4-9 the sizes (columns 19-24), 10-12 the weights (columns 29-31).
// sizes are columns 19 to 24 (the axial ratio of "ELLI" is column 22), weights 29 to 31.
void Object_Shape_Factor(std::string_view kind, Real a1, Real a2, Real a3, Real Q, const std::array<Real, 6>& sizes,
                         const std::array<Real, 3>& weights, Real theta, Real phi, bool derivatives,
                         const std::array<Real, 3>& v, Real& Or, std::array<Real, 12>& D);

// A box of half-edges a, b, c: 8 [sin(aX)/X] [sin(bY)/Y] [sin(cZ)/Z], X, Y, Z the components of
// the scattering vector; 1 with zero derivatives when an edge or the denominator vanishes.
void Box_Factor(Real& F, Real Q, Real a, Real b, Real c, Real theta, Real phi, Real& dF_da, Real& dF_db,
                Real& dF_dc, Real& dF_dtheta, Real& dF_dphi, bool derivatives);

// A spheroid of equatorial radius R and axial ratio nu: 3 (sin x - x cos x)/x^3 with
// x = Q R sqrt(sin^2 theta + nu^2 cos^2 theta); 1 with zero derivatives for |x| <= 1e-8.
void Spheroid_Factor(Real& F, Real Q, Real R, Real nu, Real theta, Real& dF_dR, Real& dF_dnu, Real& dF_dtheta,
                     bool derivatives);

// Sets up the user object of an atom row as `kind` (cache, rotation, listing), whatever its
// set-up flag; the header lines only while none has been written.
void Setup_Form_Object(Integer row, std::string_view kind);

}  // namespace bremtok::engine
