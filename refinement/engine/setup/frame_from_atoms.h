// The local Cartesian frame of a multipole atom from a line that names two axes and four atoms.
#pragma once

#include <array>
#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

using Frame_Matrix = std::array<std::array<Real, 3>, 3>;  // [row][column]: column k is local axis k

// From the frame line "a b L1 L2 L3 L4" of an atom of phase n (first: atoms of the phases
// before it): u along L1 -> L2, t normal to u and to L3 -> L4, s = t x u; u, s, t become columns
// a, b and 6 - a - b of R, in Cartesian components (Cr_Orth_cel of the fractional
// differences). An unusable line (axes outside 1..3 or equal, fewer than six words, a label no
// atom of the phase has, coincident or parallel directions) leaves R the unit matrix, writes
// the warning to the listing and gives false.
bool Rotation_From_Atoms(Integer first, Integer n, std::string_view line, Frame_Matrix& R);

}  // namespace bremtok::engine
