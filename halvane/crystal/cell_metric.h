// Whether six cell parameters are those of a space group: the metric its rotations keep.
#pragma once

#include <string>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::cells {

// How far a file's cell may stand from the group's: its digits are rounded, so a = b written
// as 5.431 and 5.4312 passes, a = 5 and b = 6 does not. Relative on lengths, degrees on angles.
inline constexpr double Metric_Length_Tolerance = 1.0e-3;
inline constexpr double Metric_Angle_Tolerance = 0.05;

// The six values as a refusal names them: " 5.0000 6.0000 4.0000 90.000 90.000 90.000" (lengths
// with four decimals, angles with three; a value too large for them in exponent form).
std::string Cell_Values_Text(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles);

// The cell the group makes of the given one: its metric tensor averaged over the group's
// rotations (R^T G R), the nearest metric they all keep. The parameters must build a cell.
void Group_Metric_Cell(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles,
                       const symmetry::Space_Group_Type& spg, math3d::Vec3_SP& kept_lengths,
                       math3d::Vec3_SP& kept_angles);

// Blank when the cell keeps the group's metric within the tolerances above (and for a group
// not built); else the refusal, naming the six values, the group and the parameter most off:
// " => The cell 5.0000 6.0000 4.0000 90.000 90.000 90.000 breaks the metric of P 4/m m m (b off by 0.5000 A)".
std::string Cell_Metric_Breach(const math3d::Vec3_SP& lengths, const math3d::Vec3_SP& angles,
                               const symmetry::Space_Group_Type& spg);

}  // namespace halvane::cells
