// Atom lines of a phase: the reader of nuclear atoms and the helpers every atom reader shares.
#pragma once

#include <string_view>

namespace bremtok::engine {

// Entries of the job-wide atom table before the first atom of phase ph.
int Atom_Offset(int ph);

// The atoms of a nuclear phase (Jbt 0, 2, -2, 6): position line, code line, then the beta lines
// by N_t. Atom entries offset + 1 .. offset + nat. Failures through Job_Error.
void Read_Atoms_Nuclear(int ph, int nat, int offset);

// One plausibility warning: the fixed text, the atom's label in its six-character field and the
// tail, as one 80-character message.
void Write_Atom_Warning(std::string_view head, int atom, std::string_view tail);

}  // namespace bremtok::engine
