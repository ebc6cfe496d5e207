// The pages of a phase's hkl-dependent shifts and of its size and strain in one pattern, opened
// from the refinement dialog's phase pages, each with a show and a serve step; and the slots of
// the terms of their Laue-class layouts.
#pragma once

#include "resources/lodsen/microstructure_dialogs.h"

namespace bremtok::editor {

void Show_Shifts_Page(int phase, int pattern);
void Serve_Shifts_Page(int phase, int pattern);
void Edit_Hkl_Shifts(int phase, int pattern);

void Show_Microstructure_Page(int phase, int pattern);
void Serve_Microstructure_Page(int phase, int pattern);
void Edit_Microstructure(int phase, int pattern);

// The slot of term j (1-based) of a layout: the shift terms' D2 family from slot 64, D4 from
// 70; the quartic strain terms from slot 18; the size harmonics from slot 51.
int Shift_Term_Slot(const resources::lodsen::Term_Layout& layout, int j);
int Quartic_Term_Slot(int j);
int Harmonic_Term_Slot(int j);

}  // namespace bremtok::editor
