// The full listing of one group of the loaded magnetic database: numbers, symbols, the BNS
// (or common BNS-OG) description with operators, lattice translations and Wyckoff positions,
// and for type 4 the OG description; or the Wyckoff positions in a non-standard setting.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/base/math3d.h"
#include "halvane/magnetic/magnetic_database.h"

namespace halvane::magnetic {

// Writes group g on unit (one entry a line, lattice translations with their components) or,
// without unit, on the console with several entries a line. With both P (rows: the new basis
// vectors, as Get_Setting_Transformation gives them) and origin, the Wyckoff positions of the
// BNS description, or for a type-4 group with description "OG" those of the OG one, in that
// setting (direct, the default) or in the inverse one (direct false: the direct change by
// P^-1 and -origin). description "BNS" or "OG" chooses, for a type-4 group, the description
// whose positions are listed. Moment parts in mx,my,mz with Db_Mxmymz_Notation. A singular P
// writes " => Inversion Matrix Failed in: write_magnetic_data!" on the console and nothing on
// the unit; a group outside 1..1651 or a database not loaded writes nothing.
void Write_Magnetic_Data(int g, std::optional<int> unit = std::nullopt,
                         std::optional<math3d::Mat3_SP> P = std::nullopt,
                         std::optional<math3d::Vec3_SP> origin = std::nullopt,
                         std::optional<bool> direct = std::nullopt,
                         std::optional<std::string_view> description = std::nullopt);

}  // namespace halvane::magnetic
