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


void Laue_Intensities(Integer, Integer) { Refuse_Pattern_Kind("integrated-intensity"); }
void Laue_Intensities_Domains(Integer, Integer) { Refuse_Pattern_Kind("integrated-intensity"); }
void Xtal_Intensities(Integer, Integer) { Refuse_Pattern_Kind("integrated-intensity"); }
void Xtal_Intensities_Domains(Integer, Integer) { Refuse_Pattern_Kind("integrated-intensity"); }
void Simulate_Flipping_Ratios(Integer, std::array<Real, 16>&) {}
void Simulate_Xtal_Intensities(Integer) {}
void Laue_R_Factors(Integer, Integer, Integer, Integer) {}
void Xtal_R_Factors(Integer, Integer, Integer, Integer) {}


}  // namespace bremtok::engine
