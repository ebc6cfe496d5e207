// Bonds between the equivalent positions of two atom sets, over the cell and its 26 neighbours,
// within a distance window: one entry per pair of atoms examined.
#pragma once

#include <optional>
#include <vector>

#include "viewer/atoms.h"

namespace bremtok::vistrom {

// A pair without a bond gets one segment of zeros.
std::vector<Bond_Type> Search_Bonds(const std::vector<Found_Atom>& set1, const std::vector<Found_Atom>& set2,
                                    float dmin, float dmax, bool by_symbol, std::optional<Rgba> colour);

}  // namespace bremtok::vistrom
