// Scattering-factor tables of a job: the completion of the species a control file supplies.
#pragma once

#include "refinement/engine/job_model.h"

namespace bremtok::engine {

// Completes supplied species number entry of pattern (a kind-2 entry) from the internal X-ray
// form-factor table, looked up by its name: its nine coefficients in Scat_Coef. A name the
// table does not hold leaves a reading error of the job (Setup_Failed).
void Set_Xray_Form_Factor(Integer entry, Integer pattern);

}  // namespace bremtok::engine
