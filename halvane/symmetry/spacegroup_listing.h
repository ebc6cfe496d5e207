// The listing of a space group that the programs print: symbols, setting, lattice, centrosymmetry,
// asymmetric unit, centring vectors, operators with their symmetry elements and the Wyckoff
// positions; and the Wyckoff section alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// Writes " Information on Space Group: " and its lines on unit (6 when absent). With full present
// (whatever its value) the centring vectors, every operator with its symmetry-element symbol and
// the Wyckoff positions; without it the reduced operators two to a line. The centring vectors are
// also written for a Z lattice.
void Write_SpaceGroup_Info(const Space_Group_Type& spg, std::optional<int> unit = std::nullopt,
                           std::optional<bool> full = std::nullopt);

// The Wyckoff positions, from the last stored (or, with sort true, from the one with most texts)
// to the first, lettered from the last letter in use down to "a"; nothing for no positions.
// The columns of a Wyckoff listing: the first at column 30, each next one a width further on,
// the width 20 or, for a group with longer texts, the longest text and two blanks, so that no
// two texts run together. Shared by every Wyckoff listing of the suite.
int Wyckoff_Column_Width(const Wyckoff_Type& wyckoff);
std::string Wyckoff_Line_Format(const Wyckoff_Type& wyckoff, bool first_line);

void Write_Wyckoff_Positions(const Wyckoff_Type& wyckoff, std::string_view symbol, std::optional<int> unit = std::nullopt,
                             std::optional<bool> sort = std::nullopt);

}  // namespace halvane::symmetry
