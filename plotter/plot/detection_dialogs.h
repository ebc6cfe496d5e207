// The dialogs that show and change the detection parameters before a detection (148 for peaks
// and satellites, 149 for background points), modal, in two halves so that a user's steps can
// come between.
#pragma once

namespace bremtok::pendrake {

// Loaded with the present parameters and shown modal: returns at OK, Cancel or its close.
void Open_Detection_Dialog(int dialog);
// After OK the parameters are read back (true); after Cancel or a close they stay (false).
// The dialog is unloaded either way.
bool Take_Detection_Dialog(int dialog);

}  // namespace bremtok::pendrake
