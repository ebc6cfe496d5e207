// The molecule blocks (MOLE, MOLEX) of a phase of a general input file (.kvf).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "halvane/structure/molecular_crystal.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Looks at the lines of phase `phase` (1 when absent) of the first n lines for molecule lines
// (not blank, not beginning with "!", holding MOLE in any case). Without any, the crystal and
// the error pair are left as they were. The molecule-block reader is not part of this library
// yet, so a phase with molecule lines is refused: the molecule list is freed (N_Mol 0)
// and the error pair says " => MOLE/MOLEX blocks cannot be read yet: this library has no
// molecule reader". The phase errors are those of Get_KVF_Phase_Range.
void Read_KVF_Molecules(std::span<const std::string> lines, int n, Molecular_Crystal_Type& crystal,
                        std::optional<int> phase = std::nullopt);

}  // namespace halvane::structure_files
