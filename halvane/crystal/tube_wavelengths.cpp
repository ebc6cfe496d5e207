// The nearest tube line of a wavelength.
#include "halvane/crystal/tube_wavelengths.h"

#include <cmath>

namespace halvane::scattering {

std::optional<int> Nearest_Dispersion_Line(float lambda)
{
    float best = 1000.0f;
    std::optional<int> line;
    for (int k = 0; k < 5; ++k) {
        const float d = std::fabs(lambda - Tube_Wavelength_Table[k].Kalpha1);
        if (d < best) {
            best = d;
            line = k + 1;
        }
    }
    return line;
}

}  // namespace halvane::scattering
