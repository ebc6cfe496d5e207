// The molecular-crystal record.
#include "halvane/structure/molecular_crystal.h"

namespace halvane::structure_files {

void Reset_Molecular_Crystal(Molecular_Crystal_Type& crystal) { crystal = Molecular_Crystal_Type{}; }

}  // namespace halvane::structure_files
