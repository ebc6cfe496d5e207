// Extinction of integrated intensities (Shelx-like and Becker-Coppens) and the cylinder
// absorption coefficients of a time-of-flight bank.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// k0..k9 of the cylinder transmission of a bank whose sin(theta) is a: k0, k1 of the
// low-absorption form, k2..k5 of the form below mu R = 3, k6..k9 of the form from 3 on. Every
// coefficient is a function of sin^2 theta, as the cylinder fit is (taken in sin theta the
// terms of k3..k9 miss the transmission by up to 170 % at 2theta 20, mu R 5).
std::array<Real, 10> Cylinder_Absorption_Coefficients(Real a);

// The transmission of a cylinder from the coefficients: exp(-(k0 + k1 x) x) when low is set,
// else exp(-x (k2 + k3 x + k4 x^2 + k5 x^3)) below x = 3 and k9 + (k6 - k9)/(1 + (x - 3) k7)^k8
// from 3 on; x is mu R.
Real Cylinder_Absorption_From_Coefficients(const std::array<Real, 10>& k, Real x, bool low);

// Angle functions of the Becker-Coppens models, of P = cos 2theta.
Real Extinction_A_Gaussian(Real P);
Real Extinction_B_Gaussian(Real P);
Real Extinction_A_Lorentzian(Real P);
Real Extinction_B_Lorentzian(Real P);

// The extinction record of a reflection: power term Q, path term v (lambda/sin 2theta), and
// the angular coefficients A and B.
struct Extinction_Record {
    Real Q = 0.0f, v = 0.0f, A = 0.0f, B = 0.0f;
};

// The Becker-Coppens terms of one reflection at mosaic parameter g and rho.
struct Becker_Coppens_Terms {
    Real y = 1.0f;        // the factor
    Real dy_dg = 0.0f;
    Real dy_drho = 0.0f;
    Real x_dy_dx = 0.0f;  // x dy/dx: F2 dy/dF2, x being proportional to F2
};

// y = 1/sqrt(1 + 2x + A x^2/(1 + B x)), x = Q F2 C K/1.5, C = 1.5 g/v, for a Gaussian (kind
// 1) or Lorentzian (kind 2) mosaic; any other kind gives y = 1 and no derivatives. The
// derivatives use dy/dx = -y^3 (1 + (A x/L)(1 - B x/(2L))), L = 1 + B x, and x/g = Q F2 K/v,
// so g = 0 has its limit. rho <= 0 (K undefined) or v <= 0 returns false with y = 1.
bool Becker_Coppens(Real F2, const Extinction_Record& r, Real g, Real rho, Integer kind, Becker_Coppens_Terms& t);

// The same through the flipping-ratio interface: either derivative may be absent.
bool Mosaic_Extinction_Factor(Real F2, const Extinction_Record& r, Real g, Real rho, Integer kind, Real& y,
                              Real* dy_dg = nullptr, Real* dy_drho = nullptr);

// The extinction factor of integrated reflection ir of pattern n, phase p (F^2 read from
// FF(ir, n)), into CORR(ir, n), with the terms of the refined extinction parameters (slots 13 to
// 18) in DERIV: (F^2/y) dy/dp, which the passes multiply by the scale and CORR to give the
// derivative of the calculated intensity. dcorr_df2, when given, receives dCORR/dF^2, through
// which the structural derivatives reach the extinction factor. hkl are the real indices, ss =
// (sin theta/lambda)^2. A reflection beyond sin theta = 1 keeps the base factor and sets the
// extinction warning. A Becker-Coppens model with Ext2 (rho) <= 0 stops the run with a message
// naming the phase and pattern.
void Extinction_Correction(Integer n, Integer ir, Integer p, const std::array<Real, 3>& hkl, Real ss, Real lambda,
                           Real* dcorr_df2 = nullptr);
// The same for slots last down to first, h and ss of slot r at index r - first, the phase's
// settings read once.
void Extinction_Corrections(Integer n, Integer last, Integer first, Integer p, const std::array<Real, 3>* hkl,
                            const Real* ss, Real lambda);

// After a loop over reflections: writes the extinction warning when it was set in the loop
// and clears it, so a later loop reports only its own reflections.
void Report_Extinction_Warning();

}  // namespace bremtok::engine
