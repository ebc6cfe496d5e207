// Placeholders of the routines the cycles call that other stages of the engine will provide:
// each does nothing yet.
#include "refinement/engine/cycle_stages.h"

namespace bremtok::engine {

void Prepare_Reflection_Fast(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_Fast(Integer, Integer, Real) {}
void Prepare_Reflection_PV(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_PV(Integer, Integer, Real) {}
void Prepare_Reflection_TOF(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_TOF(Integer, Integer, Real) {}
void Prepare_Reflection_Energy(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_Energy(Integer, Integer, Real) {}

// The kinds without their structure-factor routine give no intensity.
void Structure_Factors_Rigid_Body(Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                  const std::array<Real, 3>&, Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Modes(Integer, Integer, Integer, Integer, Integer, Integer, Integer, const std::array<Real, 3>&,
                             Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Modulated(Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                 const std::array<Real, 3>&, Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Mag(Integer, Integer, Integer, Integer, Integer, Integer, Integer, const std::array<Real, 3>&,
                           Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Mag_Basis(Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                                 const std::array<Real, 3>&, Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Helical(Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                               const std::array<Real, 3>&, Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Conical(Integer, Integer, Integer, Integer, Integer, Integer, Integer,
                               const std::array<Real, 3>&, const std::array<Integer, 3>&, Real, Real& f2) { f2 = 0.0f; }
void Structure_Factors_Nuc_Mag(Integer, Integer, Integer, Integer, Integer, Integer, const std::array<Real, 3>&, Real,
                               Real& nuclear, Real& magnetic) { nuclear = magnetic = 0.0f; }
void Structure_Factors_Mag_Modes(Integer, Integer, Integer, Integer, Integer, Integer, const std::array<Real, 3>&,
                                 Real, Real& nuclear, Real& magnetic) { nuclear = magnetic = 0.0f; }

void Laue_Intensities(Integer, Integer) {}
void Laue_Intensities_Domains(Integer, Integer) {}
void Xtal_Intensities(Integer, Integer) {}
void Xtal_Intensities_Domains(Integer, Integer) {}
void Simulate_Flipping_Ratios(Integer, std::array<Real, 16>&) {}
void Simulate_Xtal_Intensities(Integer) {}
void Laue_R_Factors(Integer, Integer, Integer, Integer) {}
void Xtal_R_Factors(Integer, Integer, Integer, Integer) {}

void Soft_Restraints(Real&) {}
void Linear_Restraints(Real&) {}

}  // namespace bremtok::engine
