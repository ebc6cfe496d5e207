// The window program's main program: its window, its command line, the run of a job and the
// message loop over the menu and the plot pane.
#pragma once

#include <array>
#include <span>
#include <string>

#include "kit/kit.h"
#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

// The run banner, each line as handed to Write_Message (the platform line by the OS tag and
// flavour).
std::array<std::string, 9> GUI_Banner_Lines(const GUI_State& state);

// The plot pane cleared; in sequential mode the series, else the banner and one job of the
// control file code + .pcr with the live plot asked for. The next drawing takes fresh limits.
void GUI_Start_Run(GUI_State& state);

// The main window (menu 30001, "Normal" ticked) split into the output pane and the plot pane.
void Open_Main_Window(GUI_State& state);

// The command line's words: none leaves the window idle, a sequence word runs the series, else
// one control file (and a data file) runs at once.
void Take_Command_Line(GUI_State& state, std::span<const std::string> words);

// A pointer, expose or resize message of the plot pane handed to the plot, once a job is
// loaded: left press, moves and left release draw the zoom rectangle, the right press restores
// the full range. False when the message is not the plot's.
bool Route_Plot_Message(const GUI_State& state, int kind, const kit::Message& message);

// One message of the loop; false when the loop ends (Exit, a close request).
bool Serve_Message(GUI_State& state, int kind, const kit::Message& message);

// The loop until Exit or a close request, then the last-directory file and the window closed.
void Message_Loop(GUI_State& state);
void End_Program(GUI_State& state);

// The whole program; the kit takes the arguments, since they decide the start-up.
void GUI_Main_Program(int argc, char** argv);

}  // namespace bremtok::gui
