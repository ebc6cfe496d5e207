// Brute-force neighbour searches that store nothing in the neighbour table: the neighbours of
// every atom of a whole unit cell, and the listing of an asymmetric unit's contacts with the
// number of the operator that made each.
#pragma once

#include <optional>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// Neighbours up to dmax of every atom of the cell record over every lattice translation that
// can bring an atom within dmax and the group's centring vectors: each atom's list
// (neighbour, distance, translation) and the table of distinct distances (within 0.001) per
// species pair of the six-character names. With lun present and at least 1, every contact and
// the matrix of contact counts are listed there. Clears the error pair. More neighbours for one
// atom than 3 nint(0.74048 (dmax / 1.1)^3) or the record's capacity sets it ("Too many
// connected atoms! in sub. P1_dist") and ends the call, that atom's count and the table count
// not updated; a record or group holding fewer entries than its counts, and input the search
// refuses (a group without operators among it), set it before anything is changed.
void P1_dist(float dmax, const cells::Cell_Type& cell, const symmetry::Space_Group_Type& group,
             atoms::Cell_Atom_Neighbours_Type& cell_atoms, std::optional<int> lun = std::nullopt);

// Lists on lun every contact up to dmax of each atom of the list through the reduced operators
// (doubled, after the table of the operators combined with the inversion, in a
// centrosymmetric group wherever its centre lies), every lattice translation that can bring
// an image within dmax and the centring vectors. Changes nothing; input the search refuses (a
// group without operators among it) sets the error pair and nothing is listed.
void List_Distances_Symmetry(int lun, float dmax, const cells::Cell_Type& cell,
                             const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list);

}  // namespace halvane::geometry
