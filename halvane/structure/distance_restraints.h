// Distances and angles with standard deviations around every atom of a structure, listed, kept
// in the neighbour table, and turned into restraint proposals and CIF geometry loops.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_transformations.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/coordination.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// Derivatives of the cell's Cr_Orth_cel with respect to a, b, c, alpha, beta, gamma, in the
// cell's own Cartesian frame, as the last call of List_Distances_Restraints left them.
inline cells::Cell_Matrix_Derivatives Frame_Derivatives{};

// Neighbours up to max_dist through all Multiplicity operators and every lattice translation
// that can bring an image within max_dist, with Image_Distance_With_Sigma (the deviations of
// an image through its operator, an atom and its own image as one atom), kept in
// Coordination_Info (operators and deviations included), and, when max_angle_dist > 0.001,
// the angles between neighbours up to max_angle_dist, their deviations from those of the
// three distances.
//  - list_unit (present, at least 1): the listing.
//  - restraint_unit: the restraints file restraint_file ("HLVN_Restraints.tpcr" by default),
//    replaced by this call: distance proposals up to max_restraint_dist (max_dist by default),
//    angle proposals from min_restraint_angle degrees (45 by default).
//  - cif_unit: the symmetry block and the bond and angle loops appended to that open text.
// Clears the error pair. More neighbours than the table holds set it (" => Too many
// distances around atom: " and the six-character label) and end the routine with that atom's
// count 0; the restraints file is then closed and dropped, the CIF text gets no loops. So does
// input the search refuses (before anything is written; a group without operators among it)
// and a restraints file that cannot be opened.
void List_Distances_Restraints(float max_dist, float max_angle_dist, const cells::Cell_Type& cell,
                               const symmetry::Space_Group_Type& group, const atoms::Atom_List_Type& atom_list,
                               std::optional<int> list_unit = std::nullopt,
                               std::optional<int> restraint_unit = std::nullopt,
                               std::optional<int> cif_unit = std::nullopt,
                               std::optional<std::string_view> restraint_file = std::nullopt,
                               std::optional<float> max_restraint_dist = std::nullopt,
                               std::optional<float> min_restraint_angle = std::nullopt);

}  // namespace halvane::geometry
