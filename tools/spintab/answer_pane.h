// Where the symmetry calculators show their answer: the dialog's output field, and the main
// window's read-only editor pane, whose fixed font and unwrapped lines keep the columns in place.
#pragma once

#include "tools/spintab/output_text.h"

namespace bremtok::spintab {

// The answer into field of dialog and into the editor of pane; the main window is selected after.
void Show_Answer(const Output_Text& out, int dialog, int field, int pane);

}  // namespace bremtok::spintab
