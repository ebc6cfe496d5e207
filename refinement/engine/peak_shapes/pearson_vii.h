// Pearson VII constants of a phase in a pattern and the two peak-asymmetry shape functions.
#pragma once

#include <string_view>

#include "halvane/base/arrays.h"

namespace bremtok::engine {

// The seven constants of an area-normalised Pearson VII of exponent m: at distance delta from
// the peak, PVII_NORM / H (1 + PVII_4W2 (delta/H)^2)^(-m).
struct Pearson_VII_Constants {
    float PVII_ROOT = 0;    // w = sqrt(2^(1/m) - 1)
    float PVII_DLNR = 0;    // ln 2 2^(1/m) / (2 w^2)
    float PVII_DMCOEF = 0;  // 4 ln 2 2^(1/m) / m
    float PVII_4MW2 = 0;    // 4 m w^2
    float PVII_DLNC = 0;    // d ln(PVII_NORM) / dm
    float PVII_4W2 = 0;     // 4 w^2
    float PVII_NORM = 0;    // 2 w Gamma(m) / (Gamma(m - 1/2) sqrt(pi))
};

// What the listing and the stop say of an exponent that is refused.
inline constexpr std::string_view Pearson_VII_Listing_Text =
    " => Unacceptable M value in calculating Pearson VII function";
inline constexpr std::string_view Pearson_VII_Stop_Text = " Pearson VII M-value unacceptable!";

// Largest exponent accepted: beyond it 2^(1/m) - 1 has no significant digit left in single
// precision (and the gamma recurrence would run for ever).
inline constexpr float Pearson_VII_Max_M = 1.0e6f;

// The constants for exponent m; an m below 0.6, above Pearson_VII_Max_M or not finite sets the
// profile error pair (Pearson_VII_Stop_Text), returns false and leaves out unchanged. The caller
// writes Pearson_VII_Listing_Text with m (//A,F6.2//) and stops the run.
bool Set_Pearson_VII(float m, Pearson_VII_Constants& out);

// Fa = 2 z exp(-z^2), Fb = (4 z^2 - 3) Fa.
void Asymmetry_Fa_Fb(float z, float& Fa, float& Fb);

}  // namespace bremtok::engine

// Unset constants are all zero bits: tables of them come from calloc.
template <>
inline constexpr bool halvane::arrays::detail::Zero_Bits_Default<bremtok::engine::Pearson_VII_Constants> = true;
