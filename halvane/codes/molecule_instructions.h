// The refinement instructions of a general input file on one rigid molecule.
#pragma once

#include <string_view>

#include "halvane/structure/file_lines.h"
#include "halvane/structure/molecule_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

// Lines first..last (the first 132 characters, from "!" on a comment); a line that starts
// with a blank is no instruction. "fix "/"fixe" and "vary" lines fix or free group by group
// (xyz, occ, biso, all, cent, orie, ther, or code-named parameters); a group "bani" ends the
// reading at once, without an error. An error of a fix or vary group ends the reading;
// "equa" lines go to Read_Molecule_Equal, and their errors do not. Clears Codes_Error on entry.
void Read_Molecule_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                    molecules::Molecule_Type& molecule, const symmetry::Space_Group_Type& spg);

// Key of a group by its first four characters, any case: xyz 1, occ 2, biso 3, bani 4, all 5,
// cent 6, orie 7, ther 8, else 0.
int Molecule_Group_Key(std::string_view group);

// One group without its keyword (key 0..8 as Set_Molecule_Codes takes it), mode "fix" or
// "var": labels of the molecule's atoms (six characters, code-name prefix optional) with up to
// four numbers after each; a blank group, or one of numbers only, means every atom.
void Apply_Molecule_Code_Labels(std::string_view group, int key, std::string_view mode,
                                molecules::Molecule_Type& molecule, const symmetry::Space_Group_Type& spg);

}  // namespace halvane::codes
