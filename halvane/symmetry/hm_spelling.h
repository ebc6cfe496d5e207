// Hermann-Mauguin symbols as files write them: the table symbol of a common spelling, and
// whether a text can be read as a Hall symbol at all.
#pragma once

#include <string>
#include <string_view>

namespace halvane::symmetry {

// The space-group table's Hermann-Mauguin symbol (trimmed, as Set_SpaceGroup finds it) of a
// symbol written in any case, with blanks left out or doubled, as the full symbol
// ("P 21/n 21/m 21/a", "I 2/b 2/a 2/m"), or with an origin or cell suffix: ":1", ":2", ":H",
// ":R", "(origin choice 1)", "(hexagonal axes)", or a last word "S", "Z", "H", "R", "S1", "Z1".
// Origin choice 2 and hexagonal axes are the table's bare symbols; a suffix the group does not
// have is dropped. Blank when no table symbol matches.
std::string Table_HM_Spelling(std::string_view symbol);

// True when the text has the form of a Hall symbol: a lattice word ("P", "-I", ...) and words
// that each begin with a digit or "-" and a digit, with an origin shift in parentheses at most,
// and no "/". "P21/c", "P m -3 m" and "I 2/b 2/a 2/m" are not.
bool Reads_As_Hall_Symbol(std::string_view symbol);

}  // namespace halvane::symmetry
