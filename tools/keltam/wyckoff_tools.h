// Special positions of a space group worked out from its operators alone, compared with the
// tabulated ones of its record; the tool for one typed group and the batch over itgen.spg.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "halvane/base/math3d.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "tools/keltam/console.h"

namespace bremtok::keltam {

// One derived position: its texts under the operators without centring translations, the first
// being its representative, and the dimension of its set of points (0 point, 1 line, 2 plane).
struct Derived_Orbit {
    int Multp = 0;
    int Dimension = 0;
    std::vector<std::string> Positions;
};

// Every special position: each set of points that is the whole fixed set of its site-symmetry
// group, one per orbit under the group, found by intersecting fixed sets of the operators
// (lattice translates included) exactly, in rational arithmetic. Ordered by multiplicity, then
// dimension, then as found; the list is not bounded by the record's 26 entries.
std::vector<Derived_Orbit> Derive_Wyckoff(const halvane::symmetry::Space_Group_Type& spg);

// A group built under a Hall symbol that the table of settings spells otherwise has number 0:
// when a setting of the table holds exactly its operators, the record takes that setting's
// number, symbol, classes, setting, asymmetric unit and tabulated positions (its own Hall
// symbol kept). True when it did.
bool Identify_Table_Setting(halvane::symmetry::Space_Group_Type& spg);

inline constexpr std::string_view Wyckoff_File = "Wyckoff_Positions.inf";

// Empties file_name and, when the derived count differs from the tabulated one, writes the
// tabulated listing, then the derived one (its first 26 positions, as many as a record holds).
// The file is written beside itself and renamed over it; false when it cannot be written.
bool Derive_Wyckoff_Positions(const halvane::symmetry::Space_Group_Type& spg, std::string_view file_name = Wyckoff_File);

// The symbol of an itgen.spg line: characters 12 to 40 of a line starting with "SPGR", blank-padded
// to 40; nothing for any other line.
std::optional<std::string> Batch_Symbol(std::string_view line);

void Wyckoff_Information_Tool(Console& con);
void Wyckoff_Batch_Tool(Console& con);

}  // namespace bremtok::keltam
