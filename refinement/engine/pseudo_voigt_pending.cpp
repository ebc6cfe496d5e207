// The pseudo-Voigt width rule, in its plain form until the profile functions arrive.
#include <algorithm>
#include <cmath>

#include "refinement/engine/pseudo_voigt.h"

namespace bremtok::engine {

void TCH_FWHM_Eta(float HG, float HL, float& H, float& eta)
{
    const float S = std::pow(HG, 5.0f) + 2.69269f * std::pow(HG, 4.0f) * HL + 2.42843f * std::pow(HG, 3.0f) * HL * HL +
                    4.47163f * HG * HG * std::pow(HL, 3.0f) + 0.07842f * HG * std::pow(HL, 4.0f) + std::pow(HL, 5.0f);
    H = std::pow(S, 0.2f);
    const float q = HL / H;
    eta = std::max(q * (1.36603f - 0.47719f * q + 0.11116f * q * q), 1.0e-6f);
}

}  // namespace bremtok::engine
