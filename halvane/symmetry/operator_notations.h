// One space-group operator on one line in four notations (geometric symbol, label, x,y,z and
// Seitz {R|t}) and, for magnetic work, its action on the moment with a phase.
#pragma once

#include "halvane/base/math3d.h"

namespace halvane::symmetry {

// Writes "   N :: <symbol> :: <label> :: <x,y,z> :: {R|t}" on unit, and with magnetic the line
// "      (N): <moment form> MPhas: <phase>". The rotation is named in the cubic set, or with
// Hexagonal_Flag in the hexagonal set. Clears the error pair; a rotation of neither sign of the
// set sets " Try to re-write your S.O. ..." and the line is written with the x,y,z form and
// blank table texts.
void Write_Symmetry_Operator_Line(int unit, int n, const math3d::Mat3_I& rot, const math3d::Vec3_SP& tr,
                                  float phase, bool magnetic);

}  // namespace halvane::symmetry
