// Latview's input file (kvf): the structure through the library's reader, the program's own
// keywords and the reflection, observed-point and angle files they name, into the model; and
// the index ranges of the reflections.
#pragma once

#include <string_view>

namespace bremtok::latview {

// Reads Input_File_Name; Reader_Status 0 after a complete read, -1 after a blank name or an
// error, which has then been shown in the library's error box.
void Read_Visualiser_Input();

// Index_Limits from Model_Reflections, and the layers of the a*, b*, c* views at their
// smallest indices, raised to 0.
void Set_Reflection_Index_Limits();

}  // namespace bremtok::latview
