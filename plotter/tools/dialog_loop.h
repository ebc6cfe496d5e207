// The message wait the editing and view dialogs share while the main window keeps repainting.
#pragma once

#include "kit/kit.h"

namespace bremtok::pendrake {

// The next message for dialog: a push button, field change or timer of its own (the dialog then
// selected), or kit::Close_Request; exposes put the plot bitmap back and other messages are
// passed over.
int Next_Dialog_Message(int dialog, kit::Message& message);

}  // namespace bremtok::pendrake
