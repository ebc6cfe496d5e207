// Editing of the job model in memory: patterns and phases deleted and copied, the dynamic
// pattern arrays resized. No operation changes N_Patterns or Nph: the caller raises the count
// after a copy and lowers it after a deletion. Each returns true when it did its work and false
// after writing its one message line; a false leaves the job model as it was.
#pragma once

#include "refinement/engine/job/job_model.h"

namespace bremtok::engine {

// The pattern slots an editing build allows: NPATT in the refinement program, fewer in the
// editor and the converter, which are built with a smaller pattern limit (never above NPATT).
struct Editing_Limits {
    Integer Patterns = NPATT;
};
Editing_Limits& Edit_Limits();

// One slot more for every dynamic pattern array (Y and VAR at least two), slots 1..N_Patterns kept.
// The new arrays are made before the old ones go: a failure leaves every array as it was.
bool Increase_Patterns();

// Slot n taken out of every dynamic pattern array, the later slots one down (1 <= n <= N_Patterns).
bool Decrease_Patterns(Integer n);

// Pattern n removed: every later pattern one slot down in every per-pattern item, the dynamic
// arrays one slot fewer. Slot N_Patterns keeps a copy of the former last pattern.
bool Delete_Pattern(Integer n);

// Pattern n copied into slot N_Patterns + 1, the dynamic arrays one slot more.
bool Copy_Pattern(Integer n);

// The atoms before phase n and those up to its end, from Nat as it stands.
struct Phase_Atom_Range {
    Integer before = 0;
    Integer through = 0;
};
Phase_Atom_Range Phase_Atoms_Of(Integer n);

// Phase n removed: every later phase one slot down, the atoms behind phase n's down over them.
bool Delete_Phase(Integer n);

// Phase n copied into slot Nph + 1, its atoms behind the last atom in use.
bool Copy_Phase(Integer n);

}  // namespace bremtok::engine
