// The profile dispatcher: one peak at one point for every profile code, through the profile-argument block.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// Profile codes 0 to 13.
inline constexpr Integer Max_Profile_Code = 13;

// The normalised value of the current peak (Job().Profile_Args) at the point: x is the reduced
// squared distance (Prof_Delta / width)^2, t the abscissa at which a numerical profile (code 8) is
// taken. Prof_Dlog is left as -(1/value) d value / dx of the unit-width shape (0 for codes 7, 9,
// 10, 12 and 13; for code 4 see Profile_Code4_Derivative). Codes 7 and 12 also leave the
// derivatives of the axial-divergence shape in Prof_dPos ... Prof_dDL. A code outside 0 to 13
// stops the program.
Real Profile_Function(Integer pattern, Integer code, Real x, Real t);

// The value of Profile_Function where no derivative is wanted: codes 7 and 12 skip the
// derivative sums of the axial-divergence shape (Prof_dPos ... Prof_dDL are left as they were),
// code 5 its slope (Prof_Dlog 0), every other code is Profile_Function itself.
Real Profile_Value(Integer pattern, Integer code, Real x, Real t);

// One derivative of the three-peak value (code 4) before its division by H, with the current
// eta of Prof_Phase: which 1 by eta, 2 by the weight w+, 3 by w-, 4 by the offset, 5 by the peak
// position, 6 by H at a fixed distance and offset. Any other value leaves out untouched.
void Profile_Code4_Derivative(Integer pattern, Integer which, Real& out);

}  // namespace bremtok::engine
