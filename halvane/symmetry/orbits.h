// Orbits of a position under a space group, the orbit split into the sub-orbits of chosen
// operators, and the site stabilizer (operators with the lattice translations that fix a point).
//
// Positions are math3d::Vec3_SP, an orbit a span of them (the (3, n) array of callers); operator
// numbers are 1-based positions in Ops. The three routines clear the error pair on entry and set
// it only when a caller's array cannot hold the result.
#pragma once

#include <span>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Options whose presence alone counts.
struct Point_Orbit_Options {
    bool use_group_lattice = false;  // images equal modulo the group's lattice, not only whole cells
    bool shift_to_half = false;      // coordinates of 0.5 or more lose 1, ending in [-0.5, 0.5)
    bool keep_unreduced = false;     // images are not reduced into [0, 1)
};

// orbit[0] = x as given, then the distinct images under operators 2..Multiplicity in the order
// first met; op_index (when given) the operator that produced each. Error (pair set, n as far as
// reached): an orbit or op_index with fewer elements than the orbit needs.
void Get_Point_Orbit(const math3d::Vec3_SP& x, const Space_Group_Type& spg, int& n, std::span<math3d::Vec3_SP> orbit,
                     std::span<int> op_index = {}, const Point_Orbit_Options& options = {});

// The orbit modulo the group's lattice (whole cells only with primitive), and classes[q] the
// number of the sub-orbit of point q under the operators listed in sub_ops (1-based, 0 ends
// the list), numbered in the order first met. classes is zeroed over its whole length. Errors:
// arrays smaller than the orbit, and an operator number outside 1..Multiplicity.
void Get_Site_Orbit(const math3d::Vec3_SP& x, const Space_Group_Type& spg, std::span<const int> sub_ops, int& n,
                    std::span<math3d::Vec3_SP> orbit, std::span<int> classes, bool primitive = false);

// Operators (1-based) with lattice translations of components -1, 0, 1 that map x onto itself
// within 4e-4 summed; the identity first, then by translation (first component slowest) and
// operator. Both arrays are zeroed first. Error: arrays smaller than the stabilizer (n is then
// the count held).
void Get_Site_Stabilizer(const math3d::Vec3_SP& x, const Space_Group_Type& spg, int& n, std::span<int> ops,
                         std::span<math3d::Vec3_SP> translations);

// A list of integer vectors of 3 rows (4 on request), Num_Vectors columns.
struct Integer_Vector_List_Type {
    int Num_Vectors = 0;
    int Spare_Count = 0;
    int Rows = 0;                  // 3 or 4 when allocated
    std::vector<int> Vectors;      // column by column: (i, k) at Vectors[i + k * Rows]
};

// Resets the list and allocates max(n, 0) zero columns; Num_Vectors = n even when negative.
void Allocate_Integer_Vector_List(Integer_Vector_List_Type& list, int n, bool four_rows = false);

}  // namespace halvane::symmetry
