// The launcher's own editor window: the file it shows, saved from its menu, and a question before
// its edits are dropped (its close box, Close, the program's end).
#pragma once

#include <string_view>

#include "kit/kit.h"
#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// Opens the window on the file (blank: an empty text); while one is open it keeps its file.
void Open_Editor_Window(Launcher_State& state, std::string_view file);

// The window's menu commands and close box; false when the message is not the editor's.
bool Serve_Editor_Message(Launcher_State& state, int kind, const kit::Message& m);

// The window closed, its edits saved or dropped as the user answers: false when the user keeps
// it open (Cancel, or a save that failed). True without a window.
bool Close_Editor_Window(Launcher_State& state);

}  // namespace bremtok::launcher
