// Soft distance, angle and moment restraints and linear restraints between refined parameters,
// added to the normal equations of a cycle after the data.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Every restraint is one observation of weight chi2 / sigma^2 (chi2 the global chi2 of the
// cycle, read only): its derivative vector over all refined parameters it reaches, summed where
// two atoms share a parameter, goes through Add_Observation. Soft_Restraints writes Dis_Calc,
// Ang_Calc (degrees, derivatives in degrees too) and the per-phase chi2, rms and counts;
// Linear_Restraints writes Lres_Calc and Chi2_Linear. A restraint that cannot be evaluated (an
// atom or operator number outside its range, zero distance, a straight or zero angle, a zero
// moment, a sigma not above 0, a term outside 1..NPAR) is skipped with a warning.
void Soft_Restraints(Real& chi2);
void Linear_Restraints(Real& chi2);

// The operator of a restraint: x' = s R x + t, R = Standard_Rotations(|op|), s the sign of op.
// False for |op| outside 1..36.
bool Restraint_Operator(Integer op, std::array<std::array<Real, 3>, 3>& sr);

}  // namespace bremtok::engine
