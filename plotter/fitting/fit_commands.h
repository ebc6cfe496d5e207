// The "Profile fitting" commands up to the fit itself: 40150 "Start/Repeat Refinement" (the
// automatic fit-peak selection when none was made, then the set-up of the pattern's kind) and
// 40224 "Load PIK/NEW file" (a job file chosen and read, then the same set-up). Each returns
// the fit the dispatcher runs next, none when cancelled or refused (the message shown).
#pragma once

namespace bremtok::pendrake {

enum class Fit_Kind { None, Constant_Wavelength, Time_Of_Flight };

Fit_Kind Start_Fit_Setup();
Fit_Kind Load_Pik_Setup();

}  // namespace bremtok::pendrake
