// The questions magnetic symmetry asks about one position: whether a translation is one of a set
// of centrings, the orbit of a position and of a moment, and the operators that leave a
// position in place.
//
// Operator numbers count from 1 (entry k of Ops and MOps). Output lists are resized by the
// routines; the orbit lists to Multiplicity entries, of which the first count are members.
#pragma once

#include <span>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// True with index 0 when v is an integer vector (within the general tolerance), or with index
// i when translations[i-1] - v is, for the first such i among the first n (at most the span's
// size); otherwise false with index 0.
bool Is_Centring_Translation(const math3d::Vec3_SP& v, std::span<const math3d::Vec3_SP> translations, int n,
                             int& index);

// The distinct images of the position: the first member the position as given, the others
// reduced into the cell; operators (when given) the number of the operator of each member.
void Get_Magnetic_Point_Orbit(const math3d::Vec3_SP& position, const Magnetic_Space_Group_Type& g, int& count,
                              std::vector<math3d::Vec3_SP>& orbit, std::vector<int>* operators = nullptr);

// The same with the moment each member carries: MOps[k].Rot times the incoming moment. Only the
// positions decide whether an image is new: a member keeps the moment of its first operator.
void Get_Moment_Orbit(const math3d::Vec3_SP& position, const math3d::Vec3_SP& moment,
                      const Magnetic_Space_Group_Type& g, int& count, std::vector<math3d::Vec3_SP>& orbit,
                      std::vector<math3d::Vec3_SP>& moments, std::vector<int>* operators = nullptr);

// The operators (the identity first) whose image of the position, moved by a lattice
// translation of components -1, 0 or 1, is the position within 0.001 (summed over x, y, z),
// and that translation. The position is used as given, not reduced into the cell. Both lists
// get Multiplicity entries, zero beyond count.
void Get_Magnetic_Site_Stabilizer(const math3d::Vec3_SP& position, const Magnetic_Space_Group_Type& g, int& count,
                                  std::vector<int>& operators, std::vector<math3d::Vec3_SP>& translations);

}  // namespace halvane::magnetic
