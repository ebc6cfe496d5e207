// The restraints dialog: range limits of refined parameters, linear restraints between them,
// and the distance, angle and moment restraints of a phase, edited in the job model in place.
// A show step (loaded, filled, shown) and a serve step (its loop to OK or Cancel), so that a
// script can act between them; the plain call does both.
#pragma once

#include "kit/kit.h"

namespace bremtok::editor {

void Show_Restraints_Dialog();
void Serve_Restraints_Dialog();
void Restraints_Dialog();
// One message of the dialog's loop answered (the dialog of its window selected); true when the
// dialog closes.
bool Restraints_Message(int kind, const kit::Message& m);

// The option of a "Rotation Part" list that shows an operator code (1 the blank one when the
// code has none), and the code an option gives (0 for the blank and the headers).
int Rotation_Option(int code);
int Rotation_Code(int option);

}  // namespace bremtok::editor
