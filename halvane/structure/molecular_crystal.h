// The structure-file readers fill the molecule module's records: one molecule and molecular-crystal
// record for the whole library.
#pragma once

#include "halvane/structure/molecule_type.h"

namespace halvane::structure_files {

using molecules::Molecular_Crystal_Type;
using molecules::Molecule_Type;

// Every molecule, the free atoms and the group's arrays freed; every field at its default.
void Reset_Molecular_Crystal(Molecular_Crystal_Type& crystal);

}  // namespace halvane::structure_files
