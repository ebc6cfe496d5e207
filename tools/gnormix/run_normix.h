// gnormix's run of Normix on the saved file of the current code, and the text window that shows
// the input and result files.
#pragma once

#include <string_view>

namespace bremtok::gnormix {

// Starts Normix (argument vector, no shell, input at end of file) and waits for it; a failed
// start or a non-zero status shows a box with the status and Normix's last line, else the
// report is shown.
void Run_Normix();

// Shows the file in an editor window with a loop of its own until that window's close box;
// true when the main window's close box came instead (the window is closed either way).
bool Show_Text_File(std::string_view name);

// Its two halves: the window with the file (0 when there is no such file, its box shown), and
// the loop that discards every message until a close box.
int Open_Text_Window(std::string_view name);
bool Serve_Text_Window(int window);

// View commands: the report, the input, the rejected and the intensity files; true as above.
bool View_File(int command);

}  // namespace bremtok::gnormix
