// The characteristic lines of the seven X-ray tube anodes, the suite's one table of them, for
// every user that picks a line by anode or an anode by wavelength (the engine's anode of a
// wavelength) and for the wavelengths of the five-column dispersion table.
#pragma once

#include <array>
#include <cstddef>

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

}  // namespace halvane::scattering
