// Scattering-factor tables of a job: the species a control file supplies, completed for the set-up.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Copies the entries 1 to |Nsc| that the control file supplies for pattern (Scat_ fields of
// Pattern_Setup: names, real and imaginary terms, kinds, coefficients or tables) into the
// pattern's Scattering_Tables, where the set-up completes and lists them.
void Set_User_Scattering_Entries(Integer pattern);

// Completes supplied entry number entry of pattern (a kind-2 entry) in the scattering tables
// from the internal X-ray form-factor table, looked up by its name; f' and f'' keep the
// supplied values. A name the table does not hold ends the set-up.
void Set_Xray_Form_Factor(Integer entry, Integer pattern);

}  // namespace bremtok::engine
