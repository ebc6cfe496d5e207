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

// A set of fixed points: coordinate i is p(i) when f(i) is 0, else p(i) + c(i) t with t the
// parameter x, y or z numbered f(i).
struct Location {
    halvane::math3d::Vec3_SP p{};
    halvane::math3d::Vec3_SP c{};
    halvane::math3d::Vec3_I f{};
};

// The translation of the x,y,z text is p; for the columns x, y, z in turn a non-zero entry of a
// row gives that row the column's number and the entry as coefficient, so a later column wins.
Location Split_Position_Text(std::string_view text);

// Free coordinates get coefficient 1 and no offset; a single free coordinate runs with its own
// parameter. Returns the number of fixed coordinates.
int Normalise_Location(Location& loc);

// The location text of Build_Location_String, trimmed.
std::string Location_Text(const Location& loc);

// One derived position: its texts under the operators without centring translations.
struct Derived_Orbit {
    int Multp = 0;
    std::vector<std::string> Positions;
};

// Every special position found; the list is not bounded by the record's 26 entries.
std::vector<Derived_Orbit> Derive_Wyckoff(const halvane::symmetry::Space_Group_Type& spg);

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
