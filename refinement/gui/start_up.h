// The start-up of the window program before its window opens: system, suite directory, the
// window's share of the screen, the working directory and the last-directory file.
#pragma once

#include <string>
#include <string_view>

#include "halvane/base/reading.h"
#include "refinement/gui/gui_state.h"

namespace bremtok::gui {

inline constexpr float Default_Shorten = 0.7f;

// OS tag and flavour from the kit's system code (kit::Os_Windows, Os_Linux, anything else a Mac).
void Set_System(GUI_State& state, int os_code, char separator);

// A directory with the separator appended when it is not blank and does not end with it.
std::string With_Separator(std::string_view directory, char separator);

// Suite directory (BREMTOK on Windows, HOME elsewhere; blank when unset), the dimension file in
// it and the last-directory file bremtok.dir in the settings directory (the suite directory on
// Windows, its .bks elsewhere; blank, and so none, when HOME is unset).
void Set_Suite_Files(GUI_State& state, std::string_view variable_value);

// The first line holding "shorten" decides: no "=" there keeps current, else the real after the
// first "=" through the reading layer (Default_Shorten when it does not read, or is no share of
// the screen: not above 0 or above 1; note then says so, naming the file, the line and the
// word). No such line keeps current.
float Shorten_From(const halvane::reading::Text_File& dimension_file, float current, std::string* note = nullptr);

// The dimension file's shorten; current when there is no file, Default_Shorten (and the note)
// when it is no text; a last line without its line end is read, the note warning of it.
float Read_Shorten(const std::string& dimension_file, float current, std::string* note = nullptr);

// A window side of NINT(screen x shorten) pixels, at least 1.
int Window_Side(int screen_pixels, float shorten);

// The working directory (the current one: a series typed in the dialog names the files there)
// and the last-directory file, which the window program only writes, for the plotter: with
// arguments a fresh empty file; without, the file as it is (made when missing). Sets
// last_directory_kept when the file could be written or opened.
void Set_Working_Directory(GUI_State& state, bool have_arguments, const std::string& current_directory);

// The last-directory file's two lines, the working directory and the code (both trimmed),
// written beside it and renamed over it. False when it cannot be written.
bool Write_Last_Directory(const GUI_State& state, std::string_view code);

// The same with the current job's code, when the file was kept at the start: at Run, at the
// end and at a fatal stop.
void Keep_Last_Directory(const GUI_State& state);

// The whole start-up on the kit's system calls: message unit, system, suite files, shorten,
// working directory and the change into it.
void Start_Up(GUI_State& state);

}  // namespace bremtok::gui
