// Placeholders of the routines the cycles call that other stages of the engine will provide:
// each does nothing yet, except where doing nothing would pass for a result.
#include <string>
#include <string_view>

#include "refinement/engine/cycle/cycle_stages.h"
#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

// A pattern whose calculation is not here stops the run at its first reflection: a profile of
// zeros would be refined as if it were a result.
namespace {
void Refuse_Pattern_Kind(std::string_view kind)
{
    Error_Stop(std::string(" => The calculation of ") + std::string(kind) + " patterns is not available yet", true);
}
}  // namespace


void Laue_Intensities(Integer, Integer) { Refuse_Pattern_Kind("Laue"); }
void Laue_Intensities_Domains(Integer, Integer) { Refuse_Pattern_Kind("Laue"); }
void Laue_R_Factors(Integer, Integer, Integer, Integer) {}

// The calculated flipping ratios need the flipping-ratio structure factors.
void Simulate_Flipping_Ratios(Integer, std::array<Real, 16>&)
{
    Error_Stop(" => Flipping ratios are not simulated by this version: they need the flipping-ratio structure factors",
               true);
}

}  // namespace bremtok::engine
