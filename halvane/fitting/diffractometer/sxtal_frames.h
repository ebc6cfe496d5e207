// Small rules shared by the units of the single-crystal geometry module: the transpose, the
// sign, and the two ways of bringing an angle back towards -180..180 besides Reduce_Angle_180.
#pragma once

#include <cmath>

#include "halvane/base/math3d.h"

namespace halvane::sxtal {

inline math3d::Mat3_SP Transposed(const math3d::Mat3_SP& m)
{
    math3d::Mat3_SP t{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) t[i][j] = m[j][i];
    return t;
}

// -1 below 0, else +1.
inline float Sign_Of(float x) { return x < 0.0f ? -1.0f : 1.0f; }

// Once: 360 off above 180, then 360 on below -180.
inline float Shift_Angle_Once(float x)
{
    if (x > 180.0f) x -= 360.0f;
    if (x < -180.0f) x += 360.0f;
    return x;
}

// x - 360 N, N the nearest integer to x/360 with halves away from zero: 180 turns to -180 and
// -180 to 180.
inline float Wrap_Angle(float x) { return x - 360.0f * std::round(x / 360.0f); }

}  // namespace halvane::sxtal
