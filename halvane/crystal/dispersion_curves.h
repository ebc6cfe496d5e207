// The anomalous-dispersion corrections f' and f'' of every element at any X-ray wavelength: the
// suite's one routine for them (the refinement engine and the library's structure factors).
#pragma once

#include <string_view>

namespace halvane::scattering {

// The table a value was interpolated in (scripts/make_dispersion_curves.py names each stretch's).
enum class Dispersion_Source { None, Sasaki, Henke, Kissel };

struct Dispersion_Value {
    float Fp = 0.0f;   // f', electrons
    float Fpp = 0.0f;  // f'', electrons
    Dispersion_Source Source = Dispersion_Source::None;
    // The wavelength lies beyond the tabulated 0.1 to 5 Angstrom: the value of the nearer end.
    bool Outside = false;
};

inline constexpr double Dispersion_First_Lambda = 0.1;
inline constexpr double Dispersion_Last_Lambda = 5.0;

// f' and f'' of the element of atomic number z at lambda (Angstrom), interpolated linearly in the
// element's curve; zeros with source None for z outside 1..97 (98 is the zero scatterer) or a
// wavelength that is not positive.
Dispersion_Value Dispersion_At_Wavelength(int z, double lambda);

// The same by chemical symbol, case ignored, trailing blanks ignored ("Pb", "pb  ", "ze");
// zeros with source None for a symbol that is no element.
Dispersion_Value Dispersion_At_Wavelength(std::string_view symbol, double lambda);

// The atomic number of a symbol in the curves' order (1 to 98), 0 when none.
int Dispersion_Row_Of_Symbol(std::string_view symbol);

// The source's name for listings, e.g. "Sasaki (1989), Cromer-Liberman"; "none" for None.
std::string_view Dispersion_Source_Name(Dispersion_Source source);

}  // namespace halvane::scattering
