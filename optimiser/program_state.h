// Heatwalk's program state: the code, the listing, the lines of xx.kvf and of the restraint
// file, and the structure being optimised, shared by the start-up, the cost set-up and the run.
#pragma once

#include <string>
#include <vector>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace bremtok::optimiser {

inline std::string Code;                 // the file code xx, trailing blanks off
inline int Listing_Unit = 1;             // xx.out
inline halvane::structure_files::File_Lines_Type Kvf_Lines;
inline halvane::structure_files::File_Lines_Type Restraint_Lines;
inline bool Restraint_File_Read = false;
inline std::string Restraint_File_Name;

inline halvane::cells::Cell_Type Cell;
inline halvane::symmetry::Space_Group_Type Space_Group;
inline halvane::atoms::Atom_List_Type Atoms;  // moved by the cost function, written at the end

inline std::string VSR_Commands = " ";
inline bool VSR_Given = false;
inline bool Local_Opt = false;
inline std::vector<int> BVS_Restraints;  // one flag per atom

}  // namespace bremtok::optimiser
