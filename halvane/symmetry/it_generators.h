// Generators of the 230 standard space-group settings as x,y,z operator texts, looked up by
// IT number or Hermann-Mauguin symbol.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "halvane/base/fixed_text.h"
#include "halvane/symmetry/symbol_tables_error.h"

namespace halvane::symtab {

// Entry n (element n - 1): the symbol in columns 1 to 10, ":" in column 11, then the
// generator field (columns 12 to 120): a blank and the generators separated by ";".
inline constexpr std::size_t IT_Generator_Length = 120;
inline std::array<text::Fixed_Text<IT_Generator_Length>, 230> IT_Generator_Table;
inline bool IT_Generators_Loaded = false;

// Writes all 230 entries and sets IT_Generators_Loaded; the look-up calls it on first use.
void Fill_IT_Generator_Table();

// Gen_Text (the caller's length = its size()) receives the generator field of the group
// that Spg_Text names: a number when its first list item is a signed decimal integer, else
// a symbol compared as a whole text, case ignored, the shorter of the two blank-padded. Clears Symbol_Tables_Error on entry; on failure sets the
// pair and blanks Gen_Text. A Gen_Text too short for the whole generator list is a failure,
// never a cut list.
void Lookup_IT_Generators(std::string_view Spg_Text, std::string& Gen_Text);

inline constexpr std::string_view Lookup_Failed_Message = " Error in the symbol or number of the space group";
inline constexpr std::string_view Result_Too_Short_Message =
    " Error: the text for the generators of the space group is too short";

}  // namespace halvane::symtab
