// The last step of the space-group builder: the special Wyckoff positions of the group from
// the Wyckoff table, each with its distinct images as x,y,z texts, and the final letter case of
// the Hermann-Mauguin symbol.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// When the first 12 characters of HM_Symbol name a Wyckoff-table entry (exact match, case
// included), Wyckoff receives its positions: the representative triplet and its images under
// the operators without centring translations, an image being new when neither its text nor the
// text of any of its centring-shifted copies is stored yet; Multp = Num_Centring x the texts
// stored. Then characters 2 to 20 of HM_Symbol are put in lower case. The error pair is left as
// it was. Error: an orbit of more than 48 texts, or more operators than the group holds.
void Fill_Wyckoff_Positions(Space_Group_Type& spg);

// The same last step with the positions left to be found when asked for: Wyckoff is cleared and
// the table key and Math_Eps of the build are kept (Wyckoff_Key, Wyckoff_Eps), then the symbol
// is put in lower case. For the builds of readers that never list the positions.
void Defer_Wyckoff_Positions(Space_Group_Type& spg);

// The same for a record whose Wyckoff is known to be cleared already (a build's, from its reset
// on): the table, most of the record, is not gone through again.
void Defer_Cleared_Wyckoff_Positions(Space_Group_Type& spg);

// The Wyckoff positions of a group: spg.Wyckoff, or, for a deferred build, those
// Fill_Wyckoff_Positions would have given it, found in room (a copy of spg). The error pair is
// left as it was.
const Wyckoff_Type& Wyckoff_Positions(const Space_Group_Type& spg, Space_Group_Type& room);

// A deferred build's positions found in its own record, which then holds them as any build does.
void Complete_Wyckoff_Positions(Space_Group_Type& spg);

// The special positions of a built group carried into another setting of it, onto `to`, the same
// group built in that setting (the change of setting as Setting_Change_NonConv takes it): each
// representative through the change of basis, then its images under to's operators, in the
// same order of orbits. The error pair is set when P cannot be inverted or an orbit overflows.
void Carry_Wyckoff_Positions(const Space_Group_Type& from, const math3d::Mat3_SP& mat, const math3d::Vec3_SP& orig,
                             Space_Group_Type& to, std::optional<std::string_view> conv = std::nullopt);

}  // namespace halvane::symmetry
