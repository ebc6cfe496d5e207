// The three-dimensional picture of a phase's apparent size or strain: a 61^3 density cube, 20
// inside the surface r = T(theta, phi) and 0 outside, written as a binary map (.bin), a VTK
// structured grid (.vts) and a binary grid (.ggrid).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

inline constexpr Integer Map_Points = 61;             // along each axis
inline constexpr Integer Direction_Thetas = 91;       // 0..90 degrees
inline constexpr Integer Direction_Phis = 361;        // 0..360 degrees
inline constexpr float Map_Density_Inside = 20.0f;

// The value of a direction table T(t, p), t = 0..90, p = 0..360, t varying fastest.
inline std::size_t Direction_Index(Integer t, Integer p) { return static_cast<std::size_t>(t + Direction_Thetas * p); }

// The cube: element (i, j, k), counted from 0, at i + 61 (j + 61 k), the point
// (2i/60 - 1, 2j/60 - 1, 2k/60 - 1). A point below the xy plane takes the table value of its
// antipode (180 - theta, phi + 180): the broadening is centrosymmetric.
std::vector<float> Microstructure_Cube(const std::vector<Real>& table);

// Writes root.bin, root.vts and root.ggrid (root without trailing blanks) for a table of
// 91 x 361 values; kind "size" titles the map "Average-Size Diagram", any other
// " Micro-Strain Diagram". Every file that cannot be written is reported with Write_Message and
// the older file, if any, is left as it was. False when any file failed.
bool Write_Microstructure_Map(Integer iph, const std::vector<Real>& table, std::string_view root, std::string_view kind);

}  // namespace bremtok::engine
