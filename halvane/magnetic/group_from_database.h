// A magnetic space group built from the database by its Shubnikov number or its BNS or OG
// symbol, in the standard or a requested setting.
#pragma once

#include <optional>
#include <string_view>

#include "halvane/symmetry/magnetic_space_group_type.h"
#include "halvane/magnetic/magnetic_state.h"

namespace halvane::magnetic {

// The first free-format item of the text read as an integer (blanks or commas separate items);
// false for an empty text, a null or "/" first, or an item that is not an integer.
bool Read_Free_Integer(std::string_view text, int& value);

// MGp = group group_id (a number 1..1651, else a BNS or OG symbol compared exactly, trailing
// blanks aside) of the database, loaded first when it is not (it then stays loaded for the
// next call). setting blank or "a,b,c;0,0,0" gives the standard setting, any other text goes
// through Set_Magnetic_Space_Group. parent_text: "symbol [number] [transformation]" of the
// parent; without it the parent comes from the BNS (types 1 to 3) or OG (type 4) labels.
// mxmymz selects the mx,my,mz texts. keep_database is accepted for its callers: the tables
// stay loaded in any case, until Free_Magnetic_Database. Errors (Mag_Error, cleared on entry):
// the database's own message when it cannot be read, " => The number of the Shubnikov group:
// nnnn is illegal!", " => The BNS symbol: <symbol> is illegal! ", an incomplete description in
// the database, and those of Set_Magnetic_Space_Group.
void Set_Magnetic_Group_BNS(std::string_view group_id, std::string_view setting, Magnetic_Space_Group_Type& MGp,
                            std::optional<std::string_view> parent_text = std::nullopt,
                            std::optional<bool> mxmymz = std::nullopt,
                            std::optional<bool> keep_database = std::nullopt);

}  // namespace halvane::magnetic
