// Moments and positions of magnetic sites shared by the magnetic output files: an operator applied to a position, a matrix to a moment, and the moment summed from basis functions.
#pragma once

#include "halvane/base/vector3d.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// R x + t, not brought back into the cell.
halvane::math3d::Vec3_SP Apply_Operator(const halvane::symmetry::Symmetry_Operator_Type& op,
                                        const halvane::math3d::Vec3_SP& x);

// The units to add to each coordinate of y to bring it into [0, 0.99999), found pass by pass:
// each pass raises a coordinate below 0 and then lowers one at or above 0.99999, until a pass
// changes nothing (so -0.000005 stays where it is).
halvane::math3d::Vec3_SP Cell_Shift(const halvane::math3d::Vec3_SP& y);

// m v.
halvane::math3d::Vec3_SP Turned(const halvane::math3d::Mat3_SP& m, const halvane::math3d::Vec3_SP& v);

// The representations of the phases before iph that are described by basis functions: the
// offset of iph's own in the basis-vector tables, as the control-file reader stores them.
Integer Earlier_Representations(Integer iph);

struct Complex_Moment {
    halvane::math3d::Vec3_SP re{}, im{};
};

// The moment of job atom a of phase iph at operator j: the sum over its first nine basis
// functions of C_b (i C_b for an imaginary one) times basis vector b of representation
// Mag(a) plus the earlier representations; zero outside the tables.
Complex_Moment Basis_Moment(Integer iph, Integer a, Integer j);

}  // namespace bremtok::engine
