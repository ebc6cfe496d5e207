// Chemical symbols of the words that name an atom's species.
#include "halvane/structure/atom_symbols.h"

#include "halvane/base/fixed_text.h"

namespace halvane::structure_files {

std::string Chemical_Symbol_Of(std::string_view word)
{
    const std::string w = text::Pad(word, 2);
    std::string symbol(1, text::To_Upper(w[0]));
    const char second = text::To_Lower(w[1]);
    if (second >= 'a' && second <= 'z') symbol += second;
    return symbol;
}

}  // namespace halvane::structure_files
