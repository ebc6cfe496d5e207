// The normal-beam scattering vector, in single precision as the flipping-ratio files use it.
#include "tools/normix/scattering_vector.h"

#include "halvane/base/trig.h"

namespace bremtok::normix {

halvane::math3d::Vec3_SP Scattering_Vector_NB(float lambda, float gamma, float omega, float nu)
{
    namespace mg = halvane::mathgen;
    const float cn = mg::Cosd_SP(nu);
    const float l1 = mg::Sind_SP(gamma) * cn / lambda;
    const float l2 = (mg::Cosd_SP(gamma) * cn - 1.0f) / lambda;
    const float l3 = mg::Sind_SP(nu) / lambda;
    const float co = mg::Cosd_SP(omega), so = mg::Sind_SP(omega);
    return {co * l1 - so * l2, so * l1 + co * l2, l3};
}

}  // namespace bremtok::normix
