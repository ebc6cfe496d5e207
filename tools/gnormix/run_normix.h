// gnormix's run of Normix on the saved file of the current code, and the text window that shows
// the input and result files while the form stays in use.
#pragma once

#include <string_view>

namespace bremtok::gnormix {

// Starts Normix (argument vector, no shell, input at end of file) and waits for it; a failed
// start or a non-zero status shows a box with the status and Normix's last line, else the
// report is shown, with a box when Normix raised intensities to its floor.
void Run_Normix();

// The text window, beside the form, with the file: the one window of the views, opened or
// shown the file anew; its id, or 0 when there is no such file (its box shown).
int Open_Text_Window(std::string_view name);

// Closes the text window when the window is it (a close box of its own); false for any other.
bool Close_Text_Window(int window);

// View commands: the report, the input, the rejected and the intensity files.
void View_File(int command);

// The view commands greyed while no code is set, and back with one.
void Set_View_Commands(bool enabled);

}  // namespace bremtok::gnormix
