// The launcher's main program: the command line, the main window with its menu, tool bar and
// eight status fields, the message loop with the quit question, and the commands it serves.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "kit/kit.h"
#include "launcher/commands.h"
#include "launcher/launcher_state.h"

namespace bremtok::launcher {

inline constexpr std::string_view Main_Title = "Bremtok Suite ToolBar";
inline constexpr std::string_view Quit_Question = "Do you really want to quit the Bremtok Suite toolbar ?";

// The arguments (one or two: the first is the file; else none) into the working directory, the
// current file, its code before the first dot and its type (the first 5 characters after it, as
// typed). A directory in the name is made current; without one the current directory is taken.
void Read_Command_Line(Launcher_State& state, std::span<const std::string> arguments);

// Day/month/year, two digits for the day and the month ("05/06/2015").
std::string Date_Text(int year, int month, int day);

// Opens the window (on top only for a Behaviour of exactly "onTop") and fills the status bar.
void Open_Main_Window(const Launcher_State& state);

// The user tools' items: a defined tool's label, else "---- Not Defined ----" and greyed; their
// submenu greyed when no tool is defined.
void Show_Tool_Items(const Launcher_State& state);

// One message; false when the launcher ends (Exit, or Yes to the quit question).
bool Serve_Message(Launcher_State& state, int kind, const kit::Message& message);

void Launcher_Event_Loop(Launcher_State& state);
void Show_About_Box();

// The whole program: settings, command line, window, loop, settings saved, kit closed.
void Launcher_Main(int argc, char** argv);

}  // namespace bremtok::launcher
