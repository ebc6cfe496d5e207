// The space-group record of a phase whose symmetry is a magnetic space group.
#pragma once

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::engine {

// spg reset, then filled from the magnetic group: the parent group's number and symbol, its
// crystal system, lattice and centring (lattice translations, then anti-translations), centre
// and every operator with its symbol, so the readers after the header see one kind of record.
void Copy_Magnetic_To_Space_Group(const halvane::magnetic::Magnetic_Space_Group_Type& mspg,
                                  halvane::symmetry::Space_Group_Type& spg);

}  // namespace bremtok::engine
