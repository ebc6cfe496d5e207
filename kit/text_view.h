// A window program's one viewer of its text files (listings, inputs, reports): opened as an
// editor child on first use and reused while it is open, the file shown read-only, unwrapped in a
// fixed font.
#pragma once

#include <string_view>

namespace kit {

// Shows the file in the viewer whose id window holds (0 while none is open; set to the new id).
// The viewer opens at the screen's lower right, clear of the main window's title bar and close
// box. A file that is not there gets a box "The file NAME does not exist!" and no window.
// Returns the viewer's id, 0 when nothing was shown; the main window stays current.
int Show_Text_File(int& window, std::string_view file, std::string_view title, int width, int height);

}  // namespace kit
