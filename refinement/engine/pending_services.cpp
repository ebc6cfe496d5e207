// Stand-ins of the services of pending_services.h: no strain, size or shift term, no
// instrumental terms beyond those already stored.
#include "refinement/engine/pending_services.h"

namespace bremtok::engine {

void STRAIN(Integer, Integer, Real, Real, Real, Integer, Real& value, Real, const Quadratic_Form&, Real*)
{
    value = 0.0f;
}

void Size_Broadening(Integer, Integer, Integer, Real, Real, Real, Integer, Real& value, Real, const Quadratic_Form&,
                     Real*)
{
    value = 0.0f;
}

void Bragg_Shift(Integer, Integer, Integer, Real, Real, Real, Integer, Real, Real& value, Real, const Quadratic_Form&,
                 Real*)
{
    value = 0.0f;
}

void Resolution_Parameters(Integer, Integer, Integer, Real, Real, Real, Real) {}

void Interpolate_Resolution_Table(Integer, Integer, Real) {}

}  // namespace bremtok::engine
