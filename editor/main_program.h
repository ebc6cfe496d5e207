// The editor's main program and its message loop.
#pragma once

#include "kit/kit.h"

namespace bremtok::editor {

// One message of the loop, then the check for a control file changed on disk; false when the
// program ends (Exit or the main window's close box, once a modified job is settled).
bool Serve_Message(int kind, const kit::Message& message);

// The start before the loop: settings, main window, tools, the command line's job.
void Start_Editor();
// The settings written (a failure in a box), the scratch folder removed, the window closed.
void End_Editor();

void Lodsen_Main_Program(int argc, char** argv);

}  // namespace bremtok::editor
