// The launcher's Help menu: each command's document, and the opener its route takes on each system.
#pragma once

#include <string>
#include <string_view>

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// How a document is opened: the kit's viewer, the help opener, the editor or the browser.
enum class Opener { Kit_Viewer, Help_Opener, Editor, Browser };

struct Help_Open {
    Opener opener;
    std::string name;  // the full file name or the web address
};

// The document of a Help command and its opener on the state's system; a blank name for a
// command that is no document.
Help_Open Help_Document(const Launcher_State& state, int command);

// Opens a Help command's document; false when the command is none.
bool Help_Command(Launcher_State& state, int command);

}  // namespace bremtok::launcher
