// Chemical symbols (and atomic numbers) from free atom labels such as "Fe1", "O2'" or "Cl3a".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace halvane::scattering {

// The symbol of a label: its first two characters after the leading blanks, a second
// character from "1234567890+-." blanked, the first in upper and the second in lower case
// ("  o2-" gives "O ", "Ca1" calcium "Ca", "1H" "1h"). No charge is read from the label.
// symbol keeps its declared length (callers pass two characters): the result is cut or
// blank-padded into it. When atomic_number is given, the element table is filled if needed
// and the Z of the first row whose symbol equals the stored symbol in upper case is written;
// with no such row it keeps the caller's value. Without it the table is not touched.
void Get_Chemical_Symbol(std::string_view label, std::string& symbol, std::int32_t* atomic_number = nullptr);

}  // namespace halvane::scattering
