// Symview, the space-group symmetry calculator: its window and message loop. Only kit calls; the
// loop runs on whichever back end the program links. Nothing is written to files.
#pragma once

#include <string>

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "kit/kit.h"
#include "tools/symview/group_answers.h"

namespace bremtok::symview {

struct Symview_State {
    Output_Text out;
    halvane::symmetry::Space_Group_Type current;
    Group_Names names;  // the current group's symbols as shown
    halvane::cells::Cell_Type cell;
    bool generator_error = false;  // the last "SG from Generators" was refused
    std::string system_tag;        // "WIND" or "UNIX"
};

void Open_Symview(Symview_State& s);
// One message: a push button runs its action, a click on an operator button redraws the
// information; false for a close request.
bool Serve_Symview_Message(Symview_State& s, int kind, const kit::Message& m);
// The message loop until a close request.
void Run_Symview(Symview_State& s);
// The window opened, the loop, the window closed: the program.
void Symview_Main();

}  // namespace bremtok::symview
