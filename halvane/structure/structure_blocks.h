// The data blocks of a CIF file and the phases of a control file: count, names and line ranges,
// so that a caller can hand one block to its reader.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/structure/structure_file_state.h"

namespace halvane::structure_files {

// Per block: its name and its first and last line (1-based, both included). The lists are
// emptied first and grow with the blocks found. Each routine clears the error pair on entry.
struct Structure_Blocks {
    int N_Blocks = 0;
    std::vector<std::string> Names;
    std::vector<std::array<int, 2>> Lines;
};

// By the extension (after the last ".", its first three letters in any case): CIF or PCR.
// Errors: "No extension was found in the name of the file!", "Extension for this file not valid!".
void Get_Structure_Blocks(std::string_view file_name, Structure_Blocks& blocks);

// Blocks begin at lines starting (after leading blanks) with "data_" and run to the line before
// the next; blank lines, "#" lines and lines holding data_global are passed over, so a global
// block belongs to the block before it. Lines are seen as their first 150 characters.
// Error: "No lines were readen for <name> !!" (an empty or missing file).
void Get_Cif_Data_Blocks(std::string_view file_name, Structure_Blocks& blocks);

// Phases by the control file's count and its "Data for PHASE" markers; a phase runs from its
// name line to the line before the next one, the last to the end. Lines are seen as their first
// 80 characters. Errors: the empty-file one above, " No Phase information was found in this
// PCR file. Please, check it! ", " Locating Phases failed in this PCR. Please, check it!".
void Get_Pcr_Phase_Blocks(std::string_view file_name, Structure_Blocks& blocks);

}  // namespace halvane::structure_files
