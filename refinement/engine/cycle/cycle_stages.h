// The routines the refinement cycles call that belong to other stages of the engine: the
// per-reflection and per-point calculation of each kind of pattern (with the structure factors
// of every phase kind), the background, the integrated-intensity data and the restraints.
#pragma once

#include <array>

#include "refinement/engine/cycle/background.h"
#include "refinement/engine/cycle/cw_pattern.h"
#include "refinement/engine/job/job_model.h"
#include "refinement/engine/structure_factors/structure_factor_kinds.h"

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

// Integrated-intensity data of pattern n: the calculated values and their observations added
// to the normal equations, the simulation of single-crystal intensities of a Cry = 4 job, and the agreement factors of phase
// p (mode 2: the phase's chi2 into Chi2_Xtal).
void Laue_Intensities(Integer n, Integer npar);
void Laue_Intensities_Domains(Integer n, Integer npar);
void Xtal_Intensities(Integer n, Integer npar);
void Xtal_Intensities_Domains(Integer n, Integer npar);
void Simulate_Xtal_Intensities(Integer n);
void Laue_R_Factors(Integer n, Integer phase, Integer mode, Integer cycle);
void Xtal_R_Factors(Integer n, Integer phase, Integer mode, Integer cycle);

// Distance, angle and moment restraints, then linear restraints, added to the normal equations
// (chi2 the global chi2 sum of the cycle, read only); built in restraints.
void Soft_Restraints(Real& chi2);
void Linear_Restraints(Real& chi2);

}  // namespace bremtok::engine
