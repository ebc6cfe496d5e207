// The Chemical Information menu and its element table tool.
#pragma once

#include "tools/keltam/console.h"

namespace bremtok::keltam {

void Chemical_Info_Menu(Console& con);
void Element_Table_Tool(Console& con);  // [1]

}  // namespace bremtok::keltam
