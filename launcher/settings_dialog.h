// The launcher's settings dialog (108): the outside programs, the after-run choices, the user
// tools (compacted, their menu items relabelled), the console prefix and the on-top behaviour.
#pragma once

#include "launcher/launcher_state.h"

namespace bremtok::launcher {

// Command 40010: the dialog until OK or Cancel; "Save settings" applies and writes tvk.set.
void Settings_Dialog(Launcher_State& state);
void Open_Settings_Dialog(const Launcher_State& state);
void Serve_Settings_Dialog(Launcher_State& state);  // its buttons until OK or Cancel, then unloaded

// The dialog's fields into the state, the tools compacted and their items relabelled. Behaviour
// changes the window only at the next start.
void Apply_Settings_Dialog(Launcher_State& state);

}  // namespace bremtok::launcher
