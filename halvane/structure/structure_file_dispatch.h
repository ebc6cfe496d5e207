// The one entry through which programs read a phase of a structure file: the general input
// file (.kvf), CIF, SHX and control-file phases, chosen by a three-character mode.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/crystal/atom_list.h"
#include "halvane/crystal/cell_type.h"
#include "halvane/structure/file_lines.h"
#include "halvane/structure/kvf_job_info.h"
#include "halvane/structure/molecular_crystal.h"
#include "halvane/structure/structure_file_state.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::structure_files {

// Reads the file (or the lines already held in file_lines, when given and not empty; when
// given and empty it receives the file's lines), every line cut to 132 characters, and hands
// them to the reader of the mode's first three characters, any case: "cif", "pcr", "shx", and
// the general input file for any other mode or none. The phase number (data block, control-file
// phase; the SHX reader takes none), the job information (read by the general-input reader,
// only reset otherwise) and the frame code are passed on when given. The space group, the atoms
// and the job information are reset and the error pair cleared first; the cell is built by the
// reader. A file that gives no line: io::Nothing_Read_Message (why it cannot be read, else "The
// file <name> contains nothing"), and no reader runs.
void Read_Structure_File(std::string_view file_name, cells::Cell_Type& cell, symmetry::Space_Group_Type& spg,
                         atoms::Atom_List_Type& atoms, std::optional<std::string_view> mode = std::nullopt,
                         std::optional<int> phase = std::nullopt, Job_Info_Type* job = nullptr,
                         File_Lines_Type* file_lines = nullptr, std::optional<std::string_view> frame = std::nullopt);

// The same into a molecular crystal (reset first): its cell, group and free atoms, then, for the
// general input file, its molecule blocks (refused for now, see Read_KVF_Molecules). After an
// error N_Free stays 0. Molecules of a crystal with a, b and c all positive are marked
// as placed in it.
void Read_Structure_File(std::string_view file_name, Molecular_Crystal_Type& crystal,
                         std::optional<std::string_view> mode = std::nullopt, std::optional<int> phase = std::nullopt,
                         Job_Info_Type* job = nullptr, File_Lines_Type* file_lines = nullptr,
                         std::optional<std::string_view> frame = std::nullopt);

}  // namespace halvane::structure_files
