// Sequential series from the window: the dialog, or the words of the command line.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

// What the series dialog hands back.
struct Sequential_Choice {
    std::string code, data_code, extension;
    int first = 0, last = 0;
    std::array<bool, 5> save{};  // PRF, HKL, MIC/STR/SIZ, DIS, CALC
    bool cancelled = false;
};

// Dialog 101 loaded and shown with blank fields and zero numbers.
void Show_Sequential_Options();
// Serves the shown dialog's buttons until OK (fields read, not validated) or Cancel; unloads it.
void Serve_Sequential_Options(Sequential_Choice& choice);
void Sequential_Options_Dialog(Sequential_Choice& choice);

// The series of a confirmed dialog (a cancelled one only says so in the pane).
void Run_Dialog_Series(GUI_State& state, const Sequential_Choice& choice);

// Runs a series: a blank command_text opens the series dialog first. Words that do not make a
// series stop the program after the "Bremtok stopped!" box.
void GUI_Run_Driver(GUI_State& state, const std::string& command_text);

}  // namespace bremtok::gui
