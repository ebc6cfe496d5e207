// The characteristic lines of the seven X-ray tube anodes, the suite's one table of them, for
// every user that picks a line by anode or an anode by wavelength (the engine's anode of a
// wavelength, the library's nearest line) and for the wavelengths of the dispersion columns.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "halvane/base/fixed_text.h"

namespace halvane::scattering {

struct Tube_Wavelength_Type {
    text::Fixed_Text<2> Symbol;  // upper case: "CR", "FE", "CU", "MO", "AG", "CO", "NI"
    float Kalpha1 = 0.0f;        // Angstrom
    float Kalpha2 = 0.0f;
    float Kbeta = 0.0f;
};

inline constexpr std::size_t Num_Tube_Lines = 7;

// Cr, Fe, Cu, Mo, Ag (the columns of Dispersion_Table, in that order), then Co and Ni.
extern const std::array<Tube_Wavelength_Type, Num_Tube_Lines> Tube_Wavelength_Table;

// The line (1 to 5, Cr to Ag) whose K-alpha1 lies nearest lambda, ties keeping the earlier; none
// when lambda lies 1000 Angstrom or more from all of them.
std::optional<int> Nearest_Dispersion_Line(float lambda);

}  // namespace halvane::scattering
