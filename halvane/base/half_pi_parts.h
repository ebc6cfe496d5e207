// Made by scripts/make_half_pi_parts.py from mpmath's pi at 300 bits.
// pi/2 = HALF_PI_1 + HALF_PI_2 + HALF_PI_3 (the first two of 33 significant bits), and 2/pi.
#pragma once

namespace halvane::vector_sincos {

inline constexpr double HALF_PI_1 = 0x1.921fb54400000p+0;
inline constexpr double HALF_PI_2 = 0x1.0b4611a600000p-34;
inline constexpr double HALF_PI_3 = 0x1.3198a2e037073p-69;
inline constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;

}  // namespace halvane::vector_sincos
