// Placeholders of the routines the cycles call that other stages of the engine will provide:
// each does nothing yet, except that the background under a point is the stored one.
#include "refinement/engine/cycle_stages.h"

namespace bremtok::engine {

void Prepare_Reflection_CW(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_CW(Integer, Integer, Real) {}
void Prepare_Reflection_Fast(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_Fast(Integer, Integer, Real) {}
void Prepare_Reflection_PV(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_PV(Integer, Integer, Real) {}
void Prepare_Reflection_TOF(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_TOF(Integer, Integer, Real) {}
void Prepare_Reflection_Energy(Integer, Integer, bool&, bool&) {}
void Accumulate_Point_Energy(Integer, Integer, Real) {}

void Fill_Background(Integer) {}
Real Background_At_Point(Integer i, Integer n) { return Job().Points.BK(i, n); }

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

void Write_Phases_VSR(Integer, Integer, Integer, Integer) {}

}  // namespace bremtok::engine
