// The stages of a job that are still to come, in their smallest form: the searches refuse to run.
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/dimensions.h"
#include "refinement/engine/job_arrays.h"
#include "refinement/engine/job_reset.h"
#include "refinement/engine/messages.h"
#include "refinement/engine/searches.h"

namespace bremtok::engine {

namespace io = halvane::io;

void Simulated_Annealing(Integer, Integer)
{
    Error_Stop(" The simulated-annealing search is not available in this version of the program.", true);
}

void Montecarlo_Search(Integer)
{
    Error_Stop(" The Monte-Carlo search is not available in this version of the program.", true);
}

}  // namespace bremtok::engine
