// Check shared by the symmetry fuzz targets: every operator a reader returns is a point operation.
#pragma once

#include <span>

#include "fuzz/fuzz_input.h"
#include "halvane/base/math3d.h"
#include "halvane/symmetry/rotation_order.h"

namespace bremtok_fuzz {

inline void Check_Point_Operations(std::span<const halvane::math3d::Mat3_I> rotations, const char* what)
{
    for (const auto& r : rotations) Check(halvane::symmetry::Signed_Rotation_Order(r) != 0, what);
}

}  // namespace bremtok_fuzz
