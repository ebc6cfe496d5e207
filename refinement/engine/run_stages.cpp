// The stages of a job that are still to come, in their smallest form: the searches do nothing;
// the variance corrections only warn.
#include <string>

#include "halvane/base/fixed_text.h"
#include "halvane/base/units.h"
#include "refinement/engine/dimensions.h"
#include "refinement/engine/job_arrays.h"
#include "refinement/engine/job_reset.h"
#include "refinement/engine/messages.h"
#include "refinement/engine/searches.h"
#include "refinement/engine/variance_corrections.h"

namespace bremtok::engine {

namespace io = halvane::io;

void Read_Variance_Corrections(Integer, Integer)
{
    Write_Message(" => WARNING: variance corrections (Iwg=3) are not available in this version of the program!");
    Write_Message(" => WARNING: corrected variances are not used!");
}

void Simulated_Annealing(Integer, Integer)
{
    Error_Stop(" The simulated-annealing search is not available in this version of the program.", true);
}

void Montecarlo_Search(Integer)
{
    Error_Stop(" The Monte-Carlo search is not available in this version of the program.", true);
}

}  // namespace bremtok::engine
