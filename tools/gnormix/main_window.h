// gnormix's main window: start-up from the command line, the menu, tool bar and status bar,
// the message loop and its commands (New, Open, Save, Print, Run, the views, Help, About).
#pragma once

#include "kit/kit.h"

namespace bremtok::gnormix {

// The platform, the file named on the command line (its directory made current), the window,
// the dialog and the status bar; false when the named file could not be read (its box shown,
// the window closed).
bool Start_Gnormix();

// A command of the menu or the tool bar; true when the program is to end.
bool Handle_Menu_Command(int command);
void Handle_Push_Button(int button);

// One message of the loop; true when it ends the program (Exit, the main window's close box).
bool Dispatch_Message(int kind, const kit::Message& message);

// Until Exit or a close box of the main window.
void Message_Loop();

// The whole program on the linked back end; its exit status.
int Gnormix_Main(int argc, char** argv);

}  // namespace bremtok::gnormix
