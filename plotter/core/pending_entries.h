// The entries of the plotting program's parts not built yet: their commands refuse with a box
// naming the entry, and do nothing else.
#pragma once

#include <string_view>

namespace bremtok::pendrake {

// The box every refusal shows: "<name> is not available in this Pendrake yet".
void Refuse_Pending(std::string_view name);

}  // namespace bremtok::pendrake
