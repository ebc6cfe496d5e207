// The reports of the instruction VDIST (the distortion of every coordination polyhedron and the
// distributions of the bond lengths per pair of species) and the VESTA file of a map run.
#pragma once

#include <string>

#include "halvane/base/units.h"
#include "halvane/bondvalence/bond_valence.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/linkval/linkval_run.h"

namespace bremtok::linkval {

// From the coordination lists and the configuration's species radii, for every atom with three
// or more neighbours: its polyhedron of opposite-sign neighbours within the bond limit and the
// distortion measures, on the unit (standard output by default).
void Polyhedra_Distortion(const halvane::bond_valence::Bond_Valence_Config_Type& config,
                          const halvane::symmetry::Space_Group_Type& group, const halvane::cells::Cell_Type& cell,
                          int unit = halvane::io::Console_Out);

// From the coordination lists of atoms: the sorted distances of every ordered pair of
// species, merged into groups within 0.001 of each group's first distance.
void Bond_Distributions(const halvane::atoms::Atom_List_Type& atoms, float dmax, int unit);

// code_str.vesta importing code_gen.cif and the map's grid, with the box, bonds and polyhedra
// of the VSR_CMD lines. Returns false, with the file left as it was, when it cannot be written.
bool Write_Structure_Vesta(const Linkval_Run& run);

// The name Write_Structure_Vesta writes.
inline std::string Structure_Vesta_Name(const Linkval_Run& run) { return run.Code + "_str.vesta"; }

}  // namespace bremtok::linkval
