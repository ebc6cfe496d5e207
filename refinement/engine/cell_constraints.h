// The constraints of a phase's Laue class on its cell in one pattern.
#pragma once

namespace bremtok::engine {

// Imposes the constraints of Laue(ph) on the cell being read and on the codewords of slots 6
// to 11 of (ph, m). With a counter (the automatic numbering) an unnumbered refined codeword of
// a (and of alpha for the rhombohedral classes) first gets the next number and the cell is not
// built; without one (nullptr) the cell is built.
void Set_Cell_Constraints(int ph, int m, int* counter);

}  // namespace bremtok::engine
