// Placeholder of the initial background: no check, no profile, BK left as it was.
#include "refinement/engine/initial_background.h"

namespace bremtok::engine {

void Fourier_Filter_Check(Integer) {}

void Read_Additional_Backgrounds(Integer) {}

void Initial_Background(Integer) {}

}  // namespace bremtok::engine
