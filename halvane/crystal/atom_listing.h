// The atom-list block of the programs' listings (atoms, anisotropic displacement parameters in
// U, B and beta, principal axes of the ellipsoids) and the stored atom list of their
// unformatted files.
//
// Stored atom list: one record holding Num_Atoms, then (for a positive count) one record of
// 599 bytes per atom with the items Label .. Info of Atom_Type but Site_Letter, in the item
// layout and the stream or sequential access of binary_record.h.
#pragma once

#include <optional>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_listing.h"
#include "halvane/crystal/cell_type.h"

namespace halvane::atoms {

using cells::Record_Access;

inline constexpr std::size_t Stored_Atom_Bytes = 599;

// Level 0 (default) the short atom table, 1 the long one, any other level none; then the
// anisotropic table of the atoms with Thermal_Kind "aniso", and with a cell their principal
// axes. Written on the unit (the console, unit 6, when absent). A list holding fewer records
// than its count is listed as far as it goes, with the atom error pair set.
void Write_Atom_List(const Atom_List_Type& a, std::optional<int> level = std::nullopt,
                     std::optional<int> unit = std::nullopt, const cells::Cell_Type* cell = nullptr);

// Writes the count and, when it is positive, one record per atom. A list holding fewer records
// than its count writes nothing and sets the atom error pair.
void Write_Atom_List_Unformatted(const Atom_List_Type& a, int unit, Record_Access access = Record_Access::Stream);

// Reads a stored list. A count of 0 leaves the list's records in place (ok true); a negative
// count gives an empty list with that count. ok false at the end of the file, on a read error,
// or for a damaged list: an atom count that the rest of the file cannot hold, a record whose
// framing or size is wrong, a logical that is neither true nor false, a Num_Free outside 0..25.
// Damage also sets the atom error pair. On any failure the list is left as it was; nothing is
// allocated for atoms that the file does not hold.
void Read_Atom_List_Unformatted(Atom_List_Type& a, int unit, bool& ok, Record_Access access = Record_Access::Stream);

}  // namespace halvane::atoms
