// Structure factors of the phase kinds other than the standard one, as the cycles call them.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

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

}  // namespace bremtok::engine
