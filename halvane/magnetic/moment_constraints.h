// The magnetic moment of one atom and the refinement codes of its components made to obey the
// atom's site symmetry in a magnetic space group.
//
// A code is +-(10 p + m): p the parameter number (below 1: none yet), m the multiplier.
#pragma once

#include <optional>
#include <span>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

inline constexpr int Max_Moment_Stabilizer = 96;

// The stabiliser of the position (the three stabiliser arguments when all are given: order
// operator numbers, the identity first; else found here, with room for 96 operators) sums the
// moment matrices applied to a test vector; the relations the sum shows between the components
// (zero, equal, opposite, integral multiple) tie their parameter numbers and multipliers and
// rewrite the moment. A component without parameter number but with a multiplier gets the next
// one (code_count + 1). The test vector is (17,7,5); when its sum shows a relation that the
// site does not impose (components equal by accident), (31,11,3) or (3,41,13) is taken, the
// first whose relations leave the most parameters free and keep the moment invariant. With
// unit, the stabiliser, the moment matrices applied, the new codes, letters, multipliers and
// the sum are listed. Codes adding up to less than 0.01 leave everything as it is.
void Get_Moment_Constraints(const math3d::Vec3_SP& position, math3d::Vec3_SP& moment,
                            const Magnetic_Space_Group_Type& g, int& code_count, math3d::Vec3_SP& codes,
                            std::optional<int> order = std::nullopt,
                            std::optional<std::span<const int>> stabiliser_ops = std::nullopt,
                            std::optional<std::span<const math3d::Vec3_SP>> stabiliser_translations = std::nullopt,
                            std::optional<int> unit = std::nullopt);

}  // namespace halvane::magnetic
