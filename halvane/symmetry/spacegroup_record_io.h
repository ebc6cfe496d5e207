// The space-group section of the binary map file: a Space_Group_Type written and read as one
// fixed little-endian byte layout on a unit opened for unformatted stream access.
//
// Layout (items of binary_record.h: 4-byte integers, IEEE singles and logicals, little-endian;
// texts at full width):
// number, HM symbol 20, Hall symbol 16, crystal system 12, Laue class 5, point group 5, setting
// choice 5, setting text 90, hexagonal flag (true all bits set), lattice letter 1, lattice
// symbol 2, N, N centring vectors (x, y, z each), Bravais text 51, centre text 80, centring
// kind, centre (3 reals), reduced operators, M, generators, M operators (rotation column by
// column, translation, 50-character symbol: 98 bytes), asymmetric unit (minima then maxima),
// W, W orbits (positions p, origin text 40, p position texts 40). Not stored: Generalized_Hall,
// Multp and Site of the orbits.
#pragma once

#include <string>

#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::symmetry {

// The bytes of the section (a P 1 record without orbits takes 465).
std::string Encode_SpaceGroup(const Space_Group_Type& spg);

// Reads the section from bytes[pos..]; pos moves past what was read. Every count is checked
// against the record's capacity (N up to Max_Lattice_Points, M up to 48 N, W up to
// Max_Wyckoff_Orbits, p up to Max_Orbit_Positions) and against the bytes left before anything
// is allocated from it. ok false for a short or damaged section (a hexagonal flag that is
// neither 0, 1 nor all bits set included), with the error pair saying which part; spg then
// holds what was read before the fault.
void Decode_SpaceGroup(std::string_view bytes, std::size_t& pos, Space_Group_Type& spg, bool& ok);

// The section written on unit (no status: a failed write shows as a short section on reading).
void Write_SpaceGroup_Unformatted(const Space_Group_Type& spg, int unit);

// The section read from unit at its current position, with the checks of Decode_SpaceGroup;
// a file that ends inside the section, or a damaged count, gives ok false.
void Read_SpaceGroup_Unformatted(Space_Group_Type& spg, int unit, bool& ok);

}  // namespace halvane::symmetry
