// The symmetry block of a phase: its operators as signed standard rotations with translations,
// and per operator the magnetic, displacement and basis-function terms.
#pragma once

#include <string_view>

namespace bremtok::engine {

// Reads the block of phase ph after its space-group line (symbol: the phase's 20-character
// symbol) and fills the operator tables of Phase_Setup; with Isy nonzero it also builds the
// phase's space group from the operators read. Failures through Job_Error.
void Read_Symmetry_Block(int ph, std::string_view symbol);

}  // namespace bremtok::engine
