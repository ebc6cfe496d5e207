// Flipping ratios of polarised-neutron single-crystal data: the extinction of the three spin
// channels and the structure factors, polarised intensities and ratio R = I+/I- of one
// reflection, with the derivatives of R by the refined parameters.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The extinction factors y+, y- and ysf of reflection r of the phase in the pattern for the
// nuclear and (scaled) magnetic structure factors, by the phase's Ext-Model (1 Shelx-like
// isotropic, 2 and 3 Becker-Coppens Gaussian and Lorentzian, 4 Shelx-like anisotropic; else 1).
// Dp, Dm, Dsf: their derivatives by Ext1..Ext6; DF: dy+/dFMr, dy+/dFMi, dy-/dFMr, dy-/dFMi,
// dysf/dFMr, dysf/dFMi. hkl 0 0 0, |ipow| >= 2, or sin theta above 1 give factors 1.
struct Flipping_Extinction_Terms {
    Real yp = 1.0f, ym = 1.0f, ysf = 1.0f;
    std::array<Real, 6> Dp{}, Dm{}, Dsf{}, DF{};
};
void Flipping_Extinction(Integer pattern, Integer r, Integer phase, const std::array<Real, 3>& hkl, Real s2, Real FNr,
                         Real FNi, Real FMr, Real FMi, Flipping_Extinction_Terms& e);

// The flipping ratio R of reflection r (slot of the pattern) of a Jbt +-10 phase whose data are
// flipping ratios: atoms first + 1 .. first + nat, operators 1..nsym of the phase's table, cen 1
// acentric. Stores GGI, CCI, ASFA, BSFA (the nuclear and scaled magnetic structure factors times
// cen), |FM'|^2 as the slot's Magnetic_F2, FHASEN when Fou is not 0, and, when
// parameters are refined and |Cry| < 2, adds dR/dp to DERIV (scale, Ext1..Ext6 and the
// form-factor parameters 19..64 of atoms with N_t >= 4). A reflection without spin-down
// intensity gets R = 1, no derivatives and a message.
void Structure_Factors_Flipping(Integer pattern, Integer r, Integer phase, Integer nsym, Integer nat, Integer first,
                                Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& R);

}  // namespace bremtok::engine
