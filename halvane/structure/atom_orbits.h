// Atoms of a structure carried into a new setting or supercell and split into the orbits of the
// new setting's space group.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_atoms.h"
#include "halvane/structure/geometry_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::geometry {

// Every image of every input atom goes to x_new = P^-1 (x_old - origin), reduced into [0, 1),
// with P = m^T (rows of m are the new basis vectors in old fractional components) or, when the
// code begins "it" or "IT", P = m (columns are). A cell |det P| > 1.0001 times larger also takes
// the images shifted by the lattice translations 0..n(k) along each old axis, n(k) the largest
// |P(i, k)| rounded less 1 (at least 1); a shifted image within 0.002 summed of one held is
// dropped, and an atom stops at trunc(2 m_max |det P|) positions. Each orbit of group among an
// atom's positions gives one output atom: the first labelled with the input label up to its
// first "_", the others with a letter a..z (then a again) added; Mult is the orbit size under
// group and Occ = Mult / Multiplicity. Only Label, X, Mult and Occ are set.
//
// With debug present (its value does not count), similar_debug.lis on unit 93 lists every
// position produced. Failures set the geometry error pair (not cleared on entry) and leave the
// output empty: a singular P, no room for positions (an empty input), an input or group
// holding fewer entries than its counts, and a debug file that cannot be opened.
void Transform_Atom_Orbits(const symmetry::Space_Group_Type& group, const atoms::Atom_Images_List_Type& orbits,
                           const math3d::Mat3_SP& m, const math3d::Vec3_SP& origin, atoms::Atom_List_Type& out,
                           std::optional<std::string_view> code = std::nullopt,
                           std::optional<bool> debug = std::nullopt);

}  // namespace halvane::geometry
