// Placeholder of the flipping-ratio simulation of calculation-only jobs: it needs the
// flipping-ratio structure factors, so such a job is refused.
#include <string>

#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

// The calculated flipping ratios need the flipping-ratio structure factors.
void Simulate_Flipping_Ratios(Integer, std::array<Real, 16>&)
{
    Error_Stop(" => Flipping ratios are not simulated by this version: they need the flipping-ratio structure factors",
               true);
}

}  // namespace bremtok::engine
