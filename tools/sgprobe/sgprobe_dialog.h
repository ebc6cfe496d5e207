// Sgprobe's window: start-up, the dialog and its message loop (Run, Browse, Exit, help, the
// format list), and the transfers between the settings and the dialog.
#pragma once

#include <string>

#include "tools/sgprobe/settings.h"

namespace bremtok::sgprobe {

// Platform tag, separator, suite and working directory, start values and the space-group table.
void Init_Sgprobe(Sgprobe_Settings& s);

// The command-line word and the keyword file; the stop box's text on failure, else empty.
std::string Start_From_Command_Line(Sgprobe_Settings& s);

void Put_Settings_To_Dialog(const Sgprobe_Settings& s);
// Run's reading of the dialog: false (Run_Error 1, the box shown) when the test cannot run.
bool Get_Settings_From_Dialog(Sgprobe_Settings& s);
void Browse_Reflection_File(Sgprobe_Settings& s);

// The kit started and the main window opened with the dialog as its content.
void Open_Sgprobe_Window(int argc, char** argv);
// Loads and shows the dialog with the settings (the main window's, when it holds it); serves it
// until Exit or the main window's close box, which unload it.
void Load_Sgprobe_Dialog(const Sgprobe_Settings& s);
void Serve_Sgprobe_Dialog(Sgprobe_Settings& s);

// The whole program on the linked back end; its exit status.
int Sgprobe_Main(int argc, char** argv);

}  // namespace bremtok::sgprobe
