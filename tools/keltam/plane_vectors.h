// The lattice vectors of one lattice plane and the Cartesian frame of that plane, shared by the
// face and zone tools of the Geometry menu. No console here.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/crystal/cell_type.h"

namespace bremtok::keltam {

using halvane::math3d::Mat3_SP;
using halvane::math3d::Vec3_I;
using halvane::math3d::Vec3_SP;

// Primitive vectors of a plane up to a length; column k of each array is vector k.
struct Plane_Vector_List_Type {
    int Nvec = 0;
    std::vector<float> Moduli;
    std::vector<Vec3_I> Indices;
    std::vector<Vec3_SP> Cart;  // in the plane frame: third component 0
};

// Degrees between u and v, given their moduli; the cosine is clamped to [-1, 1].
float Angle_From_Moduli(std::span<const float> u, float nu, std::span<const float> v, float nv);

// The frame x // a1, y in the plane on the side of a2, z along the normal. With a mode (its
// value never matters) a1, a2 are direct vectors and GD is used, otherwise GR.
void Get_Plane_Cartesian_Matrix(const Vec3_SP& a1, const Vec3_SP& a2, const halvane::cells::Cell_Type& cell, Mat3_SP& m,
                                std::optional<std::string_view> mode = std::nullopt);

// Every coprime i a1 + j a2 not longer than dlim (direct, with a mode) or 1/dlim (reciprocal),
// in loop order (i outer, j inner, both from -max up), with both signs. False, with an empty
// list, when the limit is not finite, its index box too large to scan or the list would hold
// more than most vectors.
bool Get_Plane_Lattice_Vectors(const Vec3_I& a1, const Vec3_I& a2, float dlim, const halvane::cells::Cell_Type& cell,
                               Plane_Vector_List_Type& list, std::optional<std::string_view> mode = std::nullopt,
                               std::size_t most = std::numeric_limits<std::size_t>::max());

}  // namespace bremtok::keltam
