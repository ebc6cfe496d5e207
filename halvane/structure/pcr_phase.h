// The structure of one phase of a refinement control file (.pcr), read without the refinement
// engine from the markers of the file: cell, space-group symbol and atoms.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

inline constexpr int Max_Pcr_Phases = 20;

// The phase count and phase starts of a control file, shared by the phase reader and the
// block finder. work[k] is the working copy of line k (left-adjusted), work[0] unused.
// The count is the job line's third number, or in the multi-pattern layout (an "NPATT " data
// line) the first number of the line after "!Nph"; 0 when there is none.
int Pcr_Phase_Count(std::span<const std::string> work);
// The first line of each phase (the first line not beginning with "!" after each line holding
// "Data for PHASE") into starts, for at most n_phases and starts.size(); returns how many.
int Pcr_Phase_Starts(std::span<const std::string> work, int n_phases, std::span<int> starts);

// Reads phase `phase` (1 when absent) of the first n_lines lines: the number of phases (the
// job line, or the line after "!Nph" in the multi-pattern layout), the phase's first line
// after each "Data for PHASE", its cell line (after the header holding alpha and gamma), the
// symbol before "<--Space", the number of atoms after "!Nat" and the atom lines after the
// "!Atom ... Typ" header, each followed by its code line (and, for N_t = 2, its line of betas
// two lines below). Atoms keep the file's occupancy; Biso and U as written (U_Kind "beta").
// Clears the error pair first. Errors: " No Phase information was found in this PCR file.
// Please, check it! ", " => Too many phases in this PCR file (more than 20)", " Locating Phases
// failed in this PCR. Please, check it!", " => Phase number not in this PCR file", " =>
// Problems reading Cell Parameters on PCR file ", " => Problems reading Space group on PCR file ".
void Get_Pcr_Phase_Structure(std::span<const std::string> lines, int n_lines, cells::Cell_Type& cell,
                             symmetry::Space_Group_Type& spg, atoms::Atom_List_Type& atoms,
                             std::optional<std::string_view> frame = std::nullopt,
                             std::optional<int> phase = std::nullopt);

}  // namespace halvane::structure_files
