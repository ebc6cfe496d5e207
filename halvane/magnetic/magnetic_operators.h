// What every builder of a magnetic space group applies to its finished operator list:
// the operator texts, the anti-translations and the centre of symmetry; and the single-precision
// matrix products the area's setting changes are made of.
#pragma once

#include <string>

#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// Op_Symbols and MOp_Symbols of entry k (0-based) from its Ops and MOps: the x,y,z text and
// the moment text (u,v,w, or mx,my,mz when MxMyMz_Notation is set) of Build_Magnetic_Op_String.
void Set_Operator_Texts(Magnetic_Space_Group_Type& g, std::size_t k);

// Num_Anti_Centring and Anti_Centring_Vectors: the translation of every operator, in list
// order, whose rotation is the identity and whose Phase is negative.
void Collect_Anti_Translations(Magnetic_Space_Group_Type& g);

// Centring_Kind, Centre_Coord and Centre_Text from the first n operators, in the numbering of
// the database builder: 0 no inversion without time reversal, 1 one off the origin (Centre_Coord
// half the translation of the last such operator), 2 one at the origin.
void Classify_Centre(Magnetic_Space_Group_Type& g, std::size_t n);

// The moment matrix of an operator with time reversal time_reversal (+1 or -1): det(R) R, times
// -1 for a primed operator.
math3d::Mat3_I Moment_Matrix(const math3d::Mat3_I& rotation, int time_reversal);

// Products in single precision, each element summed left to right; an integer matrix as reals.
math3d::Mat3_SP Real_Matrix(const math3d::Mat3_I& m);
math3d::Mat3_SP Times(const math3d::Mat3_SP& a, const math3d::Mat3_SP& b);
math3d::Vec3_SP Times(const math3d::Mat3_SP& m, const math3d::Vec3_SP& v);
math3d::Vec3_SP Times(const math3d::Mat3_I& m, const math3d::Vec3_SP& v);

}  // namespace halvane::magnetic
