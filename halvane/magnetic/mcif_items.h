// The magnetic CIF text as the library reads it: single items and loops of the dotted and the
// underscore dialects (and the loop names the library's writer uses), cut into values and
// loop data lines by a first pass over the lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/symmetry/magnetic_space_group_type.h"

namespace halvane::magnetic {

// Column numbers (1-based, 0 absent) of the irreps and atom-site loops.
struct Irrep_Columns {
    int id = 1, dim = 0, small_dim = 0, direction = 0, action = 0, modes = 0, presence = 0;
};
struct Atom_Site_Columns {
    int label = 1, type = 0, x = 0, y = 0, z = 0, u = 0, b = 0, occ = 0, mult = 0, wyckoff = 0;
    int words = 0;  // the loop's names: the values of each row
};

// What the first pass finds. The single items go straight into the group; cell values and
// their uncertainties are a, b, c, alpha, beta, gamma. Loop stores hold the data lines (first
// 132 characters), sized by the file.
struct Mcif_Content {
    std::array<float, 6> cell{};
    std::array<float, 6> cell_std{};
    std::array<std::string, 6> cell_text;  // each cell value as written
    std::vector<std::string> irreps, kvecs, atom_types, constraints, ops, centrings, atoms, moments;
    std::vector<int> atom_lines, moment_lines, op_lines, centring_lines;  // the line (from 1) of each row of those loops
    bool underscore_ops = false;   // ops holds underscore-dialect lines (id, operator, moment, sign)
    bool ops_without_moments = false;        // operator lines carry no moment part
    bool centrings_without_moments = false;
    bool kxkykz = false;
    int moment_words = 4;          // words of a moment line: label and the three components
    Irrep_Columns irrep_columns;
    Atom_Site_Columns atom_columns;
};

// The first pass over the lines (TABs already blanks): single items into g (whose fields the
// reader has reset), loops into content. False with Mag_Error set on a bad item or header.
// Items are found by their names or the core dictionary's dotted names that stand for them
// (_cell.length_a); numbers are read through the reading layer, a refusal naming the file (as
// given), the line, the item and the word.
bool Scan_Magnetic_Cif(const std::vector<std::string>& lines, Magnetic_Space_Group_Type& g, Mcif_Content& content,
                       std::string_view file_name = {});

}  // namespace halvane::magnetic
