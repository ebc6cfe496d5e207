// The refinement instructions of a general input file on an atom list: fix and vary lines
// (groups of keywords, labels and limits), with EQUAL, AFIX, DFIX and TFIX lines handed on.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/structure/file_lines.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

inline constexpr int Max_Code_Groups = 5;
inline constexpr std::size_t Max_Group_Words = 30;

// The eight group keywords, three letters and a blank.
inline constexpr std::string_view Group_Keywords[8] = {"XYZ ", "OCC ", "BIS ", "BAN ", "ALL ", "CEN ", "ORI ", "THE "};

// Lines first..last of lines (left-adjusted, the first 132 characters, from "!" on a
// comment): "fix "/"fixe" and "vary" lines fix or free parameters group by group, "equa"
// lines go to Read_Atom_Equal, "afix"/"dfix"/"tfix" lines to the restraint readers;
// "aequ", "dequ", "flat", "tequ" and every other line are passed over. An error of a fix or
// vary group ends the reading, one of another line does not; a group "cent", "orie" or "ther"
// ends it without one. Clears Codes_Error on entry. With a file named, the message of an error
// begins with the file's line ("r.kvf, line 12: ") and ends with the line as written.
void Read_Atom_Refinement_Codes(const structure_files::File_Lines_Type& lines, int first, int last,
                                atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg,
                                std::string_view file = {});

// Cuts the rest of a fix/vary line into groups starting at the first occurrence of each group
// keyword (upper-cased search); text before the first one is a group of its own. Groups keep
// the case of the text, left-adjusted, 132 characters. More groups than groups holds: n is
// its size and Codes_Error names the limit.
void Split_Code_Groups(std::string_view text, int& n, std::span<std::string> groups);

// The same over any keywords; with skip_named a keyword that begins a word holding "_" (within
// its first ten characters) is passed over.
void Split_Keyword_Groups(std::string_view text, std::span<const std::string_view> keywords, bool skip_named,
                          int& n, std::span<std::string> groups);

// One group without its keyword: key 1 xyz, 2 occ, 3 biso, 4 bani, 5 all, 0 code-named
// parameters; mode "fix" or "var". Labels (code-name prefix optional) with up to four numbers
// after each: both limits, upper limit, step, boundary condition. A blank group means every
// atom, a group of numbers only every atom with those limits. Clears Codes_Error on entry.
void Read_Atom_Code_Group(int key, std::string_view mode, std::string_view text, atoms::Atom_List_Type& atoms,
                          const symmetry::Space_Group_Type& spg);

// Fixes (mode "fix") or frees (mode "var"; any other does nothing) the parameters of one kind of atom number atom:
// key as above, name_no the code-name number for key 0. Freed coordinates and anisotropic
// components follow the site symmetry; every parameter the site routines leave free is
// numbered in field order and registered. Clears Codes_Error on entry.
void Set_Atom_Code(int key, std::string_view mode, int atom, int name_no, float low, float high, float step,
                   int condition, atoms::Atom_List_Type& atoms, const symmetry::Space_Group_Type& spg);

}  // namespace halvane::codes
