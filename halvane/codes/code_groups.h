// What the fix/vary readers of atom lists, molecules and molecular crystals share: the limits
// a group gives, the numbering of what the site routines hand out, and the walk over the
// labels and numbers of one group.
#pragma once

#include <algorithm>
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/codes/refinement_code_tables.h"
#include "halvane/crystal/atom_type.h"
#include "halvane/symmetry/spacegroup_type.h"

namespace halvane::codes {

struct Limits {
    float low = 0.0f, high = 0.0f, step = 0.0f;
    int condition = 0;
};

// Codes above c0 that a site routine handed out become c0+1, c0+2, ... in the order of the
// fields that first carry them, each registered with that field's name (code-name first_name+i
// and the label) and value. The routines may hand out more than one (multipliers left on
// uncoded fields) and tie or fix some of them. False, with nothing registered and the caller's
// record left alone, when they do not fit.
template <std::size_t N>
bool Number_New_Codes(int c0, std::array<int, N>& codes, const std::array<float, N>& values, std::size_t first_name,
                      std::string_view label, int atom, const Limits& lim)
{
    std::array<int, N> handed{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < N; ++i)
        if (codes[i] > c0 && std::find(handed.begin(), handed.begin() + n, codes[i]) == handed.begin() + n)
            handed[n++] = codes[i];
    if (!Room_For_Parameters(static_cast<int>(n))) return false;
    std::array<bool, N> named{};
    for (std::size_t i = 0; i < N; ++i) {
        if (codes[i] <= c0) continue;
        const std::size_t j = static_cast<std::size_t>(std::find(handed.begin(), handed.begin() + n, codes[i]) - handed.begin());
        codes[i] = c0 + 1 + static_cast<int>(j);
        if (named[j]) continue;
        named[j] = true;
        Register_Parameter(values[i], Code_Names[first_name + i], label, lim.low, lim.high, lim.step, lim.condition,
                           atom);
    }
    return true;
}

// find_atom(label): 1-based atom of a label (six characters), 0 when none.
// set_code(atom, name_no, limits): the instruction on one atom, Codes_Error telling the outcome.
using Find_Atom_Fn = std::function<int(std::string_view)>;
using Set_Code_Fn = std::function<void(int, int, const Limits&)>;

// One group without its keyword over atoms 1..count: labels (code-name prefix optional) with up
// to four numbers after each (both limits, upper limit, step, boundary condition); a blank
// group means every atom, a group of numbers only every atom with those limits. Stops at the
// first error. Clears Codes_Error on entry.
void Apply_Code_Labels(std::string_view group, int count, const Find_Atom_Fn& find_atom, const Set_Code_Fn& set_code);

// The same with a code-name table of the caller's: name_number(word) the 1-based entry of the
// word's text up to its first "_", 0 when none.
using Code_Name_Fn = std::function<int(std::string_view)>;
void Apply_Code_Labels(std::string_view group, int count, const Find_Atom_Fn& find_atom, const Set_Code_Fn& set_code,
                       const Code_Name_Fn& name_number);

// The numbers after label w of words (number marks which are numbers): both limits, the upper
// limit, the step, the boundary condition; more are passed over. Each is held to its field
// (limits within the reading layer's default range, a step of 0 or above, a condition a whole
// number): false, with Codes_Error naming the value as written, when one is not.
bool Limits_After(const std::vector<std::string>& words, const std::vector<bool>& number, std::size_t w, Limits& lim);

// A text of one to four numbers read in the same order; false for any other count, and for a
// number not held to its field (Codes_Error then set).
bool Limits_Of_Numbers(std::string_view text, Limits& lim);

// The first 132 characters of a line, blank from "!" on; none for a line that starts with a
// blank or "!" (no instruction).
std::optional<std::string> Instruction_Line(std::string_view raw);

// Frees coordinate i (0..2) of a position x unless it is coded: under the site symmetry of spg,
// or with a number of its own when spg is null (a position that is no fractional one).
void Vary_Coordinate(const math3d::Vec3_SP& x, math3d::Vec3_I& x_codes, math3d::Vec3_SP& x_mult, int i,
                     std::string_view label, int atom, const symmetry::Space_Group_Type* spg, const Limits& lim);

// Frees anisotropic component j (0..5), or all six when j is absent, of a free atom under its
// site symmetry; the betas are symmetrised.
void Vary_Tensor(atoms::Atom_Type& a, int atom, std::optional<int> j, const symmetry::Space_Group_Type& spg,
                 const Limits& lim);

// Frees one field with no site constraint unless it is coded: a new parameter of its value
// named code_name + label, multiplier 1.
void Vary_Plain(float value, std::int32_t& code, float& mult, std::string_view code_name, std::string_view label,
                int atom, const Limits& lim);

}  // namespace halvane::codes
