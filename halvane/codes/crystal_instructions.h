// The refinement instructions of a general input file on a molecular crystal: fix and vary
// lines whose selector word picks the free atoms, one molecule or all of them, and EQUAL
// lines on the whole crystal.
#pragma once

#include <string_view>

#include "halvane/structure/file_lines.h"
#include "halvane/structure/molecule_type.h"

namespace halvane::codes {

// Lines first..last (left-adjusted, the first 132 characters, from "!" on a comment). The word
// after "fix"/"fixe"/"vary" is the line's selector and is always taken off: "MOLn" molecule n,
// "MOL" followed by anything but one number every molecule, any other word the free atoms.
// The rest goes group by group (xyz, occ, biso, bani, all, cent, orie, ther, or code-named
// parameters) to Read_Molecule_Atom_Codes; "equa" lines go whole to
// Read_Equal_Molecular_Crystal. An error of a fix or vary group ends the reading, one of an
// EQUAL line does not. Clears Codes_Error on entry.
void Read_Molecule_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    molecules::Molecular_Crystal_Type& crystal);

// One group of kind 0..8 without its keyword, mode "fix" or "var", on the atoms of selector
// (-1 the free atoms, 0 every molecule, n molecule n; below -1 none): labels (code-name prefix
// optional, six characters) with up to four numbers after each, a blank group or one of
// numbers only meaning every atom of the selector. With selector 0 a label is the first match
// within the last molecule that has it. A selector above N_Mol is refused ("Option no valid").
// Atoms go on by their running numbers (free atoms, then molecule 1, 2, ...). Clears
// Codes_Error on entry.
void Read_Molecule_Atom_Codes(int kind, std::string_view mode, std::string_view group,
                              molecules::Molecular_Crystal_Type& crystal, int selector);

}  // namespace halvane::codes
