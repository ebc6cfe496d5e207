// Test helper: the K-alpha1 wavelengths of the tube lines the engine's tests compute at.
#pragma once

#include "halvane/crystal/tube_wavelengths.h"

namespace bremtok_test {

inline float Cu_Kalpha1() { return halvane::scattering::Tube_Wavelength_Table[2].Kalpha1; }
inline float Mo_Kalpha1() { return halvane::scattering::Tube_Wavelength_Table[3].Kalpha1; }

}  // namespace bremtok_test
