// The inputs of the map programs for the first phase: the suite's Fourier program (.inp), the
// charge-flipping program (.spf) and the maximum-entropy program (edma.input).
#pragma once

#include <string>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

std::vector<std::string> Fourier_Template_Records(Integer p);
std::vector<std::string> Superflip_Input_Records(Integer p);
std::vector<std::string> EDMA_Input_Records(Integer p);

// Each writes its file for pattern p (code.inp or code_p.inp, code.spf, edma.input); a failed
// open stops the run.
void Write_Fourier_Template(Integer p);
void Write_Superflip_Input(Integer p);
void Write_EDMA_Input(Integer p);

}  // namespace bremtok::engine
