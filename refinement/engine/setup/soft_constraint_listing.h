// The soft distance, angle and moment constraints of a phase as the set-up lists them, with
// the symmetry operator each applies to the other atoms.
#pragma once

#include <string_view>

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The table row of operator code c and its x,y,z text: 1..24 the cubic rows (negative codes the
// inverted half, 25..48), 25..36 the hexagonal rows (negative codes 13..24). False for 0 and
// codes beyond +-36.
bool Soft_Constraint_Operator(Integer code, Integer& row, std::string_view& xyz);

// The constraints of phase ph: the full form to the listing, the short form to the summary.
// An operator code of 0 or beyond +-36 is refused before anything is written.
void List_Soft_Constraints(Integer ph);

}  // namespace bremtok::engine
