// Services of the refinement cycle, the run set-up and the structure factors that the
// reflection lists call, with the interfaces those stages give them; stand-ins until they arrive.
#pragma once

#include <array>

#include "refinement/engine/job_model.h"
#include "refinement/engine/preferred_orientation.h"

namespace bremtok::engine {

// Anisotropic strain term of a reflection (value), the phase's strain model.
void STRAIN(Integer pattern, Integer reflection, Real h, Real k, Real l, Integer phase, Real& value, Real m,
            const Quadratic_Form& metric, Real* derivatives = nullptr);

// Size term of a reflection at a wavelength (value), the phase's size model.
void Size_Broadening(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                     Real& value, Real m, const Quadratic_Form& metric, Real* derivatives = nullptr);

// hkl-dependent shift of a reflection's position (value), x tan(theta), d or 1/d by kind.
void Bragg_Shift(Integer pattern, Integer reflection, Integer wavelength, Real h, Real k, Real l, Integer phase,
                 Real x, Real& value, Real m, const Quadratic_Form& metric, Real* derivatives = nullptr);

// Instrumental terms GGI, CCI, SL_I, DL_I of a reflection from the pattern's resolution data.
void Resolution_Parameters(Integer pattern, Integer wavelength, Integer reflection, Real s, Real p2, Real p3, Real p4);

// Instrumental GGI, CCI, ALFI, BETI of a time-of-flight reflection from the resolution lists at d.
void Interpolate_Resolution_Table(Integer pattern, Integer reflection, Real d);



}  // namespace bremtok::engine
