// The searches in their smallest form, until they are built: each refuses to run.
#include "refinement/engine/searches/searches.h"

#include "refinement/engine/job/messages.h"

namespace bremtok::engine {

void Simulated_Annealing(Integer, Integer)
{
    Error_Stop(" The simulated-annealing search is not available in this version of the program.", true);
}

void Montecarlo_Search(Integer)
{
    Error_Stop(" The Monte-Carlo search is not available in this version of the program.", true);
}

}  // namespace bremtok::engine
