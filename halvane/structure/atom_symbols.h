// The chemical symbol of a label, species or type word as the structure-file readers store it.
#pragma once

#include <string>
#include <string_view>

namespace halvane::structure_files {

// The first character in upper case, followed by the second in lower case when that is a
// letter: "FE+3" Fe, "O2-" O, "Cl12" Cl, "C12" C, "S(1)" S.
std::string Chemical_Symbol_Of(std::string_view word);

}  // namespace halvane::structure_files
