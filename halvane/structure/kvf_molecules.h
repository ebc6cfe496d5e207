// The molecule blocks (MOLE, MOLEX) of a phase of a general input file (.kvf).
#pragma once

#include <optional>
#include <span>
#include <string>

#include "halvane/structure/molecular_crystal.h"
#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Reads every MOLE/MOLEX block of phase `phase` (1 when absent) of the first n lines into the
// crystal's molecules, one entry per molecule line (not blank, not beginning with "!", holding
// MOLE in any case). Without any, the crystal and the error pair are left as they were. An
// XYZ_FRAME line after a block places that molecule by its three fractional points (the cell
// must be set). The error pair takes the molecule reader's after every block; on a failure
// N_Mol counts the molecules read before it. The phase errors are those of Get_KVF_Phase_Range.
void Read_KVF_Molecules(std::span<const std::string> lines, int n, Molecular_Crystal_Type& crystal,
                        std::optional<int> phase = std::nullopt);

}  // namespace halvane::structure_files
