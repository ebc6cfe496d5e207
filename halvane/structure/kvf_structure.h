// The structure of one phase of a general input file (.kvf): cell, space group and atoms.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/kvf_job_info.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// phase_ lines open the phases: a table of 21 line numbers allows phases 1 to 20.
inline constexpr int Max_KVF_Phases = 20;

// First and last line (1-based, both included) of phase `phase` of the first n lines: from its
// phase_ line to the next one (or the last line); the whole text when there is no phase_ line;
// the single line n for a phase beyond the last (an empty range, last < first, without lines).
// False, with the error pair set, for more than 21 phase_ lines (" => Too many phase_ blocks in
// this file (more than 21)") or a phase number outside 1 to 20 (" => Phase number out of the
// range 1 to 20").
bool Get_KVF_Phase_Range(std::span<const std::string> lines, int n, int phase, int& first, int& last);

// The cell of the first "cell" line of lines first..last, with standard deviations in
// parentheses; the frame code defaults to "A". Fewer (or more) than six numbers, or no cell
// line: " Bad Cell Parameters..." with the cell untouched.
void Get_KVF_Cell(std::span<const std::string> lines, int first, int last, cells::Cell_Type& cell,
                  std::optional<std::string_view> frame = std::nullopt);

// Reads phase `phase` (1 when absent) of the first n lines: the cell, the group from the
// "spgr" (or "spaceg") text or else from GEN lines (generators) or SYMM lines (the whole list),
// and the ATOM lines with their anisotropic lines, completed with site multiplicities,
// occupancies Mult/Multiplicity where none was given, and beta values. The space group and the
// atoms are reset first, the job information too when given (then read from the phase's lines).
// Errors: those of Get_KVF_Cell and Get_Atoms_From_Lines, " Problems reading the Space Group
// symbol/number" (no symbol; it stays set until an ATOM line is read), " => Too many GEN/SYMM
// lines (more than 192)", and those of Get_KVF_Phase_Range.
void Read_KVF_Structure(std::span<const std::string> lines, int n, cells::Cell_Type& cell,
                        symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                        std::optional<std::string_view> frame = std::nullopt, std::optional<int> phase = std::nullopt,
                        Job_Info_Type* job = nullptr);

}  // namespace halvane::structure_files
