// e^y for -87 <= y <= 0 in single precision by plain arithmetic the compiler vectorises without
// fast-math, where the library's expf is one call a point (the peak windows of the companion
// programs).
#pragma once

#include <bit>
#include <cstdint>

namespace halvane::mathgen {

// 2^n 2^f, |f| <= 1/2, 2^f by its Taylor series to the 7th power: relative error below 1e-8
// before rounding.
inline float Exp_Nonpositive(float y)
{
    const float t = y * 1.44269504f;
    const float n = (t + 12582912.0f) - 12582912.0f;  // nearest integer, halves to even
    const float f = t - n;
    float p = 1.52527338e-5f;
    p = p * f + 1.54035304e-4f;
    p = p * f + 1.33335581e-3f;
    p = p * f + 9.61812911e-3f;
    p = p * f + 5.55041087e-2f;
    p = p * f + 2.40226507e-1f;
    p = p * f + 6.93147181e-1f;
    p = p * f + 1.0f;
    const auto bits = static_cast<std::uint32_t>(static_cast<std::int32_t>(n) + 127) << 23;
    return p * std::bit_cast<float>(bits);
}

}  // namespace halvane::mathgen
