// The routines the refinement cycles call that belong to other stages of the engine: the
// per-reflection and per-point calculation of each kind of pattern, the background, the
// integrated-intensity data, the restraints and the parameter update.
// Those not built yet have placeholder bodies in cycle_pending.cpp.
#pragma once

#include <array>

#include "refinement/engine/background.h"
#include "refinement/engine/cw_pattern.h"
#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Per reflection k of pattern n: position, widths, F^2 and correction, the derivative vector in
// its ring slot; neg_g and neg_l are set (never cleared) when a negative Gaussian variance or
// Lorentzian width had to be repaired. Per point i of pattern n at abscissa x: YC, DERIV and the
// point's contribution to the normal equations. The constant-wavelength pair is cw_pattern.h.
void Prepare_Reflection_Fast(Integer k, Integer n, bool& neg_g, bool& neg_l);
void Accumulate_Point_Fast(Integer i, Integer n, Real x);
void Prepare_Reflection_PV(Integer k, Integer n, bool& neg_g, bool& neg_l);
void Accumulate_Point_PV(Integer i, Integer n, Real x);
void Prepare_Reflection_TOF(Integer k, Integer n, bool& neg_g, bool& neg_l);
void Accumulate_Point_TOF(Integer i, Integer n, Real x);
void Prepare_Reflection_Energy(Integer k, Integer n, bool& neg_g, bool& neg_l);
void Accumulate_Point_Energy(Integer i, Integer n, Real x);

// F^2 of a reflection of the phase kinds other than the standard one, with the arguments of
// Structure_Factors (the conical kind also with the integer indices; the nuclear and magnetic
// kinds returning the two parts), and their derivatives added to DERIV.
void Structure_Factors_Rigid_Body(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                                  Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Modes(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                             Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Modulated(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                                 Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Mag(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                           Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Mag_Basis(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                                 Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Helical(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                               Integer cen, const std::array<Real, 3>& hkl, Real s2, Real& f2);
void Structure_Factors_Conical(Integer n, Integer k, Integer phase, Integer nsym, Integer nat, Integer offset,
                               Integer cen, const std::array<Real, 3>& hkl, const std::array<Integer, 3>& ihkl,
                               Real s2, Real& f2);
void Structure_Factors_Nuc_Mag(Integer n, Integer k, Integer phase, Integer nat, Integer offset, Integer cen,
                               const std::array<Real, 3>& hkl, Real s2, Real& nuclear, Real& magnetic);
void Structure_Factors_Mag_Modes(Integer n, Integer k, Integer phase, Integer nat, Integer offset, Integer cen,
                                 const std::array<Real, 3>& hkl, Real s2, Real& nuclear, Real& magnetic);

// Integrated-intensity data of pattern n: the calculated values and their observations added
// to the normal equations, the simulations of a Cry = 4 job, and the agreement factors of phase
// p (mode 2: the phase's chi2 into Chi2_Xtal).
void Laue_Intensities(Integer n, Integer npar);
void Laue_Intensities_Domains(Integer n, Integer npar);
void Xtal_Intensities(Integer n, Integer npar);
void Xtal_Intensities_Domains(Integer n, Integer npar);
void Simulate_Flipping_Ratios(Integer n, std::array<Real, 16>& work);
void Simulate_Xtal_Intensities(Integer n);
void Laue_R_Factors(Integer n, Integer phase, Integer mode, Integer cycle);
void Xtal_R_Factors(Integer n, Integer phase, Integer mode, Integer cycle);

// Distance, angle and moment restraints, then linear restraints, added to the normal equations
// (chi2 the global chi2 sum of the cycle, read only); built in restraints.
void Soft_Restraints(Real& chi2);
void Linear_Restraints(Real& chi2);

// Applies and lists the shifts of the cycle (status 123: converged, shifts zero).
void Results_Of_Cycle(Integer cycle, Integer status);

}  // namespace bremtok::engine
