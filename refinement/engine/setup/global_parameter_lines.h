// The global-parameter lines of a pattern that depend on its models: microabsorption, the
// Fourier window, the background parameters of the non-polynomial models, and the
// time-of-flight or energy conversion.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// MORE 1 or 3 with Ilo 0, 3 or -1: the microabsorption lines; Nba -2: the Fourier window.
void List_Microabsorption_And_Window(Integer p);

// The background parameters of the Debye-like (Nba -1), file (1), cosine (-4) and Chebychev
// (-5) models; the polynomial models are listed with the zero point.
void List_Background_Model_Parameters(Integer p);

// Uni 1 or 2: the conversion coefficients and detector angle, and for Npr 10 the thermal terms.
void List_Conversion_Terms(Integer p);

}  // namespace bremtok::engine
