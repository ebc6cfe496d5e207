// The 2D-detector mode's window and message loop: entered from the main window's File menu
// (command 40169), it saves the main window's drawing space, opens its graphics window beside
// the numor panel, dispatches every message of the program by kind and window until its window
// is closed, and then puts the main window back as it was.
#pragma once

#include "kit/kit.h"

namespace bremtok::pendrake {

// Runs the mode until its window is closed.
void Detector2D_Main();

// The steps of the mode, for a caller that runs the loop itself: the start, one message
// (false once the mode has been left) and the leaving.
void Enter_Detector2D();
bool Detector2D_Message(int kind, const kit::Message& message);
void Leave_Detector2D();

}  // namespace bremtok::pendrake
