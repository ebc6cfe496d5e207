// Gransim's window: the main window with its menu, tool bar and form (dialog 102), the message
// loop and its commands, and the transfers between the form and the program state. Only kit
// calls; the back end is chosen by whoever links it.
#pragma once

#include "kit/kit.h"
#include "tools/gransim/gransim_state.h"

namespace bremtok::gransim {

// Both groups of items on (the held fields off) or all off.
void Enable_Groups(bool on);

// The form into the state, group by group; false (its box shown, Status 1) at the first group
// the kit cannot read.
bool Read_Dialog(Gransim_State& s);
void Fill_Dialog(const Gransim_State& s);
// The defaults and an empty form.
void New_Form(Gransim_State& s);

void Run_Command(Gransim_State& s, int command);
// View Results' editor on code.powder (its child window), or 0 and the box of a missing file.
int Open_Results(const Gransim_State& s);
// One message of the loop; false when the loop ends (Exit or a close request).
bool Serve_Gransim_Message(Gransim_State& s, int kind, const kit::Message& m);

// The kit initialised, the main window opened with its menu and tool bar, the form shown
// disabled and the state set to the defaults.
void Open_Gransim(Gransim_State& s);
void Run_Gransim(Gransim_State& s);
// The program: its window, its loop, the window closed.
void Gransim_Main();

}  // namespace bremtok::gransim
