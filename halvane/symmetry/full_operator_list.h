// The second half of the space-group builder: the full operator list with the inversion and
// the centring translations, its x,y,z texts, the hexagonal flag, the Laue class and point group
// of groups the table did not give, and the identification of user-generated groups.
#pragma once

#include <span>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// rotations[0..N-1] and translations[0..N-1] (N = Num_Reduced_Ops, the identity first) become
// Ops and Op_Symbols: the N operators unchanged, then for a centric group the N inverted ones,
// then the copies shifted by each further centring vector, added translations in [0, 1). In mode
// "FIX" the N operators are the whole list. table_index is the position of the group in the
// symbol table, 0 or less when it gave none (the Laue class and point group are then found from
// the operators); mode "GEN" ends with Derive_Hall_Symbol. Returns at once when the error pair
// is set. Error: N beyond the operators given.
void Build_Full_Operator_List(Space_Group_Type& spg, std::string_view mode, int table_index,
                              std::span<const math3d::Mat3_I> rotations, std::span<const math3d::Vec3_SP> translations);

}  // namespace halvane::symmetry
