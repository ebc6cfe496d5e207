// The wavelength a Normix job may give (WAVE): the one range both Normix and gnormix hold it to.
#pragma once

#include <cmath>
#include <string>

#include "halvane/base/reading.h"

namespace bremtok::normix {

// Far above any X-ray, neutron or electron wavelength of diffraction; beyond it every angle is
// 180 degrees and the .int file's f9.5 field overflows.
inline constexpr float Max_Wavelength = 100.0f;

// The same as a field of a file (WAVE, the wavelength line of an .int file).
inline constexpr halvane::reading::Range Wavelength_Range{0x1p-126, Max_Wavelength, "above 0, at most 100 A"};

// Why the value is no wavelength ("" when it is one).
inline std::string Wavelength_Fault(float lambda)
{
    if (!std::isfinite(lambda)) return "the wavelength is not a finite number";
    if (!(lambda > 0.0f)) return "the wavelength must be above 0";
    if (lambda > Max_Wavelength) return "the wavelength must be at most 100 A";
    return {};
}

}  // namespace bremtok::normix
