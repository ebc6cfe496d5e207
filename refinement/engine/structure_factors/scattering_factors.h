// Scattering-factor tables of a job: the species of every atom in every pattern, completed from
// the element, X-ray, dispersion and magnetic tables, and the form factor of a species.
#pragma once

#include <concepts>
#include <optional>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The 15 form-factor codes of atoms that are objects rather than chemical species; 1 to 8 are
// object form factors, 9 to 15 refinable magnetic form factors.
inline constexpr std::array<std::string_view, 15> Object_Keywords{
    "SPHS", "PARA", "ELLI", "CYLI", "SASH", "TORE", "SPHE", "ANOM",
    "MPOL", "DIPO", "QUAD", "HXAP", "OCTU", "DISP", "MULT"};

// Index 1 to 15 of a type among Object_Keywords (all four characters, case-sensitive); 0 when none.
Integer Object_Keyword_Index(std::string_view typ);

// Copies the pattern's user-supplied entries (1 to abs(Nsc), as the control file gave them in
// Pattern_Setup) into its scattering tables: names, real and imaginary terms, kinds,
// coefficients or tables and the point pairs. The set-up calls it before it completes them.
void Set_User_Scattering_Entries(Integer pattern);

// Assigns a species to every atom of the phase in the pattern (nuclear or X-ray, and magnetic
// in neutron patterns), creating species from the internal tables; lists them on unit 7. A
// missing species or a 17th species stops the run. nsc is abs(Nsc) of the pattern, lambda the
// X-ray wavelength at which f' and f'' are interpolated (none: no dispersion), jtyp abs(Jtyp) of
// the phase in the pattern.
void Set_Scattering_Factors(Integer pattern, Integer phase, Integer nat, Integer nsc, std::optional<Real> lambda,
                            Integer jtyp);
// A whole number there would be taken as a wavelength: refused, so that no anode index gets in.
template <std::integral T>
void Set_Scattering_Factors(Integer, Integer, Integer, Integer, T, Integer) = delete;

// Completes user entry `entry` of the pattern from the X-ray table (coefficients, f(0), Z);
// f' and f'' keep the user's values. An unknown name stops the run.
void Set_Xray_Form_Factor(Integer entry, Integer pattern);

// The tabulated form factor of the species at x (2000 sin(theta)/lambda), linear between the
// points and held at the end values; f is left as given when no interval brackets x.
void Interpolate_Form_Factor(Integer pattern, Real x, Integer species, Real& f);

// c + Scatt_Real + sum of a_k exp(-b_k s2) of the species' coefficients (the scattering length
// for a neutron species), turned into the electron form factor by the Mott-Bethe formula when
// electrons is set.
Real Species_Form_Factor(Integer pattern, Integer species, Real s2, bool electrons);

}  // namespace bremtok::engine
