// The distance and angle listing around every atom of a structure, which also fills the
// module's neighbour table (without operator numbers and standard deviations).
#pragma once

#include <optional>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// Neighbours up to dmax through the reduced operators (doubled by the inversion in a
// centrosymmetric group, wherever its centre lies), every centring vector and every lattice
// translation that can bring an image within dmax, kept in Coordination_Info. With lun present and at least 1 they are
// listed there, with the operators combined with the inversion and, when dangl > 0.001, the
// angles between neighbours up to dangl. Clears the error pair; more neighbours than the table
// holds set it (" => Too many distances around atom: " and the five-character label) and end
// the routine with that atom's count 0; so does input the search refuses (a group without
// operators among it).
void List_Distances_Angles(float dmax, float dangl, const cells::Cell_Type& cell,
                           const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list,
                           std::optional<int> lun = std::nullopt);

}  // namespace halvane::geometry
