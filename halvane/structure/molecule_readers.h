// Readers of molecule blocks (MOLE, MOLEX) from lines held in memory or from an open unit, and
// of free-atom blocks from an open unit.
#pragma once

#include <span>
#include <string>

#include "halvane/crystal/atom_type.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::molecules {

// Counts above this are refused as unreadable: every atom takes a line of its own, and a
// corrupt count must not size the record before the lines are seen.
inline constexpr std::int32_t Max_Block_Atoms = 100000;

// Reads the first block whose line (left-adjusted) begins with MOLE in any case among lines
// start..end (1-based, lines past the array are absent). The molecule is reset and the error
// pair cleared first. On return start names the last line examined: the last atom or code
// line, the line where a failure was found, or end + 1 when no block was found. Torsions are
// kept as read. A connectivity reference below 0 counts as a wrong triple.
void Read_Molecule_Lines(std::span<const std::string> lines, int& start, int end, Molecule_Type& molecule);

// The same block read from the unit's current position (never rewound); the unit is left
// just behind the last line used. Z-matrix torsions are brought once towards -180..180.
void Read_Molecule_File(int unit, Molecule_Type& molecule);

// Reads an ATOM block (count line, atom lines, VARY code lines) from the unit's position into
// atoms 1.. of the list, writing only Label, Chem_Symbol, X, Biso, Occ and the codes of a
// VARY atom. n is the count read (0 until the ATOM line is met). A count beyond the list is
// refused before any atom is read, and so is an atom line of more than five numbers.
void Read_Free_Atoms(int unit, std::span<atoms::Atom_Type> atoms, int& n);

}  // namespace halvane::molecules
