// F^2 of one integrated-intensity reflection of a phase, with its derivatives: the structure
// factor of the phase code, averaged over magnetic or twin domains and helix chiralities.
#pragma once

#include <array>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The phase quantities every call passes through to the structure factors.
struct Integrated_Phase_Args {
    Integer nsym = 0, nat = 0, offset = 0, cen = 0;
};
Integrated_Phase_Args Integrated_Phase(Integer p);

// F^2 of slot r of single-crystal or flipping-ratio pattern n for phase p (integer indices ihkl,
// real indices hkl, s2 = (sin theta/lambda)^2); the slot's IHKL, ICOD and IWW choose the branch.
// DERIV (cleared by the caller) receives dF^2/dp: the structure factors' derivatives weighted
// as the domains and chiralities weight F^2, and the terms of the populations and of the chiral
// fraction. The magnetic part is kept in Magnetic_F2(r, n). Flipping-ratio data of a Jbt +-10
// phase give the flipping ratio (Magnetic_F2: |FM'|^2); phase codes with no integrated
// calculation stop the run with a message.
Real Xtal_Reflection_F2(Integer n, Integer r, Integer p, const Integrated_Phase_Args& a,
                        const std::array<Integer, 3>& ihkl, const std::array<Real, 3>& hkl, Real s2);

// Laue patterns: the same for reflection index r of the caller with the propagation-vector
// index ivk given (0 for a fundamental reflection).
Real Laue_Reflection_F2(Integer n, Integer r, Integer p, const Integrated_Phase_Args& a,
                        const std::array<Integer, 3>& ihkl, const std::array<Real, 3>& hkl, Real s2, Integer ivk);

}  // namespace bremtok::engine
