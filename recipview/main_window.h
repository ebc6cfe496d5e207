// Latview's main program: its window with menu, tool bars and status bar, the pull loop that
// hands each message on by its type, the status texts and the about box.
#pragma once

#include "halvane/crystal/cell_type.h"
#include "halvane/symmetry/spacegroup_type.h"
#include "kit/kit.h"

namespace bremtok::latview {

void Open_Main_Window();
// One message of the loop; false when the program is to end.
bool Serve_Message(int kind, const kit::Message& message);
// The loop's start: the state reset, its messages enabled, the title page, the items of an
// open file disabled.
void Begin_Message_Loop();
void Run_Message_Loop();
// The settings, the command line, the window, the loop, the settings written, the kit closed.
void Latview_Main(int argc, char** argv);

void Show_Cell_Status(const halvane::cells::Cell_Type& cell);
void Show_Space_Group_Status(const halvane::symmetry::Space_Group_Type& group);
void Show_HKL_Status(int h, int k, int l);
void Show_About_Box();

}  // namespace bremtok::latview
